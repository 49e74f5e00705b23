/*
 * Tests the device options against a temporary root directory: reading the file, building the
 * configuration list and selecting from it. The code under test keeps its state in globals, so the
 * fixture resets the options around each test, and the tests set num_config themselves before
 * relying on it. The two larger tests run tables of cases, with each failure message naming its
 * case.
 */
#include "common/records/device_options.h"

#include <gtest/gtest.h>

#include <string>

#include "common/records/gate_records.h"
#include "common/tests/temp_root.h"

namespace {

// Resets the options both before and after a test, so neither an earlier test nor this one can
// leak values through the globals.
class DeviceOptions : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    resetConfigOndix();
  }
  // Undoes SetUp in reverse order, the options first and the temporary root last.
  void TearDown() override {
    resetConfigOndix();
    TempRootTest::TearDown();
  }
  // Writes the configuration file under the temporary root, where dev maps the device path.
  void options(const std::string& text) { writeBytes(dev("/home/configOndix.cfg"), text); }
};

// A copy of the globals that the table compares. Cases fill it by position, so a field added in
// the middle shifts the meaning of every literal below.
struct Snapshot {
  std::string type;
  int record_full, sound_track, f2, f4, f8, f1, f16, to, ss, cw, analog, video, cd, pSoc, autoGain;
  float off2, off4, off16;
};

// The order here must follow the member order of Snapshot; two swapped int flags would still
// compile.
Snapshot take() {
  return {type_ondix,   flag_record_full_spectre, flag_record_sound_track, flag_2M,      flag_4M,
          flag_8M,      flag_1M,                  flag_16M,                flag_TO,      flag_SS,
          flag_CW_digit_ok, flag_analog_IO,       flag_video_ok,           flag_CD_burner_ok, flag_pSoc,
          flagAutoGainEmb, offset_mm_2M,          offset_mm_4M,            offset_mm_16M};
}

// Compares field by field rather than as a whole, so that a failure shows which option differs and
// in which case.
void expectSame(const Snapshot& a, const Snapshot& b, const char* what) {
  EXPECT_EQ(a.type, b.type) << what;
  EXPECT_EQ(a.record_full, b.record_full) << what;
  EXPECT_EQ(a.sound_track, b.sound_track) << what;
  EXPECT_EQ(a.f2, b.f2) << what;
  EXPECT_EQ(a.f4, b.f4) << what;
  EXPECT_EQ(a.f8, b.f8) << what;
  EXPECT_EQ(a.f1, b.f1) << what;
  EXPECT_EQ(a.f16, b.f16) << what;
  EXPECT_EQ(a.to, b.to) << what;
  EXPECT_EQ(a.ss, b.ss) << what;
  EXPECT_EQ(a.cw, b.cw) << what;
  EXPECT_EQ(a.analog, b.analog) << what;
  EXPECT_EQ(a.video, b.video) << what;
  EXPECT_EQ(a.cd, b.cd) << what;
  EXPECT_EQ(a.pSoc, b.pSoc) << what;
  EXPECT_EQ(a.autoGain, b.autoGain) << what;
  EXPECT_EQ(a.off2, b.off2) << what;
  EXPECT_EQ(a.off4, b.off4) << what;
  EXPECT_EQ(a.off16, b.off16) << what;
}

