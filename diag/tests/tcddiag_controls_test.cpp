// The Doppler window's controls driven in the real program on the simulated
// board: the M-mode module, the gate moved by its rectangle, and the vessel
// bar dragged to another vessel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>
#include <string>

#include "devlib/board_channel.h"
#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::parseLog;
using tcddiag_process::Program;

class TcddiagControlsTest : public ProgramRootTest {
 protected:
  // Board frames with this command code since log line `from`.
  static int framesOf(const Program& p, uint32_t code, size_t from) {
    const auto log = parseLog(p.boardLog());
    int n = 0;
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].kind == "frame" && log[i].fields.size() > 1 && log[i].fields[1] == code) ++n;
    return n;
  }
  static size_t logLines(const Program& p) { return parseLog(p.boardLog()).size(); }
};

TEST_F(TcddiagControlsTest, ModeMModuleGateDragAndVesselBar) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();

  // The M-mode module replaces the contralateral pane.
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok M-mode");
  ASSERT_EQ(p.driver("click PtButtonModeM"), "ok");
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok Vis-a-vis");
  ASSERT_EQ(p.driver("get PtRawTrendModeM realized"), "ok 1") << p.output();
  const std::string depthBefore = p.driver("get PtLabelDeepValDopp text_string");
  if (const char* keep = std::getenv("TCD_KEEP_SHOTS")) p.driver(std::string("screenshot ") + keep + "/modem.png");

  // The gate starts at the bottom of the M-mode window: dragged up, it goes
  // shallower on the board.
  const size_t mark = logLines(p);
  ASSERT_EQ(p.driver("drag PtRectDepthModeM 0 -40"), "ok");
  EXPECT_GE(framesOf(p, CMD_DEPTH_RELATIVE, mark), 1);
  EXPECT_NE(p.driver("get PtLabelDeepValDopp text_string"), depthBefore);

  // The module's parameter dialog from its first depth label: a new gain.
  // The press opens it and blocks the window, so the release is refused.
  p.driver("click PtLabelDepth0ModeM");
  ASSERT_EQ(p.driver("get dialogParamModeM realized"), "ok 1") << p.output();
  const size_t gainMark = logLines(p);
  ASSERT_EQ(p.driver("drag PtGaugeGainModeM 40 0"), "ok");
  ASSERT_EQ(p.driver("click PtButtonOkDepthModeM"), "ok");
  EXPECT_NE(p.driver("get dialogParamModeM realized"), "ok 1");
  EXPECT_GE(framesOf(p, CMD_GAIN_MODE_M, gainMark), 1);

  // Back to the contralateral pane: the module's widgets are gone.
  ASSERT_EQ(p.driver("click PtButtonModeM"), "ok");
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok Mode M");
  EXPECT_NE(p.driver("get PtRawTrendModeM realized"), "ok 1");

  // The vessel bar dragged to its right end launches the last vessel.
  EXPECT_EQ(p.driver("get PtProgressProto gauge_value"), "ok 1");
  ASSERT_EQ(p.driver("drag PtProgressProto 150 0"), "ok");
  EXPECT_EQ(p.driver("wait widget PtProgressProto gauge_value 3 30000"), "ok");
  EXPECT_EQ(p.driver("get PtLabelVaisseauDopp text_string"), "ok BA");
}

}  // namespace

