// tcdmonitor on the simulated board with a depth-gated probe, driven as a
// user would: M-mode on and back, gate depths moved by click and drag, the
// raw-audio view on the frozen spectra; checked in the board log and on
// screenshots.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/display/palette.h"
#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;

class ModeMProgram : public monitor_test::ProgramChildTest {
 protected:
  ModeMProgram() : ProgramChildTest("tcd-modem-proc-") {}

  // Preset "ModeM": configuration 4, a 2 MHz pulsed pair on unit 0.
  void writePreset() { monitor_test::writeDefaultPreset(root_, 4, "ModeM"); }
  void start(const std::string& driver) {
    pid_ = monitor_test::startMonitorWithPreset(root_, "ModeM", "", driver);
    ASSERT_GE(pid_, 0);
  }
  int count(int code) {
    const auto f = monitor_test::boardFrames(root_ / "board.log");
    return int(std::count(f.begin(), f.end(), code));
  }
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
  EXPECT_EQ(m.at(12, 447 + 200), palette[255 - 200 * 256 / 216]);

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

// The whole M-mode pane lies above the window's button row, where the
// pointer reaches it: a click on the image's deepest rows, a click at the
// foot of the gate's slider and a drag of its rectangle to the scale's foot
// each take the gate deeper; wherever a click, a drag or the slider puts
// the gate, its depth label reads what the depth scale shows at its
// rectangle, and the slider's thumb stands beside it. The deepest depth
// label is drawn. The pair's second gate is the one moved (its pane is the
// one the driver finds by the labels' names), chosen by a press on its
// rectangle.
TEST_F(ModeMProgram, TheWholePaneIsReachedAndEachControlPicksTheDepthTheScaleShows) {
  writePreset();
  const fs::path sock = root_ / "driver.sock", shot = root_ / "pane.png";
  pid_ = monitor_test::startMonitorProgram(root_, {"1", "ModeM"}, "socket:" + sock.string());
  ASSERT_GT(pid_, 0);
  guitest::DriverSocket driver(sock.string(), std::chrono::seconds(30), 90);
  auto step = [&](const std::string& line) {
    const std::string reply = driver(line);
    EXPECT_EQ(reply.rfind("ok", 0), 0u) << line << " -> " << reply << "\n" << out();
    return reply.size() > 3 ? reply.substr(3) : std::string();
  };
  using Area = std::array<int, 4>;  // x, y, w, h in the parent
  auto area = [&](const std::string& name) {
    Area a{};
    std::istringstream in(step("get " + name + " area"));
    for (int& v : a) {
      std::string n;
      std::getline(in, n, ',');
      v = std::atoi(n.c_str());
    }
    return a;
  };
  auto millimetres = [&](const std::string& name) { return std::atof(step("get " + name + " text_string").c_str()); };

  step("wait widget monitoring realized 1 30000");
  step("wait pulse 100 30000");
  step("click PtButtonModeM");
  step("wait widget PtButtonModeM text_string Trend 30000");
  step("wait pulse 20 30000");
  // A press on the second gate's rectangle makes it the gate the controls
  // move, and leaves the first where it was.
  const int first = area("PtRectDepthModeM")[1];
  step("click PtRectDepthModeMg2");
  EXPECT_EQ(area("PtRectDepthModeM")[1], first);
  ASSERT_FALSE(HasFailure());

  // The pane, in the window, ends above every widget of the rows below it.
  const Area pane = area("PtPaneTrendModeM");
  for (const char* below : {"PtButtonStartMonitoring", "PtButtonPedale1", "PtButtonMarqueurEvt", "PtButtonSigne",
                            "PtButtonPrevious", "PtButtonNext", "PtButtonSpeed", "PtButtonModeM", "PtButtonPrintPage",
                            "PtButtonWaveRecorder", "PtButtonShiftHome", "PtButtonShiftLeft", "PtButtonShiftRight",
                            "PtButtonShiftEnd", "PtButtonExitMonitoring", "PtLabelInfoMonitoring",
                            "PtMenuButtonDialog"}) {
    const Area b = area(below);
    const bool apart = b[1] >= pane[1] + pane[3] || b[1] + b[3] <= pane[1] || b[0] >= pane[0] + pane[2] ||
                       b[0] + b[2] <= pane[0];
    EXPECT_TRUE(apart) << below << " at " << b[0] << "," << b[1] << " lies over the pane, rows " << pane[1] << " to "
                       << pane[1] + pane[3] - 1;
  }
  // Everything the pane holds lies within it: the image, the scale with its
  // slider, strip and deepest label.
  const Area image = area("PtRawTrendModeM"), scale = area("PtPaneScaleDepthModeM"),
             slider = area("PtSliderDepthModeMg2"), strip = area("PtRawDepthModeM"),
             deepest = area("PtLabelDepth8ModeM");
  EXPECT_LE(image[1] + image[3], pane[3]);
  EXPECT_LE(scale[1] + scale[3], pane[3]);
  for (const Area& a : {slider, strip, deepest}) EXPECT_LE(scale[1] + a[1] + a[3], pane[3]);
  ASSERT_EQ(strip[1], image[1]);
  ASSERT_EQ(strip[3], image[3]);
  const int rows = image[3];

  // The depth scale: label k names the depth at row k x rows / 8.
  const double top = millimetres("PtLabelDepth0ModeM"), foot = millimetres("PtLabelDepth8ModeM");
  ASSERT_GT(foot, top);
  const double mmPerRow = (foot - top) / rows, stepMm = (foot - top) / 64;
  const long sliderMax = std::atol(step("get PtSliderDepthModeMg2 gauge_maximum").c_str());
  auto rectRow = [&] {
    const Area r = area("PtRectDepthModeMg2");
    return r[1] + r[3] / 2 - strip[1];
  };
  // Where the gate stands: its rectangle's row, checked against its depth
  // label and the slider's thumb.
  auto gateRow = [&](const std::string& control) {
    SCOPED_TRACE(control);
    const int row = rectRow();
    const double shown = millimetres("PtLabelDepthValue_2");
    EXPECT_NEAR(shown, top + row * mmPerRow, stepMm) << "the scale shows " << top + row * mmPerRow << " mm at row "
                                                      << row;
    const long value = std::atol(step("get PtSliderDepthModeMg2 gauge_value").c_str());
    const int thumb = slider[1] + 5 + int((1.0 - double(value) / double(sliderMax)) * (slider[3] - 10) + 0.5) - strip[1];
    EXPECT_NEAR(thumb, row, 4) << "thumb at row " << thumb << ", rectangle at row " << row;
    return row;
  };
  auto depth = [&] { return millimetres("PtLabelDepthValue_2"); };

  const double start = depth();
  step("click PtRawTrendModeM 400 " + std::to_string(rows - 1));
  const double deep = depth();
  EXPECT_GT(deep, start) << "a click on the image's deepest row left the gate at " << start << " mm";
  const int deepRow = gateRow("click on the deepest row");
  step("click PtRawTrendModeM 400 0");
  const double shallow = depth();
  EXPECT_LT(shallow, start);
  const int shallowRow = gateRow("click on the top row");

  // A click between the two, where the gate may stand, puts it at the
  // depth the scale shows at the clicked row.
  const int middle = (deepRow + shallowRow) / 2;
  step("click PtRawTrendModeM 400 " + std::to_string(middle));
  EXPECT_NEAR(depth(), top + middle * mmPerRow, stepMm / 2 + mmPerRow);
  gateRow("click between");

  step("click PtRawTrendModeM 400 0");
  step("click PtSliderDepthModeMg2 7 " + std::to_string(slider[3] - 1));
  EXPECT_EQ(depth(), deep) << "a click at the slider's foot";
  gateRow("click at the slider's foot");

  step("click PtRawTrendModeM 400 0");
  step("drag PtRectDepthModeMg2 0 400");
  EXPECT_EQ(depth(), deep) << "the rectangle dragged to the scale's foot";
  gateRow("drag to the foot");

  // The deepest depth label is drawn: light text on the pane's own fill.
  step("screenshot " + shot.string());
  const std::string fillColour = step("get PtPaneTrendModeM fill_color");
  driver("quit 0");  // the program ends without a reply
  EXPECT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
  guitest::Screen s(shot.string());
  ASSERT_TRUE(s.ok());
  ASSERT_EQ(fillColour.size(), 7u);
  const uint32_t fill = uint32_t(std::strtoul(fillColour.c_str() + 1, nullptr, 16));
  int text = 0, background = 0, all = 0;
  for (int y = pane[1] + scale[1] + deepest[1]; y < pane[1] + scale[1] + deepest[1] + deepest[3]; ++y)
    for (int x = scale[0] + deepest[0]; x < scale[0] + deepest[0] + deepest[2]; ++x, ++all) {
      const uint32_t c = s.at(x, y);
      background += c == fill;
      text += ((c >> 16) & 0xFF) > 0x90 && ((c >> 8) & 0xFF) > 0x90 && (c & 0xFF) > 0x90;
    }
  EXPECT_GT(background, all / 2) << "the deepest depth label does not stand on the pane";
  EXPECT_GT(text, 10) << "the deepest depth label shows no text";
}

// The focus key past the probe's second gate highlights its depth scale:
// the depth labels being adjusted read on the highlight (at least 4.5:1),
// and on the pane's own fill again once the focus moves on. Measured on the
// scale as drawn: each label's lightest-to-darkest pixel against the fill
// under it.
TEST_F(ModeMProgram, DepthLabelsReadOnTheScaleFocusedOrNot) {
  writePreset();
  const fs::path sock = root_ / "driver.sock";
  pid_ = monitor_test::startMonitorProgram(root_, {"1", "ModeM"}, "socket:" + sock.string());
  ASSERT_GT(pid_, 0);
  guitest::DriverSocket driver(sock.string(), std::chrono::seconds(30), 90);
  auto step = [&](const std::string& line) {
    const std::string reply = driver(line);
    EXPECT_EQ(reply.rfind("ok", 0), 0u) << line << " -> " << reply << "\n" << out();
    return reply.size() > 3 ? reply.substr(3) : std::string();
  };
  auto numbers = [&](const std::string& name) {
    std::array<int, 4> a{};
    std::istringstream in(step("get " + name + " area"));
    for (int& v : a) {
      std::string n;
      std::getline(in, n, ',');
      v = std::atoi(n.c_str());
    }
    return a;
  };
  // Worst contrast over the nine labels of the scale as snapshot in `png`.
  auto worstLabel = [&](const fs::path& png, uint32_t under) {
    guitest::Screen s(png.string());
    EXPECT_TRUE(s.ok());
    double worst = 21;
    for (int k = 0; k < 9 && s.ok(); ++k) {
      const auto a = numbers("PtLabelDepth" + std::to_string(k) + "ModeM");
      double best = 1;
      for (int y = std::max(a[1], 0); y < std::min(a[1] + a[3], s.height()); ++y)
        for (int x = std::max(a[0], 0); x < std::min(a[0] + a[2], s.width()); ++x)
          best = std::max(best, guitest::contrastRatio(s.at(x, y), under));
      worst = std::min(worst, best);
    }
    return worst;
  };
  auto colour = [&](const std::string& name, const std::string& resource) {
    const std::string c = step("get " + name + " " + resource);
    return uint32_t(std::strtoul(c.c_str() + (c.empty() ? 0 : 1), nullptr, 16));
  };

  step("wait widget monitoring realized 1 30000");
  step("wait pulse 100 30000");
  step("click PtButtonModeM");
  step("wait widget PtButtonModeM text_string Trend 30000");
  step("wait pulse 20 30000");
  // Gate 1, gate 2, then the probe's depth control.
  step("key Tab");
  step("key Tab");
  step("wait widget PtPaneScaleDepthModeM fill_color #FFDEBD 30000");
  step("wait pulse 5 30000");
  const fs::path focused = root_ / "focused.png", plain = root_ / "plain.png";
  step("snapshot PtPaneScaleDepthModeM " + focused.string());
  const double onHighlight = worstLabel(focused, 0xFFDEBD);
  EXPECT_GE(onHighlight, 4.5) << "depth labels on the highlighted scale";

  // The focus goes on to the next gate: the scale is plain again.
  step("key Tab");
  step("wait widget PtPaneScaleDepthModeM fill_color transparent 30000");
  step("wait pulse 5 30000");
  step("snapshot PtPaneScaleDepthModeM " + plain.string());
  const uint32_t pane = colour("PtPaneTrendModeM", "fill_color");
  EXPECT_GE(worstLabel(plain, pane), 4.5) << "depth labels on the M-mode pane";
  driver("quit 0");
  EXPECT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
}

}  // namespace