// The first two cases differ on purpose: without a file the type stays "2TC" and full recording
// stays 1, while an empty file gives "" and 0. The full file sets each compared flag away from its
// default and uses several spellings of yes and no.
TEST_F(DeviceOptions, DefaultsTable) {
  struct Case {
    const char* what;
    const char* file;  // nullptr: no file
    int result;
    Snapshot expected;
  } cases[] = {
      {"no file: built-in values", nullptr, -1,
       {"2TC", 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"empty file: every key's default", "", 1, {"", 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a full file",
       "[Ondix]\nType ondix = TCD\nMode record spectre = 1\nMode pSoc = 1\n"
       "[Emboli]\nautoGainEmb = 1\n"
       "[Sondes]\nSonde 2M = no\nSonde 4M = false\nSonde 8M = 0\nSonde 1M = yes\nSonde 16M = on\n"
       "Sonde TO = true\nSonde SS = 1\nflag_CW_digit_ok = 1\n"
       "[Offset]\nOffset_2M = 3\nOffset_4M = -2\nOffset_16M = 7\n"
       "[Analog I/O]\nmode_analog_IO = yes\n[Video]\nflag_video_ok = yes\n[CD]\nflag_CD_burner_ok = yes\n"
       "[Sound Track]\nflag_record_sound_track = 0\n",
       1, {"TCD", 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, -2, 7}},
      {"unparseable values take the key's default; out of range kept",
       "[Ondix]\nType ondix = 1TC\n[Sondes]\nSonde 2M = perhaps\nflag_CW_digit_ok = x\n"
       "[Sound Track]\nflag_record_sound_track = 7\n[Offset]\nOffset_4M = 4mm\n",
       1, {"1TC", 0, 7, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a long device type is cut to 20 characters", "[Ondix]\nType ondix = ABCDEFGHIJKLMNOPQRSTUVWXYZ\n", 1,
       {"ABCDEFGHIJKLMNOPQRST", 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Each case starts from the built-in values and without a file, otherwise the case with no
    // file would see what the one before it left.
    resetConfigOndix();
    std::filesystem::remove(dev("/home/configOndix.cfg"));
    if (c.file) options(c.file);
    // Captured for every case, so that the messages about bad values can be examined below and do
    // not clutter the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(readConfigOndixInFile(), c.result) << c.what;
    std::string err = testing::internal::GetCapturedStderr();
    expectSame(take(), c.expected, c.what);
    // Selects the case by the start of its description, so rewording that text would silently skip
    // these checks. The message has to contain both the rejected value and the path of the file.
    if (std::string(c.what).rfind("unparseable", 0) == 0) {
      EXPECT_NE(err.find("perhaps"), std::string::npos) << err;
      EXPECT_NE(err.find("/home/configOndix.cfg:"), std::string::npos) << err;
    }
  }
}

// The "1TC" case sets the 16M flag to show that it has no effect on the short list; the empty type
// shows it filling position 5 of the long one.
TEST_F(DeviceOptions, ConfigurationList) {
  struct Case {
    const char* type;
    int flag16;
    int count;
    int num_config;
    const char* items[8];
  } cases[] = {
      {"TCD", 0, 4, 1, {"TC monolateral - monogate", "", "", "TC monolateral - multigate", "", "", "", ""}},
      {"1TC", 1, 4, 1, {"TC monolateral - monogate", "", "", "TC monolateral - multigate", "", "", "", ""}},
      {"2TC", 0, 8, 8,
       {"TC monolateral - monogate", "", "TC bilateral - monogate", "TC monolateral - multigate", "", "", "",
        "TC bilateral - multigate"}},
      {"", 1, 8, 8,
       {"TC monolateral - monogate", "", "TC bilateral - monogate", "TC monolateral - multigate",
        "Config 16M monolateral - multigate", "", "", "TC bilateral - multigate"}},
      {"TCDX", 0, 8, 8,
       {"TC monolateral - monogate", "", "TC bilateral - monogate", "TC monolateral - multigate", "", "", "",
        "TC bilateral - multigate"}},
  };
  for (const auto& c : cases) {
    flag_16M = c.flag16;
    // 5 is neither of the expected results, 1 and 8, so a call that left num_config alone would
    // fail.
    num_config = 5;
    displayListConfig(c.type);
    EXPECT_EQ(list_config.count, c.count) << c.type;
    EXPECT_EQ(num_config, c.num_config) << c.type;
    // Checks all eight texts even when count is 4, as the unused positions must be empty strings
    // and not null.
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(list_config.items[i].text, c.items[i]) << c.type << " item " << i + 1;
  }
  // Index 4 is position 5: labels are present whatever the type.
  EXPECT_STREQ(list_config.items[4].label, "PtLabelConfig16MonolateralMultigate");
}

TEST_F(DeviceOptions, SelectingAnItem) {
  num_config = 1;
  // The release ending a click selects nothing; a double click ends the chain.
  EXPECT_EQ(selectConfigChoice(true, 2, 3, "TC bilateral - monogate"), 2);
  EXPECT_EQ(selectConfigChoice(true, 1, 3, "TC bilateral - monogate"), 0);
  // Neither release above may have stored its position 3.
  EXPECT_EQ(num_config, 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(selectConfigChoice(false, 1, 5, ""), 0);  // an empty item is a position too
  EXPECT_NE(testing::internal::GetCapturedStdout().find("num_config = 5"), std::string::npos);
  EXPECT_EQ(num_config, 5);
  // 80 single-byte characters exceed the 50 that are stored, so the cut falls at exactly 50.
  std::string longText(80, 'n');
  selectConfigChoice(false, 1, 8, longText.c_str());
  EXPECT_EQ(std::string(name_config), std::string(50, 'n'));
}

}  // namespace