namespace {

TEST_F(TcddiagControlsTest, ProbeDialogChangesTheProbeOnTheBoard) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 50)) << p.output();
  // A single click does not open it.
  ASSERT_EQ(p.driver("click PtLabelInstruDopp"), "ok");
  EXPECT_NE(p.driver("get Sonde realized"), "ok 1");
  ASSERT_EQ(p.driver("dclick PtLabelInstruDopp"), "ok");
  ASSERT_EQ(p.driver("get Sonde realized"), "ok 1") << p.output();
  EXPECT_EQ(p.driver("get PtComboBoxProbeMenu selected_text"), "ok Transcranial 2MHz");
  // Live: the probe can be changed; the 1.6 MHz probe is not fitted.
  ASSERT_EQ(p.driver("select PtComboBoxProbeMenu 1"), "ok");
  EXPECT_NE(p.output().find("sonde non autorisee !!"), std::string::npos);
  const size_t mark = logLines(p);
  ASSERT_EQ(p.driver("select PtComboBoxProbeMenu 3"), "ok");
  ASSERT_EQ(p.driver("click PtButtonOKMenuSonde"), "ok");
  EXPECT_NE(p.driver("get Sonde realized"), "ok 1");
  EXPECT_EQ(p.driver("get PtLabelInstruDopp text_string"), "ok Doppler 4MHz");
  // Reprogrammed with the new probe and restarted.
  EXPECT_GE(framesOf(p, CMD_CONFIG_SONDE, mark), 1);
  ASSERT_TRUE(waitColumns(p, columns(p), 50)) << p.output();
  const std::string file = readFile("/home/config/paramSonde.cfg");
  EXPECT_TRUE(std::regex_search(file, std::regex("current_probefrequency *= *4\n"))) << file;
}

}  // namespace

namespace {

TEST_F(TcddiagControlsTest, CursorsOnAFrozenVesselAndFilterBar) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();
  // The filter bar, live: the board gets the new filter.
  size_t mark = logLines(p);
  ASSERT_EQ(p.driver("drag PtProgressFilter 30 0"), "ok");
  EXPECT_EQ(p.driver("get PtProgressFilter gauge_value"), "ok 4");
  EXPECT_GE(framesOf(p, CMD_FILTRE, mark), 1);
  // Cursors are refused while live.
  ASSERT_EQ(p.driver("click PtButtonCurseurAuto"), "ok");
  EXPECT_EQ(p.driver("get PtTextSpeedValue0 text_string"), "ok");
  ASSERT_TRUE(waitColumns(p, columns(p), 600)) << p.output();
  ASSERT_EQ(p.driver("key space"), "ok");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
  ASSERT_EQ(p.driver("click PtButtonCurseurAuto"), "ok");
  EXPECT_EQ(p.driver("get PtButtonCurseurAuto fill_color"), "ok #FF0000");
  const std::string v0 = p.driver("get PtTextSpeedValue0 text_string");
  EXPECT_NE(v0, "ok");
  EXPECT_NE(v0, "ok 0.0");
  if (const char* keep = std::getenv("TCD_KEEP_SHOTS")) p.driver(std::string("screenshot ") + keep + "/cursors.png");
  // A cursor line dragged up 20 pixels reads 10 units higher.
  ASSERT_EQ(p.driver("drag PtLineSpeedValue0 0 -20"), "ok");
  EXPECT_NE(p.driver("get PtTextSpeedValue0 text_string"), v0);
  // Dropped far above the pane: the top position.
  ASSERT_EQ(p.driver("drag PtLineSpeedValue1 0 -600"), "ok");
  EXPECT_EQ(p.driver("get PtSliderSpeedValue gauge_value"), "ok 127");
  EXPECT_NE(p.driver("get PtLabelValIndice0 text_string"), "ok");
  // Off again: back to the baseline (the vessel reads in kHz).
  ASSERT_EQ(p.driver("click PtButtonCurseurAuto"), "ok");
  EXPECT_EQ(p.driver("get PtTextSpeedValue0 text_string"), "ok 0.0");
  EXPECT_EQ(p.driver("get PtButtonCurseurAuto fill_color"), "ok #96FFA0");
}

}  // namespace

