/*
 * Drives the calibration dialog headlessly through its real resources and callbacks, with the
 * settings file under a temporary root. Each test sets gate 0's resolution and the stored code,
 * opens the dialog, then checks the shared code, both boxes and what the file holds at the end.
 */
#include "monitor/controls/scale_env_dialog.h"

#include <gtest/gtest.h>

#include "common/display/envelope_trace.h"
#include "common/emboli/multigate.h"
#include "common/records/gate_records.h"
#include "common/tests/temp_root.h"
#include "devlib/board_tables.h"
#include "monitor/controls/analog_output_settings.h"
#include "monitor/controls/control_callbacks.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/tests/gui_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

class ScaleEnvDialog : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    // The GUI, resources and callbacks are set up once per process, by the first test that runs;
    // gate records, flags and the window are renewed for each test.
    static const bool loaded = [] {
      monitor_test::initHeadlessGui();
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/config_dialogs.json");
      registerControlCallbacks();
      return true;
    }();
    (void)loaded;
    transfertDefaultDopp();
    loadDefaultParameters(1);
    courbeAff = 1;
    fftStarted = 1;
    window_ = monitor_test::openTestMonitoringWindow();
  }
  void TearDown() override {
    if (PtWidget_t* w = ApWidget("Dialog_scale_env")) PtDestroyWidget(w);
    // A test that stops with the dialog open leaves windows blocked and flag_window at 1, which
    // would carry over into the next test.
    if (list_blocked) PtUnblockWindows(list_blocked);
    list_blocked = nullptr;
    flag_window = 0;
    fftStarted = 0;
    if (window_) PtDestroyWidget(window_);
    PtBkgdHandlerProcess();
    TempRootTest::TearDown();
  }
  // The resolution and the file must be in place before the module is created, because its fill
  // callback reads both while opening. A null file leaves the settings file unwritten.
  void open(int gateResolution, const char* file) {
    pCurrentDopp[0]->resolution = uint8_t(gateResolution);
    if (file) writeBytes(dev("/home/config/analogOuput.cfg"), file);
    ASSERT_NE(ApCreateModule("Dialog_scale_env", window_, nullptr), nullptr);
    ASSERT_EQ(flag_window, 1);
  }
  static int storedCode() {
    // Overwrites code_scale_resol with what the file holds, so check the live value before calling
    // this. The -1 beforehand keeps a leftover value from passing as a stored one.
    code_scale_resol = -1;
    return readConfigScaleEnvInFile() == 1 ? code_scale_resol : -1;
  }
  static bool dialogOpen() { return td::get("Dialog_scale_env", "realized") == "1"; }
  PtWidget_t* window_ = nullptr;
};

// Gate 0 at 7 beats the stored 5, so code 7 shows as item 8 and reaches the file without OK.
TEST_F(ScaleEnvDialog, GateZeroAboveTheStoredCodeIsWrittenAtOpening) {
  open(7, "[Analog Ouput]\ncode_scale_resol = 5\n");
  EXPECT_EQ(code_scale_resol, 7);
  EXPECT_EQ(code_scale_resol_keep, 7);
  EXPECT_EQ(td::get("PtComboBoxScaleEnv_kHz", "selected"), "8");
  EXPECT_EQ(td::get("PtComboBoxScaleEnv_cms", "selected"), "8");
  // The fields show the chosen range, not an empty box.
  for (const char* box : {"PtComboBoxScaleEnv_kHz", "PtComboBoxScaleEnv_cms"}) {
    EXPECT_NE(td::get(box, "text_string"), "") << box;
    EXPECT_EQ(td::get(box, "text_string"), td::get(box, "selected_text")) << box;
  }
  EXPECT_EQ(storedCode(), 7);
}

TEST_F(ScaleEnvDialog, CalibrationTextUsesTheGatesVelocityAndTheSignedDivisor) {
  // A missing file keeps the value the program started with.
  code_scale_resol = 5;
  open(2, nullptr);
  EXPECT_EQ(code_scale_resol, 5);
  // The cast drops the fraction before the division, as scaleEnvRangeCms does; dividing the
  // unrounded range could change the printed decimal.
  const int range = int(FtS_Aff(2 * tab_resol[5], *pCurrentDopp[0]) * 128);
  char text[64];
  std::snprintf(text, sizeof text, "1V <-> %1.1f cm/s", range / 5.0);
  EXPECT_EQ(td::get("PtLabelScaleEnv_calibration", "text_string"), text);
  // The label was written at opening and doesn't follow courbeAff, so the text function is called
  // directly.
  courbeAff = 4;
  std::snprintf(text, sizeof text, "1V <-> %1.1f cm/s", range / 2.5);
  EXPECT_EQ(scaleEnvCalibrationText(5), text);
  // Ten ranges in each box.
  EXPECT_EQ(PtListItemCount(ApWidget("PtComboBoxScaleEnv_kHz")), 10);
  EXPECT_EQ(PtListItemCount(ApWidget("PtComboBoxScaleEnv_cms")), 10);
}

// With gate 0 at 4, item 3 gives code 2, which OK refuses and corrects to 4, shown as item 5. Item
// 9 then gives code 8, which is accepted and stored.
TEST_F(ScaleEnvDialog, ARangeBelowGateZeroIsRefusedAndCorrected) {
  open(4, "[Analog Ouput]\ncode_scale_resol = 6\n");
  ASSERT_TRUE(td::select("PtComboBoxScaleEnv_kHz", 3));  // code 2
  EXPECT_EQ(code_scale_resol, 2);
  EXPECT_EQ(td::get("PtComboBoxScaleEnv_cms", "selected"), "3");
  const uint64_t dialogs = td::dialogs();
  // The answer is queued before the click because the alert comes up inside the OK callback.
  td::answer("1");
  ASSERT_TRUE(td::click("PtButtonOKCalibration"));
  EXPECT_EQ(td::dialogs(), dialogs + 1);  // the alert
  EXPECT_TRUE(dialogOpen());
  EXPECT_EQ(code_scale_resol, 4);
  EXPECT_EQ(td::get("PtComboBoxScaleEnv_kHz", "selected"), "5");
  ASSERT_TRUE(td::select("PtComboBoxScaleEnv_kHz", 9));  // code 8
  ASSERT_TRUE(td::click("PtButtonOKCalibration"));
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(list_blocked, nullptr);
  EXPECT_EQ(storedCode(), 8);
}

// The stored 6 is above gate 0's 1, so opening leaves it alone and Cancel has to bring back
// exactly 6 after item 10 made it 9.
TEST_F(ScaleEnvDialog, CancelRestoresTheCodeItOpenedWith) {
  open(1, "[Analog Ouput]\ncode_scale_resol = 6\n");
  ASSERT_TRUE(td::select("PtComboBoxScaleEnv_kHz", 10));
  EXPECT_EQ(code_scale_resol, 9);
  ASSERT_TRUE(td::click("PtButtonCancelCalibration"));
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(code_scale_resol, 6);
  EXPECT_EQ(storedCode(), 6);
}

}  // namespace
