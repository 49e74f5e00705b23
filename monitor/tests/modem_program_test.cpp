// tcdmonitor on the simulated board with a depth-gated probe, driven as a
// user would: M-mode on and back, gate depths moved by click and drag, the
// raw-audio view on the frozen spectra; checked in the board log and on
// screenshots.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/display/palette.h"
#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;

class ModeMProgram : public ::testing::Test {
 protected:
  void SetUp() override { root_ = monitor_test::freshRoot("tcd-modem-proc-"); }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  // Preset "ModeM": configuration 4, a 2 MHz pulsed pair on unit 0.
  void writePreset() {
    fs::create_directories(root_ / "home/listConfig");
    setenv("TCD_ROOT", root_.c_str(), 1);
    const monitor_test::FreshPresetState fresh;
    transfertDefaultDopp();
    num_config = 4;
    loadDefaultParameters(num_config);
    ASSERT_EQ(saveConfigurationPreset("ModeM"), 0);
    unsetenv("TCD_ROOT");
  }
  void start(const std::string& driver) {
    pid_ = monitor_test::startMonitorWithPreset(root_, "ModeM", "", driver);
    ASSERT_GE(pid_, 0);
  }
  std::string out() { return monitor_test::readFile(root_ / "out.txt"); }
  int count(int code) {
    const auto f = monitor_test::boardFrames(root_ / "board.log");
    return int(std::count(f.begin(), f.end(), code));
  }

  fs::path root_;
  pid_t pid_ = -1;
};

constexpr int kModeM = 39, kDepthRelative = 36;

TEST_F(ModeMProgram, ModeMOnAndBackWithDepthsMovedByClickAndDrag) {
  writePreset();
  const fs::path live = root_ / "modem.png", audio = root_ / "audio.png", dialog = root_ / "dialog.png";
  start("wait widget monitoring realized 1 30000\n"
        "wait pulse 100 30000\n"
        "click PtButtonModeM\n"
        "wait widget PtButtonModeM text_string Trend 30000\n"
        "wait pulse 400 30000\n"
        "screenshot " + live.string() + "\n"
        "click PtRawTrendModeM\n"
        "drag PtRectDepthModeM 0 40\n"
        "click PtLabelDepth0ModeM\n"
        "wait widget PtButtonOkDepthModeM realized 1 30000\n"
        "set PtNumericIntegerNoiseThresholdModeM numeric_value 35\n"
        "click PtToggleButtonZoomModeMYes\n"
        "expect PtToggleButtonZoomModeMNo set 0\n"
        "snapshot dialogParamModeM " + dialog.string() + "\n"
        "click PtButtonOkDepthModeM\n"
        "wait pulse 20 30000\n"
        "click PtButtonModeM\n"
        "wait pulse 900 60000\n"
        "click PtButtonPedale1\n"
        "wait pulse 5 30000\n"
        "key a\n"
        "wait widget PtLabelAudiogramme realized 1 30000\n"
        "screenshot " + audio.string() + "\n"
        "quit 0\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 90000), 0) << out();
  EXPECT_GE(count(kModeM), 2) << out();
  EXPECT_GE(count(kDepthRelative), 2) << out();
  // The dialog's OK applied the gain to the unit and the new threshold to the palette.
  EXPECT_NE(out().find("gain_modeM = 6"), std::string::npos) << out();
  EXPECT_NE(out().find("seuil_affine_min = 37, seuil_affine_max = 107"), std::string::npos) << out();

  // The live M-mode image (configuration 4: x 60 .. 859 from y 447) holds
  // columns in M-mode palette colours; the palette strip runs from index
  // 255 at its top to 0 at its foot.
  uint32_t palette[256];
  createPaletteBaseModeM256(palette);
  const std::set<uint32_t> modeMColours(palette + 1, palette + 256);
  guitest::Screen m(live.string());
  ASSERT_TRUE(m.ok());
  int inPalette = 0, all = 0;
  for (int y = 447; y < 670; y += 2)
    for (int x = 60; x < 860; x += 2, ++all) inPalette += modeMColours.count(m.at(x, y)) ? 1 : 0;
  EXPECT_GT(inPalette, all / 20) << inPalette << " of " << all;
  EXPECT_EQ(m.at(12, 447), palette[255]);
  EXPECT_EQ(m.at(12, 447 + 200), palette[55]);

  // The raw-audio view takes the trend zone: both curves drawn in their
  // colours, and the window bar lies under the middle of each spectrum.
  guitest::Screen a(audio.string());
  ASSERT_TRUE(a.ok());
  int re = 0, im = 0;
  for (int y = 454; y < 654; ++y)
    for (int x = 10; x < 610; ++x) {
      re += a.at(x, y) == 0x40E040 ? 1 : 0;
      im += a.at(x, y) == 0xF0C040 ? 1 : 0;
    }
  EXPECT_GT(re, 300) << out();
  EXPECT_GT(im, 300) << out();
  int bar = 0;
  for (int y = 100; y < 220; ++y) bar += a.at(460, y) == 0x00FFFF ? 1 : 0;
  EXPECT_EQ(bar, 4);
  // 30 columns, one a pixel: 15 pixels either side of x 460.
  EXPECT_EQ(a.at(460 - 13, 148), 0x00FFFFu);
  EXPECT_NE(a.at(460 - 20, 148), 0x00FFFFu);
}

}  // namespace