namespace {

TEST_F(TcddiagControlsTest, DisplayDialogChangesAnIndexCaption) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  const std::string before = p.driver("get PtPaneIndice0 title");
  ASSERT_EQ(p.driver("dclick PtPaneIndice0"), "ok");
  ASSERT_EQ(p.driver("get Affichage realized"), "ok 1") << p.output();
  EXPECT_EQ(p.driver("get PtLabelVersionDiag text_string"), "ok Version 4.62a");
  // Another index in slot 0: the second offered one.
  ASSERT_EQ(p.driver("select PtComboBoxIndiceDopp0 2"), "ok");
  // Clearing "+/-" and the upper envelope greys "Mean" and "No spectrum".
  for (const char* t : {"PtToggleButtonEnvlp", "PtToggleButtonEnvlpN", "PtToggleButtonEnvlpDir"})
    if (p.driver(std::string("get ") + t + " set") == "ok 1") ASSERT_EQ(p.driver(std::string("click ") + t), "ok");
  EXPECT_EQ(p.driver("get PtToggleButtonNoSpectrum set"), "ok 0");
  EXPECT_EQ(p.driver("get PtToggleButtonEnvlpMoy set"), "ok 0");
  // With the upper envelope back the dialog closes and the caption changed.
  ASSERT_EQ(p.driver("click PtToggleButtonEnvlp"), "ok");
  ASSERT_EQ(p.driver("click PtButtonOKAff"), "ok");
  EXPECT_NE(p.driver("get Affichage realized"), "ok 1");
  // The caption follows with the next computed columns.
  std::string after = before;
  for (int k = 0; k < 600 && after == before; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    after = p.driver("get PtPaneIndice0 title");
  }
  EXPECT_NE(after, before);
}

}  // namespace

namespace {

TEST_F(TcddiagControlsTest, MenuButtonAndMenuKeyOpenTheMenuWhoseItemsOpenTheirDialogs) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  // The menu button opens the six items, grey, over the button.
  ASSERT_EQ(p.driver("click PtMenuButtonDialog"), "ok");
  ASSERT_EQ(p.driver("get PtLabelMenuDialogSonde realized"), "ok 1") << p.output();
  EXPECT_EQ(p.driver("get PtLabelMenuDialogSonde text_string"), "ok Set probe parameters");
  EXPECT_EQ(p.driver("get PtLabelMenuDialogDefaultParameters text_string"), "ok Load default parameters");
  EXPECT_EQ(p.driver("get PtLabelMenuDialogShortcuts fill_color"), "ok #C0C0C0");
  // Whole on the screen although the button is at its right edge.
  int x = 0, y = 0, w = 0, h = 0;
  const std::string area = p.driver("get PtMenuDialog area");
  ASSERT_EQ(std::sscanf(area.c_str(), "ok %d,%d,%d,%d", &x, &y, &w, &h), 4) << area;
  EXPECT_LE(x + w, 1024);
  EXPECT_GE(x, 0);
  if (const char* keep = std::getenv("TCD_KEEP_SHOTS")) p.driver(std::string("screenshot ") + keep + "/menu.png");
  // Its first item opens the probe dialog; the menu is gone.
  ASSERT_EQ(p.driver("click PtLabelMenuDialogSonde"), "ok");
  ASSERT_EQ(p.driver("get Sonde realized"), "ok 1") << p.output();
  EXPECT_NE(p.driver("get PtLabelMenuDialogSonde realized"), "ok 1");
  ASSERT_EQ(p.driver("click PtButtonCancelMenuSonde"), "ok");
  EXPECT_NE(p.driver("get Sonde realized"), "ok 1");
  // The menu key opens it too; its second item opens the display dialog.
  ASSERT_EQ(p.driver("key 0xF067"), "ok");
  ASSERT_EQ(p.driver("get PtLabelMenuDialogSpectrum realized"), "ok 1") << p.output();
  ASSERT_EQ(p.driver("click PtLabelMenuDialogSpectrum"), "ok");
  ASSERT_EQ(p.driver("get Affichage realized"), "ok 1") << p.output();
  ASSERT_EQ(p.driver("click PtButtonOKAff"), "ok");
  EXPECT_NE(p.driver("get Affichage realized"), "ok 1");
  // The shortcut viewer is missing here: the window stays usable, its
  // menu button opens the menu again.
  ASSERT_EQ(p.driver("click PtMenuButtonDialog"), "ok");
  ASSERT_EQ(p.driver("click PtLabelMenuDialogShortcuts"), "ok");
  EXPECT_NE(p.driver("get PtLabelMenuDialogShortcuts realized"), "ok 1");
  ASSERT_EQ(p.driver("click PtMenuButtonDialog"), "ok");
  EXPECT_EQ(p.driver("get PtLabelMenuDialogSonde realized"), "ok 1") << p.output();
}

}  // namespace

