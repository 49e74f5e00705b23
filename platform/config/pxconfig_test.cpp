/*
 * The tests drive the Px calls against real files: a config text goes into a temporary device
 * root, the calls open, read or write it, and the results or the text left after PxConfigClose are
 * compared. The fixture points TCD_ROOT at that root, so "/home/config/t.cfg" resolves inside it.
 * The open file is state that the calls share, so a test closes one file before it opens the next.
 * Console messages are checked by capturing stderr around the call that prints them.
 */
#include "platform/config/pxconfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/devroot.h"

namespace {

namespace fs = std::filesystem;

class PxConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/tcd-pxconfig-XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    fs::create_directories(root_ + "/home/config");
  }
  void TearDown() override {
    // A test stopped by a failed ASSERT can leave its file open, which would make the next test's
    // open fail. With nothing open this returns 0, which is ignored here.
    PxConfigClose();
    unsetenv("TCD_ROOT");
    fs::remove_all(root_);
  }
  void put(const std::string& text, const char* name = "/home/config/t.cfg") {
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // a following PxConfigOpen. Binary mode keeps "\r\n" as given.
    std::ofstream(platform::devicePath(name), std::ios::binary) << text;
  }
  std::string get(const char* name = "/home/config/t.cfg") {
    std::ifstream in(platform::devicePath(name), std::ios::binary);
    std::stringstream ss;
    // A missing file gives an empty string, the same as an empty file, so existence is checked
    // separately where it matters.
    ss << in.rdbuf();
    return ss.str();
  }
  std::string root_;
};

