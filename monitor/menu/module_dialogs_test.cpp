// The analog inputs dialog opened from an input pane and filled from the
// input records, the single click that trends an input, and the M-mode
// parameters dialog's fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/display/modem_image.h"
#include "common/processing/analog_inputs.h"
#include "common/records/probe_physics.h"
#include "monitor/archive/config_preset.h"
#include "monitor/menu/analog_io_dialog.h"
#include "monitor/menu/modem_dialog.h"
#include "monitor/menu/monitor_menu.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/window_block.h"
#include "monitor/trends/trend_fixture.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/state/draw_state.h"
#include "platform/gui/gui_driver.h"

namespace {

// Makes a single or double release of the select button. The event lives in the caller's `ev`
// because the callback info keeps its address, so `ev` must outlive the returned value.
PtCallbackInfo_t releaseOf(PhEvent_t& ev, int clicks) {
  ev = PhEvent_t{};
  ev.type = Ph_EV_BUT_RELEASE;
  ev.subtype = Ph_EV_RELEASE_REAL;
  ev.data.ptr.buttons = Ph_BUTTON_SELECT;
  ev.data.ptr.click_count = uint8_t(clicks);
  return PtCallbackInfo_t{Pt_CB_RAW, 0, &ev, nullptr};
}

// Runs the dialogs on the shared analogInputIndices records, with their resources loaded once per
// process.
class ModuleDialogs : public trend_test::TrendZoneTest {
 protected:
  void SetUp() override {
    TrendZoneTest::SetUp();
    static const bool loaded = [] {
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/modem.json");
      registerMenuCallbacks();
      return true;
    }();
    (void)loaded;
    saved_.keep(monitorProcessing.analog, mode_module_Q7);
    // Without this pointer the set-up function returns before it writes any field.
    monitorProcessing.analog = &analogInputIndices;
    setInputIndices(analogInputIndices);
    mode_module_Q7 = 1;
    setAnalogIOPres();
    initAnalogWidgetPointers();
  }
  void TearDown() override {
    // Either dialog may still be open when a test stops early, so both are looked for, and a block
    // left behind is lifted below.
    for (const char* d : {"config_analog_IO", "dialogParamModeM"})
      if (PtWidget_t* w = ApWidget(d)) PtDestroyWidget(w);
    PtBkgdHandlerProcess();
    if (list_blocked) PtUnblockWindows(list_blocked);
    list_blocked = nullptr;
    mode_module_Q7 = 0;
    TrendZoneTest::TearDown();
  }
  // The widget must exist; the lookup is not checked.
  static double value(const char* name) { return PtGetDouble(ApWidget(name), Pt_ARG_NUMERIC_VALUE); }
};

TEST_F(ModuleDialogs, DoubleClickOnAnInputOpensTheDialogFilledFromTheRecords) {
  // Each numeric field gets a different value, so two fields filled from each other's member would
  // show up.
  InputIndex& in = analogInputIndices.InputIndexList[2];
  std::strcpy(in.name, "Pressure");
  std::strcpy(in.unit, "mmHg");
  in.clampMin = -20;
  in.clampMax = 250;
  in.gain = 25.5;
  in.offset = -3;
  in.decimals = 1;
  PhEvent_t ev;
  PtCallbackInfo_t info = releaseOf(ev, 2);
  // The handler is called directly with pane 2, but the dialog it opens holds all four rows; the
  // checks read row 2.
  on_dialogParamAnalogIO(ptPaneInputIndex[2], nullptr, &info);
  ASSERT_NE(ApWidget("config_analog_IO"), nullptr);
  EXPECT_EQ(flag_window, 1);
  EXPECT_EQ(PtWindowIsBlocked(window_), 1);
  EXPECT_EQ(td::get("PtTextNameInput2", "text_string"), "Pressure");
  EXPECT_EQ(td::get("PtTextUnitInput2", "text_string"), "mmHg");
  EXPECT_EQ(value("PtNumericFloatInputMin2"), -20);
  EXPECT_EQ(value("PtNumericFloatInputMax2"), 250);
  EXPECT_EQ(value("PtNumericFloatCalib2"), 25.5);
  EXPECT_EQ(value("PtNumericFloatOffset2"), -3);
  EXPECT_EQ(value("PtNumericFloatPrecision2"), 1);
  // The global must point at the widget of the dialog now open, not at one from an earlier
  // opening.
  EXPECT_EQ(ptNumericFloatCalib[2], ApWidget("PtNumericFloatCalib2"));
  // Its Cancel gives the window back.
  ASSERT_TRUE(td::click("PtButtonCancelParamIO"));
  PtBkgdHandlerProcess();
  EXPECT_EQ(ApWidget("config_analog_IO"), nullptr);
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(PtWindowIsBlocked(window_), 0);
}

// A unit is text: OK shows the value with the unit as typed, whatever signs
// it holds (a unit read as a format showed "(null)" or ended the program).
TEST_F(ModuleDialogs, UnitTypedInTheDialogIsShownAsTypedAfterTheValue) {
  // Format-like signs, a plain unit and an empty one. The last still expects "5.5 " with its
  // space, since the separator does not depend on the unit.
  const char* units[] = {"% sat", "%n", "%s%s%s%s", "100%", "mmHg", ""};
  for (const char* unit : units) {
    SCOPED_TRACE(unit);
    // Value and validity are set again for each unit, so each pass starts from 5.5.
    StructIndice& e = analogInputIndices.TabInputIndice[2];
    e.value = 5.5f;
    e.valid = 1;
    PhEvent_t ev;
    PtCallbackInfo_t info = releaseOf(ev, 2);
    on_dialogParamAnalogIO(ptPaneInputIndex[2], nullptr, &info);
    ASSERT_NE(ApWidget("config_analog_IO"), nullptr);
    // Replaces the whole text at once, without going through the keyboard as the name test does.
    ASSERT_TRUE(td::set("PtTextUnitInput2", "text_string", unit));
    ASSERT_TRUE(td::click("PtButtonOKParamIO"));
    PtBkgdHandlerProcess();
    EXPECT_EQ(ApWidget("config_analog_IO"), nullptr);
    EXPECT_EQ(td::get("PtLabelInputValue2", "text_string"), std::string("5.5 ") + unit);
  }
}

// A name is never cut once accepted: the field refuses the character past
// its ten, accented letters count as one each, and a longer name the record
// holds (a preset's) is shown and kept whole.
TEST_F(ModuleDialogs, InputNameIsRefusedPastTheFieldNeverCut) {
  struct Case {
    const char* stored;
    const char* typed;  // nullptr: the stored name left as it is
    const char* kept;
  } cases[] = {
      {"Input 2", "PA art\xC3\xA9rielle (mmHg)", "PA art\xC3\xA9rie"},
      {"PA art\xC3\xA9rielle (mmHg)", nullptr, "PA art\xC3\xA9rielle (mmHg)"},
  };
  for (const Case& c : cases) {
    InputIndex& in = analogInputIndices.InputIndexList[2];
    // Cleared first so that no tail of a longer earlier name stays behind the new one.
    std::memset(in.name, 0, sizeof in.name);
    std::strcpy(in.name, c.stored);
    PhEvent_t ev;
    PtCallbackInfo_t info = releaseOf(ev, 2);
    on_dialogParamAnalogIO(ptPaneInputIndex[2], nullptr, &info);
    ASSERT_NE(ApWidget("config_analog_IO"), nullptr);
    EXPECT_EQ(td::get("PtTextNameInput2", "text_string"), c.stored);
    if (c.typed) {
      ASSERT_TRUE(td::click("PtTextNameInput2"));
      // Ten presses are more than enough for the seven characters of "Input 2"; the field must be
      // empty before typing or the limit would be reached sooner.
      for (int i = 0; i < 10; ++i) td::pressKey(Pk_BackSpace);
      ASSERT_TRUE(td::typeText(c.typed));
      EXPECT_EQ(td::get("PtTextNameInput2", "text_string"), c.kept);
    }
    ASSERT_TRUE(td::click("PtButtonOKParamIO"));
    PtBkgdHandlerProcess();
    EXPECT_EQ(std::string(in.name), c.kept);
    // Shown again as kept.
    on_dialogParamAnalogIO(ptPaneInputIndex[2], nullptr, &info);
    EXPECT_EQ(td::get("PtTextNameInput2", "text_string"), c.kept);
    ASSERT_TRUE(td::click("PtButtonCancelParamIO"));
    PtBkgdHandlerProcess();
  }
}

TEST_F(ModuleDialogs, SingleClickTrendsTheInputAndAReplayIgnoresBoth) {
  struct Case {
    // `trended` serves both as the expected number of trends and as the first entry's inUse value,
    // which works because a single click adds at most one.
    int replay, clicks;
    bool dialog;
    int trended;
  } cases[] = {{0, 1, false, 1}, {1, 1, false, 0}, {1, 2, false, 0}};
  for (const Case& c : cases) {
    // Labels a failure with both inputs: 12 means replay on and two clicks.
    SCOPED_TRACE(c.replay * 10 + c.clicks);
    // Emptied for each case, since a second click on a trended input would hide it instead of
    // adding it.
    std::memset(TrendIndexList, 0, sizeof TrendIndexList);
    trend_index = 0;
    fftTimerStarted = c.replay;
    PhEvent_t ev;
    PtCallbackInfo_t info = releaseOf(ev, c.clicks);
    on_dialogParamAnalogIO(ptPaneInputIndex[1], nullptr, &info);
    EXPECT_EQ(ApWidget("config_analog_IO") != nullptr, c.dialog);
    EXPECT_EQ(trend_index, c.trended);
    EXPECT_EQ(TrendIndexList[0].inUse, c.trended);
    // The pane clicked is that of input 1, and the trend entry carries the same number.
    if (c.trended) EXPECT_EQ(TrendIndexList[0].entry, 1);
    // Lowered inside the loop so that the last case does not leave the replay flag raised.
    fftTimerStarted = 0;
  }
}

TEST_F(ModuleDialogs, ModeMDialogShowsGainZoomThresholdPulsesAndPalette) {
  // Lives on the stack, so pCurrentDopp[0] has to be put back before the test ends.
  DoppGate gate{};
  gate.probeType = 1;
  gate.freqCode = 2;
  DoppGate* saved = pCurrentDopp[0];
  pCurrentDopp[0] = &gate;
  num_spectre_actif = 0;
  const ParamSpectre keep = CurrentParamSpectre;
  CurrentParamSpectre.modeMGain[0] = 10;
  CurrentParamSpectre.modeMThreshold = 40;
  flag_visu_modeM = 1;
  ASSERT_NE(ApCreateModule("dialogParamModeM", window_, nullptr), nullptr);
  EXPECT_EQ(PtGetLong(ApWidget("PtGaugeGainModeM"), Pt_ARG_GAUGE_VALUE), 10);
  EXPECT_EQ(td::get("PtToggleButtonZoomModeMYes", "set"), "1");
  EXPECT_EQ(td::get("PtToggleButtonZoomModeMNo", "set"), "0");
  EXPECT_EQ(PtGetLong(ApWidget("PtNumericIntegerNoiseThresholdModeM"), Pt_ARG_NUMERIC_VALUE), 40);
  // The expected counts come from the same function and the gate's freqCode 2; this checks which
  // count goes to which field, not the counts themselves.
  EXPECT_EQ(PtGetLong(ApWidget("PtNumericIntegerNbPulseModeNormal"), Pt_ARG_NUMERIC_VALUE), getNbPulseEmission(0, 2));
  EXPECT_EQ(PtGetLong(ApWidget("PtNumericIntegerNbPulseModeM"), Pt_ARG_NUMERIC_VALUE), getNbPulseEmission(1, 2));
  const int top = getSeuilAffineModeMMax(10);
  EXPECT_EQ(PtGetLong(ApWidget("PtNumericIntegerSeuilPaletteModeMMax"), Pt_ARG_NUMERIC_VALUE), top);
  EXPECT_EQ(PtGetLong(ApWidget("PtNumericIntegerSeuilPaletteModeMMin"), Pt_ARG_NUMERIC_VALUE),
            getSeuilAffineModeMMin(top, 40));
  // The palette follows the fields before anything is stored.
  PtSetResource(ApWidget("PtGaugeGainModeM"), Pt_ARG_GAUGE_VALUE, 30L, 0);
  PtSetResource(ApWidget("PtNumericIntegerNoiseThresholdModeM"), Pt_ARG_NUMERIC_VALUE, 10L, 0);
  showCurrentSeuilPalette(nullptr, nullptr, nullptr);
  const int top30 = getSeuilAffineModeMMax(30);
  EXPECT_EQ(PtGetLong(ApWidget("PtNumericIntegerSeuilPaletteModeMMax"), Pt_ARG_NUMERIC_VALUE), top30);
  EXPECT_EQ(PtGetLong(ApWidget("PtNumericIntegerSeuilPaletteModeMMin"), Pt_ARG_NUMERIC_VALUE),
            getSeuilAffineModeMMin(top30, 10));
  // The gain field shows 30 but the stored gain is still 10: the palette update stores nothing.
  EXPECT_EQ(CurrentParamSpectre.modeMGain[0], 10);
  CurrentParamSpectre = keep;
  flag_visu_modeM = 0;
  pCurrentDopp[0] = saved;
}

}  // namespace