namespace {

// Seconds between the first two time labels: half a second times the speed.
double timeStep(Program& p) {
  const auto seconds = [&p](const char* label) {
    const std::string r = p.driver(std::string("get ") + label + " text_string");
    return r.size() > 3 ? std::stod(r.substr(3)) : -1.0;
  };
  return seconds("PtLabelEchTps01Div") - seconds("PtLabelEchTps00Div");
}

TEST_F(TcddiagControlsTest, SpeedAndBaselineButtonsLiveAndFrozen) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();
  // Live: each press is the next sweep speed (x1, x2, x4, x8, then x1).
  const double step0 = timeStep(p);
  ASSERT_EQ(p.driver("click PtButtonSpeedDopp"), "ok");
  const double step1 = timeStep(p);
  EXPECT_NE(step1, step0);
  for (int k = 0; k < 3; ++k) ASSERT_EQ(p.driver("click PtButtonSpeedDopp"), "ok");
  EXPECT_DOUBLE_EQ(timeStep(p), step0);
  // Baseline up: the scale's lowest label moves below zero.
  const std::string low = p.driver("get PtLabelRes0 text_string");
  ASSERT_EQ(p.driver("click PtButtonBaseline"), "ok");
  EXPECT_NE(p.driver("get PtLabelRes0 text_string"), low);

  // Frozen with the cursors on: the baseline carries the cursors with it and
  // the speed still changes the page.
  ASSERT_TRUE(waitColumns(p, columns(p), 600)) << p.output();
  ASSERT_EQ(p.driver("key space"), "ok");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
  ASSERT_EQ(p.driver("click PtButtonCurseurAuto"), "ok");
  const std::string slider = p.driver("get PtSliderSpeedValue gauge_value");
  ASSERT_GT(slider.size(), 3u);
  const int before = std::stoi(slider.substr(3));
  const std::string value = p.driver("get PtTextSpeedValue0 text_string");
  ASSERT_EQ(p.driver("click PtButtonBaseline"), "ok");
  EXPECT_EQ(p.driver("get PtSliderSpeedValue gauge_value"), "ok " + std::to_string(std::min(before + 16, 127)));
  // The cursor keeps its velocity while the zero line moves under it.
  if (before + 16 <= 127) EXPECT_EQ(p.driver("get PtTextSpeedValue0 text_string"), value);
  const double frozenStep = timeStep(p);
  ASSERT_EQ(p.driver("click PtButtonSpeedDopp"), "ok");
  EXPECT_NE(timeStep(p), frozenStep);
  if (const char* keep = std::getenv("TCD_KEEP_SHOTS")) p.driver(std::string("screenshot ") + keep + "/speed.png");
}

}  // namespace

#include "diag/tests/screen_regions.h"

