// The analog-input dialog's OK: the limits read into the input records, the
// input bars and the trend slots that show an input follow; Cancel keeps
// everything.
#include "monitor/window/input_dialog.h"

#include <gtest/gtest.h>

#include "monitor/archive/config_preset.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/save_state.h"
#include "monitor/trends/trend_fixture.h"
#include "monitor/window/analog_module.h"
#include "platform/gui/gui_driver.h"

namespace {

// Opens the real dialog over a trend zone with the analog module selected, so that clicks run the
// production callbacks.
class InputDialog : public trend_test::TrendZoneTest {
 protected:
  void SetUp() override {
    TrendZoneTest::SetUp();
    // These globals outlive a test, so their values are kept before the setup overwrites them.
    saved_.keep(monitorProcessing.analog, analogInputIndices, mode_module_Q7, flag_monitoring_saved);
    monitorProcessing.analog = &analogInputIndices;
    setInputIndices(analogInputIndices);
    // The derived entries are built from the preset records before the pane and the dialog are
    // created.
    for (int n = 0; n < 4; ++n) fillStructTabInput(analogInputIndices, n);
    flag_monitoring_saved = 2;
    mode_module_Q7 = 1;
    setAnalogIOPres();
    initAnalogWidgetPointers();
    dialog_ = ApCreateModule("config_analog_IO", window_, nullptr);
    ASSERT_NE(dialog_, nullptr);
  }
  static void setValue(const char* name, double v) {
    PtSetResource(ApWidget(name), Pt_ARG_NUMERIC_VALUE, &v, 0);
  }
  PtWidget_t* dialog_ = nullptr;
};

TEST_F(InputDialog, LoweredLimitsPullTheScaleAndTheTrendIn) {
  InputIndex& in = analogInputIndices.InputIndexList[0];
  // The trend range starts outside the new limits of 20 to 100 at both ends, so each end has to
  // move.
  in.trendMin = 0;
  in.trendMax = 300;
  setValue("PtNumericFloatInputMax0", 100);  // from 500
  setValue("PtNumericFloatInputMin0", 20);
  // Fractional limits show how labels and bars convert: the fraction is dropped toward zero,
  // giving -12 and 99, where rounding would give -13 and 100.
  setValue("PtNumericFloatInputMin1", -12.7);
  setValue("PtNumericFloatInputMax1", 99.9);
  // Input 0 in a trend: its slot follows the new record.
  PtSetResource(ptPaneInputIndex[0], Pt_ARG_FILL_COLOR, 0x827FFEL, 0);
  ASSERT_TRUE(td::click("PtButtonOKParamIO"));
  EXPECT_EQ(in.trendMax, 100);
  EXPECT_EQ(in.trendMin, 20);
  EXPECT_EQ(TrendIndexList[0].inUse, 1);
  EXPECT_EQ(TrendIndexList[0].scaleMax, 100);
  EXPECT_EQ(td::get("PtLabelInputMin1", "text_string"), "-12");
  EXPECT_EQ(td::get("PtLabelInputMax1", "text_string"), "99");
  EXPECT_EQ(PtGetLong(ptProgressInput[1], Pt_ARG_GAUGE_MINIMUM), -12);
  EXPECT_EQ(PtGetLong(ptProgressInput[1], Pt_ARG_GAUGE_MAXIMUM), 99);
  EXPECT_EQ(flag_monitoring_saved, 1);
  EXPECT_EQ(ApWidget("config_analog_IO"), nullptr);
}

// Typed values live in the fields alone until OK, so the record keeps its 10 and the save state
// its 2.
TEST_F(InputDialog, CancelChangesNothing) {
  setValue("PtNumericFloatInputMax0", 100);
  ASSERT_TRUE(td::click("PtButtonCancelParamIO"));
  EXPECT_EQ(analogInputIndices.InputIndexList[0].clampMax, 10);
  EXPECT_EQ(flag_monitoring_saved, 2);
}

// Saving copies field values without limiting them, so the bounds must come from the fields: 900
// is held at 500 and a precision of 5 at 2.
TEST_F(InputDialog, LimitsAreClampedByTheFields) {
  setValue("PtNumericFloatInputMax2", 900);
  setValue("PtNumericFloatPrecision2", 5);
  ASSERT_TRUE(td::click("PtButtonOKParamIO"));
  EXPECT_EQ(analogInputIndices.InputIndexList[2].clampMax, 500);
  EXPECT_EQ(analogInputIndices.InputIndexList[2].decimals, 2);
}

}  // namespace
