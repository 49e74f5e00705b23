/*
 * Checks three rules of the monitoring screens through real widgets: when "no spectrum" is
 * accepted, when the sign and base line buttons are blocked, and where the letter's text must
 * stop. Each test sets toggles or globals, calls the handler and reads the widget flags or the
 * text back. Alerts are counted as a difference, because the dialog counter runs on across tests.
 */
#include "monitor/display/display_modes.h"

#include <gtest/gtest.h>

#include "common/records/gate_records.h"
#include "common/report/letter_window.h"
#include "monitor/display/active_gate.h"
#include "monitor/state/gate_globals.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/stand_in_modules.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_text.h"

namespace {

class DisplayModes : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor_test::initHeadlessGui();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
    // A small "monitoring" window stands in for the program's.
    window_ = standIns_.openMonitoringWindow();
    ASSERT_NE(window_, nullptr);
  }
  // TearDown also runs when the assertion in SetUp fails, hence the null test.
  void TearDown() override {
    if (window_) PtDestroyWidget(window_);
  }
  static void setToggle(const char* name, bool on) { PtSetResource(ApWidget(name), Pt_ARG_FLAGS, on ? Pt_SET : 0L, Pt_SET); }
  static bool isSet(const char* name) { return PtWidgetFlags(ApWidget(name)) & Pt_SET; }
  static bool blocked(const char* name) { return PtWidgetFlags(ApWidget(name)) & Pt_BLOCKED; }

  PtWidget_t* window_ = nullptr;

  monitor_test::StandInModules standIns_;
};

TEST_F(DisplayModes, NoSpectrumWithoutAnyEnvelopeIsRefused) {
  setToggle("PtToggleButtonNoSpectrum", true);
  const uint64_t alerts = td::dialogs();
  // The alert opens inside the call below, so its answer has to be given beforehand.
  td::answer("1");
  showModeNoSpectrum(ApWidget("PtToggleButtonNoSpectrum"));
  EXPECT_EQ(td::dialogs(), alerts + 1);
  EXPECT_FALSE(isSet("PtToggleButtonNoSpectrum"));
  EXPECT_FALSE(blocked("PtToggleButtonSmoothing"));
  // There is still no envelope, but the refusal cleared the toggle, so the combination no longer
  // exists.
  EXPECT_EQ(testModeNoSpectrumOK(), 0);
}

TEST_F(DisplayModes, NoSpectrumWithAnEnvelopeDisablesTheSpectrumControls) {
  setToggle("PtToggleEnvMean", true);
  setToggle("PtToggleButtonNoSpectrum", true);
  showModeNoSpectrum(ApWidget("PtToggleButtonNoSpectrum"));
  EXPECT_TRUE(isSet("PtToggleButtonNoSpectrum"));
  for (const char* c : {"PtToggleButtonSmoothing", "PtToggleButtonAffineCorrection", "PtSliderPaletteSpectreMin",
                        "PtSliderPaletteSpectreMax", "PtLabelSeuilAffineMax"})
    EXPECT_TRUE(blocked(c)) << c;
  EXPECT_EQ(testModeNoSpectrumOK(), 0);
  // Only the flag changes here and no handler runs, so the separate check has to notice the lost
  // envelope.
  setToggle("PtToggleEnvMean", false);
  EXPECT_EQ(testModeNoSpectrumOK(), -1);
  setToggle("PtToggleButtonNoSpectrum", false);
  showModeNoSpectrum(ApWidget("PtToggleButtonNoSpectrum"));
  EXPECT_FALSE(blocked("PtToggleButtonSmoothing"));
}

TEST_F(DisplayModes, SignAndBaseLineButtonsByProbeAndState) {
  DoppGate gate0{};
  DoppGate* keep = pCurrentDopp[0];
  pCurrentDopp[0] = &gate0;
  // In these rows the base line button is blocked for types 11 and 15 and free for type 2. The
  // sign button of type 2 is blocked when live and recording, or in file mode 2 with nothing
  // acquired; type 11 loses it when live even without recording.
  struct Case {
    int type, fileMode, acquired, live, recording;
    bool signBlocked, baseBlocked;
  } cases[] = {
      {2, 1, 1, 1, 0, false, false}, {2, 1, 1, 1, 1, true, false}, {2, 1, 1, 0, 1, false, false},
      {2, 2, 0, 0, 1, true, false},  {11, 1, 1, 1, 0, true, true}, {11, 1, 1, 0, 0, false, true},
      {15, 2, 0, 0, 0, true, true},
      // A recording of this run saved under its archive's name keeps its Redo.
      {2, 2, 1, 0, 1, false, false},
  };
  const int acquired = flag_board_acquired;
  for (const Case& c : cases) {
    gate0.probeType = uint8_t(c.type);
    file_mode = c.fileMode;
    flag_board_acquired = c.acquired;
    fftStarted = c.live;
    flag_monitoring = c.recording;
    showModeLigneBaseHS();
    EXPECT_EQ(blocked("PtButtonSigne"), c.signBlocked) << "type " << c.type << " mode " << c.fileMode;
    EXPECT_EQ(blocked("PtButtonBaseLign"), c.baseBlocked) << "type " << c.type;
  }
  // gate0 is a local, so the table must not keep its address after the test. The loop uses EXPECT
  // and not ASSERT so that a failed row still reaches this line.
  pCurrentDopp[0] = keep;
  fftStarted = 0;
  flag_monitoring = 0;
  file_mode = 0;
  flag_board_acquired = acquired;
}

// The letter's text stops at the end of its page: a new line that would
// pass 951 pixels is refused with an alert; a saved letter becomes changed.
TEST_F(DisplayModes, LetterTextRefusesALineBeyondThePage) {
  PtWidget_t* text = PtCreateWidget(PtMultiText, window_, 0, nullptr);
  PhArea_t area{{400, 10}, {500, 600}};
  PtSetResource(text, Pt_ARG_AREA, &area, 0);
  PtSetResource(text, Pt_ARG_TEXT_FONT, "helv12", 0);
  // The callback sees each insertion before it is made and can therefore refuse it.
  PtAddCallback(text, Pt_CB_MODIFY_VERIFY, showEndPage, nullptr);
  PtRealizeWidget(text);
  flag_letter_saved = 2;
  const uint64_t alerts = td::dialogs();
  td::answer("1");
  int accepted = 0;
  // The bound of 500 ends the loop if the alert never comes; the dialog count below then fails.
  while (accepted < 500 && td::dialogs() == alerts) {
    std::string before = PtGetString(text, Pt_ARG_TEXT_STRING);
    PtTextInsertTyped(text, "\nline");
    // A refused insertion leaves the text equal to the copy, so only accepted lines are counted.
    if (PtGetString(text, Pt_ARG_TEXT_STRING) != before) ++accepted;
  }
  EXPECT_EQ(td::dialogs(), alerts + 1) << "the page never filled";
  EXPECT_EQ(flag_letter_saved, 1);
  const int height = PtMultiTextHeight(text);
  EXPECT_LT(height, 951);
  PtMultiTextLine_t line{};
  ASSERT_EQ(PtMultiTextInfo(text, Pt_MT_QUERY_LINE, 0, 1, &line), 0);
  // Together with the check above this pins the limit from both sides: the text fits, and one more
  // line would reach 951.
  EXPECT_GE(height + line.extent.lr.y - line.extent.ul.y + 1, 951) << "refused while a line still fitted";
  EXPECT_GT(accepted, 10);
}

}  // namespace