namespace {

using screen_regions::parseArea;
using screen_regions::share;

// Also run on a real display under Xvfb (ctest *.UnderXvfb).
TEST_F(TcddiagControlsTest, ScreenRegionsOfTheFrozenWindowAndItsMenu) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 600)) << p.output();
  ASSERT_EQ(p.driver("key space"), "ok");
  ASSERT_EQ(p.driver("click PtButtonCurseurAuto"), "ok");
  const std::string frozen = root_ + "/frozen.png";
  ASSERT_EQ(p.driver("screenshot " + frozen), "ok");
  {
    guitest::Screen s(frozen);
    ASSERT_TRUE(s.ok());
    int pane[4], button[4], speed[4];
    ASSERT_TRUE(parseArea(p.driver("get PtRawTopDopp area"), pane));
    ASSERT_TRUE(parseArea(p.driver("get PtButtonCurseurAuto area"), button));
    ASSERT_TRUE(parseArea(p.driver("get PtButtonSpeedDopp area"), speed));
    // The frozen spectrum is drawn: the pane is not all background.
    EXPECT_GT(share(s, pane[0], pane[1], pane[2], pane[3], [](uint32_t c) { return c != 0 && c != 0xC0C0C0; }),
              0.01);
    // Cursors on: the button is red.
    EXPECT_GT(share(s, button[0] + 4, button[1] + 4, button[2] - 8, button[3] - 8,
                    [](uint32_t c) { return c == 0xFF0000; }),
              0.5);
    // The speed button shows its caption in dark text.
    EXPECT_GT(share(s, speed[0] + 4, speed[1] + 4, speed[2] - 8, speed[3] - 8,
                    [](uint32_t c) { return ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60; }),
              0.02);
  }
  // The menu, grey and whole on the screen, over the button.
  ASSERT_EQ(p.driver("click PtMenuButtonDialog"), "ok");
  ASSERT_EQ(p.driver("get PtLabelMenuDialogSonde realized"), "ok 1");
  const std::string menuShot = root_ + "/menu.png";
  ASSERT_EQ(p.driver("screenshot " + menuShot), "ok");
  guitest::Screen s(menuShot);
  ASSERT_TRUE(s.ok());
  int menu[4];
  ASSERT_TRUE(parseArea(p.driver("get PtMenuDialog area"), menu));
  ASSERT_LE(menu[0] + menu[2], s.width());
  EXPECT_GT(share(s, menu[0], menu[1], menu[2], menu[3], [](uint32_t c) { return c == 0xC0C0C0; }), 0.5);
  // Its items carry text.
  EXPECT_GT(share(s, menu[0], menu[1], menu[2], menu[3], [](uint32_t c) { return (c & 0xFF) < 0x60; }), 0.01);
}

}  // namespace

namespace {

// A session that ended with the module shown leaves M-mode on in the probe
// file: the next one starts with the module, and the button's first press
// does what it reads.
TEST_F(TcddiagControlsTest, ModeMFromTheProbeFileStartsWithTheModuleShown) {
  writeThreeVesselProtocol();
  writeFile("/home/config/paramSonde.cfg", "[Global]\nflag_modeM = 1\n");
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 50)) << p.output();
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok Vis-a-vis");
  EXPECT_EQ(p.driver("get PtRawTrendModeM realized"), "ok 1") << p.output();
  ASSERT_EQ(p.driver("click PtButtonModeM"), "ok");
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok Mode M");
  EXPECT_NE(p.driver("get PtRawTrendModeM realized"), "ok 1");
  EXPECT_NE(readFile("/home/config/paramSonde.cfg").find("flag_modeM = 0"), std::string::npos);
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

