// The sound file of the shown vessel read back with soxi: a constant frame
// count at the rate of the vessel's resolution, a count that changes
// resampled to 15626 Hz and 78 frames a column, the start of a paused
// replay, and a start column without sound.
#include "diag/export/sound_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/acquisition/column_types.h"
#include "diag/tests/acquisition_fixture.h"
#include "platform/devroot.h"

namespace {

std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

class DiagSoundFile : public AcquisitionFixture {
 protected:
  void SetUp() override {
    AcquisitionFixture::SetUp();
    char tmpl[] = "/tmp/tcddiag_sound_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    std::filesystem::create_directories(platform::devicePath("/tmp"));
    fftStarted = 0;
    fftTimerStarted = 0;
    num_last_colonne = 3000;
    param().resolcode = 5;  // 25.04 Hz a bin: 6410 frames a second
    for (int c = 0; c < BUFF_SPECTRE_SHORT; ++c) column(c, 25);
  }
  void TearDown() override {
    fftTimerStarted = 0;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    AcquisitionFixture::TearDown();
  }
  static void column(int c, int frames) {
    auto* s = reinterpret_cast<ColonneSoundTrack*>(tab_sound_track_order[c]);
    s->count = frames;
    for (int i = 0; i < 2 * frames; ++i) s->samples[i] = uint16_t((c * 7 + i * 131) & 0x3FFF);
  }
  std::string soxi(const char* opt) {
    return run(std::string("soxi ") + opt + " '" + platform::devicePath("/tmp/sound_doppler.wav") + "' 2>&1");
  }
  std::string root_;
};

TEST_F(DiagSoundFile, ConstantCountIsWrittenAtTheVesselsRate) {
  ASSERT_EQ(generateBuffSound(), 0);
  EXPECT_EQ(soxi("-r"), "6410");
  EXPECT_EQ(soxi("-c"), "2");
  EXPECT_EQ(soxi("-b"), "16");
  EXPECT_EQ(soxi("-s"), std::to_string(1000 * 25));  // columns 3000 .. 3999
}

TEST_F(DiagSoundFile, ChangingCountIsResampledTo15626HzAnd78FramesAColumn) {
  column(3500, 30);
  ASSERT_EQ(generateBuffSound(), 0);
  EXPECT_EQ(soxi("-r"), "15626");
  EXPECT_EQ(soxi("-s"), std::to_string(1000 * 78));
}

TEST_F(DiagSoundFile, PausedReplayExportsFromItsPositionToTheEnd) {
  fftTimerStarted = 2;
  num_col_aff = 3900;
  ASSERT_EQ(generateBuffSound(), 0);
  EXPECT_EQ(soxi("-s"), std::to_string(100 * 25));
}

TEST_F(DiagSoundFile, StartColumnWithoutSoundFailsBeforeWriting) {
  column(3000, 0);
  EXPECT_EQ(generateBuffSound(), -1);
  EXPECT_FALSE(std::filesystem::exists(platform::devicePath("/tmp/sound_doppler.wav")));
}

}  // namespace
