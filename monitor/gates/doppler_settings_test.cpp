/*
 * Checks the settings readers and writers against a real file in a temporary directory. TCD_ROOT
 * redirects the device path there, so each test starts without a settings file. The globals serve
 * as both source and fallback, so tests change them between a write and a read.
 */
#include "monitor/gates/doppler_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "monitor/state/gate_globals.h"
#include "platform/devroot.h"

namespace {

class DopplerSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/tcd_settings_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    std::filesystem::create_directories(root_ + "/home/config");
    soundValue = 6;
    CurrentParamSpectre.smoothing = 0;
    flag_save_power_config = 0;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::string file() { return platform::devicePath("/home/config/fileInit.cfg"); }
  std::string root_;
};

TEST_F(DopplerSettings, UnreadableFileLeavesTheVariables) {
  // No settings file: the readers give back what the variables hold.
  soundValue = 11;
  CurrentParamSpectre.smoothing = 1;
  flag_save_power_config = 1;
  EXPECT_EQ(readSoundValueInFile(), 11);
  EXPECT_EQ(readModeSmoothingInFile(), 1);
  EXPECT_EQ(readSavePowerConfigInFile(), -1);
  EXPECT_EQ(flag_save_power_config, 1);
}

TEST_F(DopplerSettings, DefaultsAndRoundTripKeepOtherSections) {
  // The Doppler section exists but is empty, so the readers must return their defaults (6, 0 and
  // 0), not the fallback for a missing file.
  std::ofstream(file()) << "[User]\nName = *Martin*\n[Doppler]\n";
  EXPECT_EQ(readSoundValueInFile(), 6);
  EXPECT_EQ(readModeSmoothingInFile(), 0);
  EXPECT_EQ(readSavePowerConfigInFile(), 0);
  soundValue = 9;
  CurrentParamSpectre.smoothing = 1;
  flag_save_power_config = 1;
  writeSoundValueInFile();
  writeModeSmoothingInFile();
  writeSavePowerConfigInFile();
  // Overwrites the globals so that the values read next can only come from the file.
  soundValue = 0;
  CurrentParamSpectre.smoothing = 0;
  flag_save_power_config = 0;
  EXPECT_EQ(readSoundValueInFile(), 9);
  EXPECT_EQ(readModeSmoothingInFile(), 1);
  EXPECT_EQ(readSavePowerConfigInFile(), 1);
  EXPECT_EQ(flag_save_power_config, 1);
  std::stringstream ss;
  ss << std::ifstream(file()).rdbuf();
  // rfind with position 0 tests for a prefix: the original text must still open the file, with the
  // new keys after it.
  EXPECT_EQ(ss.str().rfind("[User]\nName = *Martin*\n[Doppler]\n", 0), 0u) << ss.str();
}

TEST_F(DopplerSettings, WritingCreatesTheFile) {
  soundValue = 3;
  writeSoundValueInFile();
  EXPECT_TRUE(std::filesystem::exists(file()));
  soundValue = 0;
  EXPECT_EQ(readSoundValueInFile(), 3);
}

}  // namespace