// The focus frame follows a click on either pane; a double click on the
// module opens its parameters; its palette fields show the limits in force.
TEST_F(TcddiagControlsTest, PaneFocusByClickAndModeMParametersByDoubleClick) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 50)) << p.output();
  EXPECT_EQ(p.driver("get PtPaneWinDopp fill_color"), "ok #E5FFE7");
  ASSERT_EQ(p.driver("click PtButtonModeM"), "ok");
  ASSERT_EQ(p.driver("get PtPaneTrendModeM realized"), "ok 1") << p.output();

  ASSERT_EQ(p.driver("click PtPaneTrendModeM"), "ok");
  EXPECT_EQ(p.driver("get PtPaneTrendModeM fill_color"), "ok #E5FFE7");
  EXPECT_EQ(p.driver("get PtPaneWinDopp fill_color"), "ok #B8CADE");
  EXPECT_EQ(p.driver("get PtPaneIndiceDopp fill_color"), "ok #B8CADE");
  // A click on the spectrum, or on the frame around it, takes the focus back.
  ASSERT_EQ(p.driver("click PtRawTopDopp"), "ok");
  EXPECT_EQ(p.driver("get PtPaneWinDopp fill_color"), "ok #E5FFE7");
  EXPECT_EQ(p.driver("get PtPaneIndiceDopp fill_color"), "ok #E5FFE7");
  EXPECT_EQ(p.driver("get PtPaneTrendModeM fill_color"), "ok #B8CADE");
  ASSERT_EQ(p.driver("click PtPaneTrendModeM"), "ok");
  ASSERT_EQ(p.driver("click PtPaneWinDopp 400 2"), "ok");
  EXPECT_EQ(p.driver("get PtPaneWinDopp fill_color"), "ok #E5FFE7");
  // So does a click on an index box.
  ASSERT_EQ(p.driver("click PtPaneTrendModeM"), "ok");
  ASSERT_EQ(p.driver("get PtPaneWinDopp fill_color"), "ok #B8CADE");
  ASSERT_EQ(p.driver("click PtPaneIndice2"), "ok");
  EXPECT_EQ(p.driver("get PtPaneWinDopp fill_color"), "ok #E5FFE7");
  EXPECT_EQ(p.driver("get PtPaneTrendModeM fill_color"), "ok #B8CADE");

  // A palette field's arrow: the field comes back to the limit in force.
  const std::string low = p.driver("get PtNumericIntegerSeuilPaletteModeMMin numeric_value");
  const std::string high = p.driver("get PtNumericIntegerSeuilPaletteModeMMax numeric_value");
  ASSERT_EQ(p.driver("click PtNumericIntegerSeuilPaletteModeMMin 53 4"), "ok");
  ASSERT_EQ(p.driver("click PtNumericIntegerSeuilPaletteModeMMax 53 15"), "ok");
  EXPECT_EQ(p.driver("get PtNumericIntegerSeuilPaletteModeMMin numeric_value"), low);
  EXPECT_EQ(p.driver("get PtNumericIntegerSeuilPaletteModeMMax numeric_value"), high);

  // The double click opens the parameters over the blocked window.
  ASSERT_EQ(p.driver("dclick PtPaneTrendModeM"), "ok");
  ASSERT_EQ(p.driver("wait widget dialogParamModeM realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get doppler blocked"), "ok 1");
  EXPECT_EQ(p.driver("get PtNumericIntegerNoiseThresholdModeM numeric_value"), "ok 20");
  ASSERT_EQ(p.driver("click PtButtonCancelDepthModeM"), "ok");
  EXPECT_NE(p.driver("get dialogParamModeM realized"), "ok 1");
  EXPECT_EQ(p.driver("get doppler blocked"), "ok 0");
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

// Escape with the set-up menu open closes the menu; the examination goes on.
TEST_F(TcddiagControlsTest, EscapeClosesTheMenuNotTheExamination) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 50)) << p.output();
  ASSERT_EQ(p.driver("click PtMenuButtonDialog"), "ok");
  ASSERT_EQ(p.driver("get PtMenuDialog realized"), "ok 1");
  EXPECT_EQ(p.driver("key Escape"), "ok");
  EXPECT_NE(p.driver("get PtMenuDialog realized"), "ok 1");
  EXPECT_EQ(p.driver("get doppler realized"), "ok 1");
  EXPECT_NE(p.driver("get presentation realized"), "ok 1");
  // Still acquiring: the board goes on delivering columns.
  EXPECT_TRUE(waitColumns(p, columns(p), 50)) << p.output();
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Freeze");
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

}  // namespace

