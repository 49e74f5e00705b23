/*
 * Runs the preview settings against a configuration file in a temporary root. The fixture gives
 * the four globals known values and puts the former ones back. The tests take the file from
 * missing, to present without the keys, to written by one writer after another, and compare both
 * the return codes and the globals.
 */
#include "diag/files/review_settings.h"

#include <gtest/gtest.h>

#include <array>

#include "common/display/print_background.h"
#include "common/tests/temp_root.h"
#include "diag/files/settings.h"
#include "diag/review/review_window.h"

namespace {

class ReviewSettings : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    // The order here is the order TearDown reads back, from kept_[0] to kept_[3].
    kept_ = {mode_config_print, mode_display_comment, flag_optimize_preview, flag_switch_vessel};
    mode_config_print = 0;
    // Set to 1, so that a read that keeps the value (1) differs from one that finds no key (0).
    mode_display_comment = 1;
    flag_optimize_preview = 1;
    flag_switch_vessel = 0;
  }
  // The settings go back as they were for the tests that follow.
  void TearDown() override {
    mode_config_print = kept_[0];
    mode_display_comment = kept_[1];
    flag_optimize_preview = kept_[2];
    flag_switch_vessel = kept_[3];
    TempRootTest::TearDown();
  }
  std::array<int, 4> kept_{};
  std::string file() const { return readBytes(dev("/home/config/fileInit.cfg")); }
};

TEST_F(ReviewSettings, MissingFileKeepsTheDisplayKeysAndGivesMinusOne) {
  EXPECT_EQ(readConfigPrintInFile(), -1);
  EXPECT_EQ(mode_config_print, 0);
  EXPECT_EQ(mode_display_comment, 1);
  EXPECT_EQ(readModeSwitchVesselInFile(), -1);
  EXPECT_EQ(readModeOptimizationPreviewInFile(), -1);
  EXPECT_EQ(readPrintFlagInFile(), -1);
}

TEST_F(ReviewSettings, MissingKeysReadAsZero) {
  // The file opens but has no Preview section, so the readers succeed and give their defaults.
  writeBytes(dev("/home/config/fileInit.cfg"), "[Doppler]\nSound_value = 6\n");
  EXPECT_EQ(readConfigPrintInFile(), 0);
  EXPECT_EQ(mode_config_print, 0);
  EXPECT_EQ(mode_display_comment, 0);
  EXPECT_EQ(readModeSwitchVesselInFile(), 0);
  EXPECT_EQ(readModeOptimizationPreviewInFile(), 0);
  EXPECT_EQ(readPrintFlagInFile(), 0);
}

TEST_F(ReviewSettings, EachWriteKeepsTheOtherKeys) {
  writeBytes(dev("/home/config/fileInit.cfg"), "[Doppler]\nSound_value = 6\n");
  mode_config_print = 2;
  mode_display_comment = 0;
  ASSERT_EQ(writeConfigPrintInFile(), 0);
  flag_optimize_preview = 1;
  ASSERT_EQ(writeModeOptimizationPreviewInFile(), 0);
  flag_switch_vessel = 1;
  ASSERT_EQ(writeModeSwitchVesselInFile(), 0);
  // This writer gives 1 on success, where the three before it give 0.
  ASSERT_EQ(writePrintFlagInFile(1), 1);
  // Both are changed after writing, so the 2 and 0 expected below can come from the file alone.
  mode_config_print = 0;
  mode_display_comment = 1;
  EXPECT_EQ(readConfigPrintInFile(), 0);
  EXPECT_EQ(mode_config_print, 2);
  EXPECT_EQ(mode_display_comment, 0);
  EXPECT_EQ(readModeOptimizationPreviewInFile(), 1);
  EXPECT_EQ(readModeSwitchVesselInFile(), 1);
  EXPECT_EQ(readPrintFlagInFile(), 1);
  EXPECT_NE(file().find("Sound_value = 6"), std::string::npos) << file();
  // A write on a missing file creates it.
  std::filesystem::remove(dev("/home/config/fileInit.cfg"));
  ASSERT_EQ(writeModeSwitchVesselInFile(), 0);
  EXPECT_EQ(readModeSwitchVesselInFile(), 1);
}

}  // namespace