TEST_F(PxConfigTest, UpdateKeepsUntouchedSectionsKeysAndComments) {
  put("# device settings\n"
      "[User]\n"
      "NameSection = user3\n"
      "Name = *Durand*\n"
      "\n"
      "[Analog Ouput]\n"
      "code_scale_resol = 5\n"
      "; left by hand\n"
      "mode_env_output = 0\n"
      "\n"
      "[Doppler]\n"
      "Sound_value = 6\n");
  ASSERT_EQ(PxConfigOpen("/home/config/t.cfg", PXCONFIG_WRITE), 1);
  EXPECT_EQ(PxConfigWriteInt("Analog Ouput", "code_scale_resol", PXCONFIG_FMT_INT_DECIMAL, 9), 1);
  // A new key goes after the last key of its existing section; the new section in the next write
  // goes to the end of the file, after a blank line.
  EXPECT_EQ(PxConfigWriteBool("Doppler", "Mode_smoothing", PXCONFIG_FMT_BOOL_YES, 1), 1);
  EXPECT_EQ(PxConfigWriteString("Mode Explorer", "name_proto", PXCONFIG_FMT_STRING, "*  two blanks *"), 1);
  ASSERT_EQ(PxConfigClose(), 1);
  EXPECT_EQ(get(),
            "# device settings\n"
            "[User]\n"
            "NameSection = user3\n"
            "Name = *Durand*\n"
            "\n"
            "[Analog Ouput]\n"
            "code_scale_resol = 9\n"
            "; left by hand\n"
            "mode_env_output = 0\n"
            "\n"
            "[Doppler]\n"
            "Sound_value = 6\n"
            "Mode_smoothing = yes\n"
            "\n"
            "[Mode Explorer]\n"
            "name_proto = *  two blanks *\n");
  // Nothing but the file itself is left in the folder.
  int files = 0;
  // Each regular file adds 1, so a temporary file left over from the write back would make the
  // count 2.
  for (auto& e : fs::directory_iterator(root_ + "/home/config")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);

  ASSERT_EQ(PxConfigOpen("/home/config/t.cfg", PXCONFIG_READ), 1);
  char buf[64];
  EXPECT_EQ(PxConfigReadString("Mode Explorer", "name_proto", "", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "*  two blanks *");
  int v = 0;
  EXPECT_EQ(PxConfigReadBool("Doppler", "Mode_smoothing", 0, &v), 1);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(PxConfigReadInt("Analog Ouput", "code_scale_resol", 5, &v), 1);
  EXPECT_EQ(v, 9);
  // Names are exact: no case folding, no correction of spellings.
  EXPECT_EQ(PxConfigReadInt("Analog Output", "code_scale_resol", 5, &v), 0);
  // v held 9 from the read before, so 5 shows that the default is stored even when the call
  // returns 0.
  EXPECT_EQ(v, 5);
  EXPECT_EQ(PxConfigReadInt("analog ouput", "code_scale_resol", 5, &v), 0);
  EXPECT_EQ(PxConfigClose(), 1);
}

TEST_F(PxConfigTest, SectionsIterateInFileOrderAndTheLastRepeatWins) {
  put("[user2]\nName = a\n[user1]\nName = b\n[user2]\nName = c\nFirstName = d\n[Sonde 1M]\n");
  ASSERT_EQ(PxConfigOpen("/home/config/t.cfg", PXCONFIG_READ), 1);
  std::vector<std::string> names;
  for (const char* s = PxConfigFirstSection(); s; s = PxConfigNextSection()) names.push_back(s);
  // [user2] stands twice in the file but is listed once, at its first place.
  EXPECT_EQ(names, (std::vector<std::string>{"user2", "user1", "Sonde 1M"}));
  char buf[16];
  ASSERT_EQ(PxConfigSection("user2"), 1);
  EXPECT_EQ(PxConfigReadString(nullptr, "Name", "", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "c");
  EXPECT_EQ(PxConfigSection("user9"), 0);
  // Selecting a missing section drops the earlier selection: had user2 stayed selected, this would
  // read "c".
  EXPECT_EQ(PxConfigReadString(nullptr, "Name", "user unknow", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "user unknow");
  // Iteration selects each section for the calls without a section name.
  PxConfigFirstSection();
  // FirstName stands only in the second [user2] block, so the blocks of a repeated section are
  // read as one.
  EXPECT_EQ(PxConfigReadString(nullptr, "FirstName", "", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "d");
  PxConfigClose();
}

TEST_F(PxConfigTest, ValuesParseOrFallBackToTheDefaultWithAMessage) {
  put("[S]\nd = -42\nh = 0x1F\nneg = 0xffffffff\nbig = 99999999999\nword = abc\nshort = 40000\n"
      "b1 = Yes\nb2 = off\nb3 = TRUE\nb4 = 0\nb5 = maybe\nlong = 0123456789\n");
  ASSERT_EQ(PxConfigOpen("/home/config/t.cfg", PXCONFIG_READ), 1);
  // 0xffffffff is taken as a 32-bit pattern and gives -1, while 99999999999 does not fit an int
  // and falls back to the default 7.
  struct IntCase { const char* key; int found; int value; } ints[] = {
      {"d", 1, -42}, {"h", 1, 31}, {"neg", 1, -1}, {"big", 0, 7}, {"word", 0, 7}, {"missing", 0, 7}};
  for (const auto& c : ints) {
    int v = 0;
    EXPECT_EQ(PxConfigReadInt("S", c.key, 7, &v), c.found) << c.key;
    EXPECT_EQ(v, c.value) << c.key;
  }
  short s = 0;
  // 40000 fits an int but exceeds the short maximum of 32767, so the default 3 is given.
  EXPECT_EQ(PxConfigReadShort("S", "short", 3, &s), 0);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(PxConfigReadShort("S", "d", 3, &s), 1);
  EXPECT_EQ(s, -42);
  struct BoolCase { const char* key; int found; int value; } bools[] = {
      {"b1", 1, 1}, {"b2", 1, 0}, {"b3", 1, 1}, {"b4", 1, 0}, {"b5", 0, 1}, {"none", 0, 1}};
  for (const auto& c : bools) {
    // -5 is neither a boolean nor the default, so a call that left the value unwritten would show.
    int v = -5;
    EXPECT_EQ(PxConfigReadBool("S", c.key, 1, &v), c.found) << c.key;
    EXPECT_EQ(v, c.value) << c.key;
  }
  testing::internal::CaptureStderr();
  int v = 0;
  PxConfigReadInt("S", "word", 7, &v);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("/home/config/t.cfg:6:"), std::string::npos) << err;
  EXPECT_NE(err.find("abc"), std::string::npos) << err;
  // Strings are cut to the buffer and always terminated.
  char buf[5];
  // The fill makes sure the terminator comes from the call: 5 bytes hold "0123" and the final
  // zero. A cut string still counts as found.
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(PxConfigReadString("S", "long", "", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "0123");
  PxConfigClose();
}

TEST_F(PxConfigTest, OpenModes) {
  // Missing file: read and update fail, create makes it.
  EXPECT_EQ(PxConfigOpen("/home/config/new.cfg", PXCONFIG_READ), 0);
  EXPECT_EQ(PxConfigOpen("/home/config/new.cfg", PXCONFIG_WRITE), 0);
  EXPECT_FALSE(fs::exists(platform::devicePath("/home/config/new.cfg")));
  ASSERT_EQ(PxConfigOpen("/home/config/new.cfg", PXCONFIG_CREATE), 1);
  EXPECT_TRUE(fs::exists(platform::devicePath("/home/config/new.cfg")));
  // One file at a time.
  EXPECT_EQ(PxConfigOpen("/home/config/t.cfg", PXCONFIG_CREATE), 0);
  // The refused open before this leaves new.cfg as the open file, so the write lands there.
  EXPECT_EQ(PxConfigWriteInt("patient", "BirthYear", PXCONFIG_FMT_INT_DECIMAL, 1950), 1);
  EXPECT_EQ(PxConfigClose(), 1);
  EXPECT_EQ(get("/home/config/new.cfg"), "[patient]\nBirthYear = 1950\n");
  // Create on an existing file keeps it.
  ASSERT_EQ(PxConfigOpen("/home/config/new.cfg", PXCONFIG_CREATE), 1);
  PxConfigWriteBool("patient", "Sexe_is_M", PXCONFIG_FMT_BOOL_YES, 0);
  PxConfigClose();
  EXPECT_EQ(get("/home/config/new.cfg"), "[patient]\nBirthYear = 1950\nSexe_is_M = no\n");
  // Read-only refuses writes and leaves the file alone.
  ASSERT_EQ(PxConfigOpen("/home/config/new.cfg", PXCONFIG_READ), 1);
  EXPECT_EQ(PxConfigWriteInt("patient", "BirthYear", PXCONFIG_FMT_INT_DECIMAL, 1), 0);
  PxConfigClose();
  EXPECT_EQ(get("/home/config/new.cfg"), "[patient]\nBirthYear = 1950\nSexe_is_M = no\n");
  // A folder that does not exist cannot be created into.
  EXPECT_EQ(PxConfigOpen("/home/nowhere/x.cfg", PXCONFIG_CREATE), 0);
  // Calls without an open file fail quietly.
  int v = 4;
  EXPECT_EQ(PxConfigReadInt("patient", "BirthYear", 4, &v), 0);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(PxConfigClose(), 0);
}

TEST_F(PxConfigTest, MalformedLinesAreReportedWithFileAndLineAndKept) {
  // The text mixes "\r\n" endings, two malformed lines (3 and 4) and a last line without a line
  // break.
  put("[Ondix]\r\nMode record spectre = 1\r\nthis is junk\r\n[broken\r\n[Emboli]\r\nautoGainEmb = 1");
  testing::internal::CaptureStderr();
  ASSERT_EQ(PxConfigOpen("/home/config/t.cfg", PXCONFIG_WRITE), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("/home/config/t.cfg:3:"), std::string::npos) << err;
  EXPECT_NE(err.find("this is junk"), std::string::npos) << err;
  EXPECT_NE(err.find("/home/config/t.cfg:4:"), std::string::npos) << err;
  int v = 0;
  EXPECT_EQ(PxConfigReadInt("Ondix", "Mode record spectre", 0, &v), 1);
  EXPECT_EQ(v, 1);
  // The unclosed "[broken" does not stop the reading of the sections after it.
  EXPECT_EQ(PxConfigReadInt("Emboli", "autoGainEmb", 0, &v), 1);
  EXPECT_EQ(v, 1);
  PxConfigWriteInt("Emboli", "autoGainEmb", PXCONFIG_FMT_INT_DECIMAL, 0);
  PxConfigClose();
  // Writing back turns "\r\n" into "\n" and ends the last line, but keeps both malformed lines in
  // place.
  EXPECT_EQ(get(), "[Ondix]\nMode record spectre = 1\nthis is junk\n[broken\n[Emboli]\nautoGainEmb = 0\n");
}

TEST_F(PxConfigTest, NamesAndValuesALineCannotHoldAreRefused) {
  ASSERT_EQ(PxConfigOpen("/home/config/t.cfg", PXCONFIG_CREATE), 1);
  // The capture only keeps the refusal messages out of the test output; their text is not checked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(PxConfigWriteString("S", "a=b", PXCONFIG_FMT_STRING, "x"), 0);
  EXPECT_EQ(PxConfigWriteString("S", " a", PXCONFIG_FMT_STRING, "x"), 0);
  EXPECT_EQ(PxConfigWriteString("S]", "a", PXCONFIG_FMT_STRING, "x"), 0);
  EXPECT_EQ(PxConfigWriteString("S", "a", PXCONFIG_FMT_STRING, "two\nlines"), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(PxConfigWriteInt(nullptr, "a", PXCONFIG_FMT_INT_DECIMAL, 1), 0);  // no section selected
  // -1 in hexadecimal is written as its 32 bits, 0xffffffff, the form that PxConfigReadInt turns
  // back into -1.
  EXPECT_EQ(PxConfigWriteInt("S", "h", PXCONFIG_FMT_INT_HEX, -1), 1);
  PxConfigClose();
  // The refused writes leave no trace: neither key "a" nor a second section appears.
  EXPECT_EQ(get(), "[S]\nh = 0xffffffff\n");
}

}  // namespace
