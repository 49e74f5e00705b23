/*
 * Checks that the loudspeaker volume survives a round trip through the settings file, that writing
 * it leaves other sections alone, and that a failed write is reported. soundValue is a global, so
 * the fixture sets it to 6 before and after each test.
 */
#include "diag/files/settings.h"

#include <gtest/gtest.h>

#include "common/tests/temp_root.h"

namespace {

class SoundValueSetting : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    soundValue = 6;
  }
  void TearDown() override {
    soundValue = 6;
    TempRootTest::TearDown();
  }
  static std::string file() { return dev("/home/config/fileInit.cfg"); }
};

TEST_F(SoundValueSetting, WritingCreatesTheFileAndReadsBack) {
  soundValue = 13;
  ASSERT_EQ(writeSoundValueInFile(), 0);
  // Cleared, so that the 13 read back comes from the file.
  soundValue = 0;
  EXPECT_EQ(readSoundValueInFile(), 13);
  EXPECT_EQ(soundValue, 13);
}

TEST_F(SoundValueSetting, WritingKeepsTheOtherSectionsAndKeys) {
  writeBytes(file(), "[User]\nName = *Martin*\n[Doppler]\nSound_value = 6\n[Vessel]\nmode_next_vessel = 0\n");
  soundValue = 0;
  ASSERT_EQ(writeSoundValueInFile(), 0);
  // Neither the 0 written nor the default 6, so a read that does nothing is noticed.
  soundValue = 9;
  EXPECT_EQ(readSoundValueInFile(), 0);
  EXPECT_EQ(readModeNextVesselInFile(), 0);
  EXPECT_EQ(mode_next_vessel, 0);
  const std::string text = readBytes(file());
  EXPECT_NE(text.find("Name = *Martin*"), std::string::npos) << text;
  EXPECT_EQ(text.find("Sound_value = 6"), std::string::npos) << text;
}

TEST_F(SoundValueSetting, UnwritableFolderGivesMinusOne) {
  // A plain file in the folder's place makes the open fail even for root, whom permission bits
  // would not stop.
  std::filesystem::remove_all(dev("/home/config"));
  writeBytes(dev("/home/config"), "a file where the folder should be");
  soundValue = 4;
  EXPECT_EQ(writeSoundValueInFile(), -1);
}

}  // namespace