namespace {

// Pixel columns of the live spectrum's upper part (what the menu's dialogs
// leave uncovered) where nothing is drawn: the pane's black fill only.
int emptyColumns(const std::string& png) {
  guitest::Screen s(png);
  if (!s.ok()) return -1;
  int empty = 0;
  for (int x = 60; x < 860; ++x) {
    bool drawn = false;
    for (int y = 50; y < 200 && !drawn; ++y) drawn = s.at(x, y) != 0u;
    empty += !drawn;
  }
  return empty;
}

// Each dialog of the set-up menu, opened with the mouse while acquiring:
// the menu is gone from the screen under it (also for the two that wait
// for their answer), the live spectrum keeps its image under it and after
// it, and the sweep goes on. Also run on a real display under Xvfb.
TEST_F(TcddiagControlsTest, ScreenRegionsOfTheLiveSpectrumUnderTheMenusDialogs) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  // A whole sweep of the pane (one column a pixel).
  ASSERT_TRUE(waitColumns(p, columns(p), 850)) << p.output();
  const char* keep = std::getenv("TCD_KEEP_SHOTS");
  const std::string dir = keep ? std::string(keep) : root_;
  const std::string before = dir + "/menu_dialog_before.png";
  ASSERT_EQ(p.driver("screenshot " + before), "ok");
  ASSERT_LT(emptyColumns(before), 10) << "no spectrum drawn before the menu";
  const struct {
    const char* item;
    const char* dialog;
    const char* close;
  } rows[] = {{"PtLabelMenuDialogSonde", "Sonde", "PtButtonCancelMenuSonde"},
              {"PtLabelMenuDialogSpectrum", "Affichage", "PtButtonOKAff"},
              {"PtLabelMenuDialogVessel", "editVaisseau", "PtButtonCancelV"},
              {"PtLabelMenuDialogAddNextVessel", "addSameNext", "PtButtonAddNextVesselCancel"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.item);
    ASSERT_EQ(p.driver("click PtMenuButtonDialog"), "ok");
    ASSERT_EQ(p.driver("wait widget PtMenuDialog realized 1 30000"), "ok") << p.output();
    ASSERT_EQ(p.driver(std::string("click ") + r.item), "ok");
    ASSERT_EQ(p.driver(std::string("wait widget ") + r.dialog + " realized 1 30000"), "ok") << p.output();
    EXPECT_NE(p.driver("get PtMenuDialog realized"), "ok 1") << "the menu is left drawn under the dialog";
    ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();
    const std::string during = dir + "/menu_dialog_" + r.dialog + ".png";
    ASSERT_EQ(p.driver("screenshot " + during), "ok");
    EXPECT_LT(emptyColumns(during), 10) << "the spectrum went black under the dialog";
    ASSERT_EQ(p.driver(std::string("click ") + r.close), "ok");
    ASSERT_EQ(p.driver("wait widget doppler blocked 0 30000"), "ok") << p.output();
    ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();
    const std::string after = dir + "/menu_dialog_" + r.dialog + "_after.png";
    ASSERT_EQ(p.driver("screenshot " + after), "ok");
    EXPECT_LT(emptyColumns(after), 10) << "a black stretch after the dialog";
  }
  // The shortcut viewer (a stand-in that ends at once) leaves it as well.
  writeFile("/home/keyboard_shortcut", "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(dev("/home/keyboard_shortcut"), std::filesystem::perms::owner_all);
  ASSERT_EQ(p.driver("click PtMenuButtonDialog"), "ok");
  ASSERT_EQ(p.driver("wait widget PtMenuDialog realized 1 30000"), "ok") << p.output();
  ASSERT_EQ(p.driver("click PtLabelMenuDialogShortcuts"), "ok");
  ASSERT_EQ(p.driver("wait widget doppler blocked 0 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();
  const std::string shortcuts = dir + "/menu_dialog_shortcuts_after.png";
  ASSERT_EQ(p.driver("screenshot " + shortcuts), "ok");
  EXPECT_LT(emptyColumns(shortcuts), 10) << "a black stretch after the shortcut viewer";
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Freeze");
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

}  // namespace
