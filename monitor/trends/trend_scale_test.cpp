// The trend scales and their dialog: tick labels and field steps by span,
// the alert with no slot in use, Cancel undoing the preview, OK writing the
// slots and the definitions.
#include "monitor/trends/trend_scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "monitor/archive/config_preset.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/save_state.h"
#include "monitor/trends/trend_fixture.h"
#include "monitor/window/analog_module.h"
#include "monitor/state/draw_state.h"
#include "platform/gui/gui_driver.h"

namespace {

class ScaleDialog : public trend_test::TrendZoneTest {
 protected:
  void SetUp() override {
    TrendZoneTest::SetUp();
    saved_ = TabIndiceSRC[1];
    TrendZoneTest::saved_.keep(monitorProcessing.analog, mode_module_Q7, flag_monitoring_saved, flag_alarm);
    monitorProcessing.analog = &analogInputIndices;
    setInputIndices(analogInputIndices);
    for (int n = 0; n < 4; ++n) fillStructTabInput(analogInputIndices, n);
    mode_module_Q7 = 0;
    flag_monitoring_saved = 2;
  }
  void TearDown() override {
    TabIndiceSRC[1] = saved_;
    if (PtWidget_t* d = ApWidget("echelle_indices")) PtDestroyWidget(d);
    mode_module_Q7 = 0;
    TrendZoneTest::TearDown();
  }
  static std::string text(const char* name) { return td::get(name, "text_string"); }
  static void setValue(const char* name, double v) {
    PtSetResource(ApWidget(name), Pt_ARG_NUMERIC_VALUE, &v, 0);
  }
  static double value(const char* name) { return PtGetDouble(ApWidget(name), Pt_ARG_NUMERIC_VALUE); }
  // Slot k on gate 0, entry e: the catalogue's index 1 on the scale 0 .. 500,
  // its whole range.
  static void useIndexOne(int k, int e) {
    useSlot(k, 0, e, 0, 500);
    TrendIndexList[k].id = 1;
    TrendIndexList[k].rangeMin = 0;
    TrendIndexList[k].rangeMax = 500;
  }
  StructIndice saved_;
};

TEST_F(ScaleDialog, TickLabelsAndFieldStepsFollowTheSpan) {
  struct Case {
    double lo, hi;
    const char* ticks[5];
    const char* top;
    double step;
  };
  const Case cases[] = {
      {0, 500, {"0", "100", "200", "300", "400"}, "500", 10},
      {0, 0.9, {"0.0", "0.2", "0.4", "0.5", "0.7"}, "0.9", 0.1},
      {-10, 0.5, {"-10.0", "-7.9", "-5.8", "-3.7", "-1.6"}, "0.5", 1},
      {0, 0.4, {"0.00", "0.08", "0.16", "0.24", "0.32"}, "0.4", 0.1},
      {0, 1000, {"0", "200", "400", "600", "800"}, "1000", 50},
      {20, 25, {"20", "21", "22", "23", "24"}, "25", 1},
  };
  for (const Case& c : cases) {
    useSlot(2, 0, 0, c.lo, c.hi);
    affScaleTrendIndex(2);
    for (int i = 0; i < 5; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "PtLabelTrendIndex2%d", i);
      EXPECT_EQ(text(name), c.ticks[i]) << c.lo << ".." << c.hi << " tick " << i;
    }
    EXPECT_EQ(value("PtNumericFloatIndex2"), c.hi);
    EXPECT_EQ(PtGetLong(ApWidget("PtNumericFloatIndex2"), Pt_ARG_NUMERIC_PRECISION), c.hi <= 1.0 ? 1 : 0) << c.top;
    EXPECT_EQ(scaleFieldStep(c.hi - c.lo), c.step) << c.lo << ".." << c.hi;
  }
}

TEST_F(ScaleDialog, WithNoSlotInUseAnAlertShowsAndNoDialog) {
  const uint64_t before = td::dialogs();
  td::answer("1");
  openDialogScaleIndex();
  EXPECT_EQ(td::dialogs() - before, 1u);
  EXPECT_EQ(ApWidget("echelle_indices"), nullptr);
  EXPECT_EQ(flag_window, 0);
}

TEST_F(ScaleDialog, CancelUndoesThePreviewOkSavesSlotsAndDefinitions) {
  useIndexOne(0, 0);
  TrendIndexList[0].alarmMin = 10;
  TrendIndexList[0].alarmMax = 400;
  std::strcpy(TrendIndexList[0].name, "Vm");
  openDialogScaleIndex();
  ASSERT_EQ(td::get("echelle_indices", "realized"), "1");
  EXPECT_EQ(flag_window, 1);
  EXPECT_EQ(text("PtLabelTrendIndexScale0"), "Vm");
  EXPECT_EQ(value("PtNumericFloatMax0"), 500);
  // Preview: the slot is back as it was once the zone is drawn.
  setValue("PtNumericFloatMax0", 300);
  on_changeScaleIndex(ApWidget("PtNumericFloatMax0"), nullptr, nullptr);
  EXPECT_EQ(TrendIndexList[0].scaleMax, 500);
  ASSERT_TRUE(td::click("PtButtonCancelScaleIndex"));
  EXPECT_EQ(ApWidget("echelle_indices"), nullptr);
  EXPECT_EQ(TrendIndexList[0].scaleMax, 500);
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(flag_monitoring_saved, 2);

  openDialogScaleIndex();
  setValue("PtNumericFloatMin0", 20);
  setValue("PtNumericFloatMax0", 300);
  setValue("PtNumericFloatAlarmMin0", -12.7);
  setValue("PtNumericFloatAlarmMax0", 250.5);
  PtSetResource(ApWidget("PtToggleButtonUp0"), Pt_ARG_FLAGS, 0L, Pt_SET);
  PtSetResource(ApWidget("PtToggleButtonDown0"), Pt_ARG_FLAGS, Pt_SET, Pt_SET);
  ASSERT_TRUE(td::click("PtButtonValidScaleIndex"));
  EXPECT_EQ(ApWidget("echelle_indices"), nullptr);
  EXPECT_EQ(TrendIndexList[0].scaleMin, 20);
  EXPECT_EQ(TrendIndexList[0].scaleMax, 300);
  EXPECT_DOUBLE_EQ(TrendIndexList[0].alarmMin, -12.7);
  EXPECT_EQ(TrendIndexList[0].direction, -1);
  EXPECT_EQ(TrendIndexPos[0], -1);
  EXPECT_EQ(TabIndiceSRC[1].trendMin, 20.0f);
  EXPECT_EQ(TabIndiceSRC[1].trendMax, 300.0f);
  EXPECT_EQ(TabIndiceSRC[1].trendRef, 250.5f);
  EXPECT_EQ(TabIndiceSRC[1].scaleMin, -12.7f);
  EXPECT_EQ(TabIndiceSRC[1].trendCode, -12);  // truncated toward zero
  EXPECT_EQ(flag_monitoring_saved, 1);
  TrendIndexPos[0] = 1;
}

// An alarm limit typed as a person types it: the digits into the field and
// Enter for OK; the field's arrows step by the whole unit it shows.
TEST_F(ScaleDialog, AlarmLimitTakesTypedDigitsAndStepsByTheUnitItShows) {
  useIndexOne(0, 0);
  TrendIndexList[0].alarmMin = 10;
  TrendIndexList[0].alarmMax = 400;
  TabIndiceSRC[1].decimals = 0;
  openDialogScaleIndex();
  ASSERT_EQ(td::get("echelle_indices", "realized"), "1");
  ASSERT_EQ(PtGetLong(ApWidget("PtNumericFloatAlarmMax0"), Pt_ARG_NUMERIC_PRECISION), 0);
  ASSERT_TRUE(td::clickAt("PtNumericFloatAlarmMax0", 10, 13));
  ASSERT_TRUE(td::typeText("60"));
  EXPECT_EQ(td::get("PtNumericFloatAlarmMax0", "numeric_value"), "400");  // not yet applied
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_EQ(ApWidget("echelle_indices"), nullptr);
  EXPECT_EQ(TrendIndexList[0].alarmMax, 60);

  openDialogScaleIndex();
  PtWidget_t* low = ApWidget("PtNumericFloatAlarmMin0");
  ASSERT_NE(low, nullptr);
  PhArea_t area;
  PtWidgetArea(low, &area);
  const int upArrowX = area.size.w - 5;
  ASSERT_TRUE(td::clickAt("PtNumericFloatAlarmMin0", upArrowX, 4));
  ASSERT_TRUE(td::clickAt("PtNumericFloatAlarmMin0", upArrowX, 4));
  ASSERT_TRUE(td::click("PtButtonValidScaleIndex"));
  EXPECT_EQ(TrendIndexList[0].alarmMin, 12);
}

// The field at the top of a trend scale, as a person uses it: a click opens
// the scale dialog; once it is closed the field has the keyboard, and
// digits typed into it with Enter set the slot's scale maximum, as the
// dialog's Max and OK would. A digit past the index's range is refused;
// during a replay, when the dialog does not open either, an entry is not
// taken and the field shows the scale again; the field's arrows, pressed,
// only open the dialog.
TEST_F(ScaleDialog, TopFieldOfATrendScaleTakesATypedMaximum) {
  useIndexOne(1, 1);
  TabIndiceSRC[1].decimals = 0;
  affScaleTrendIndex(1);
  ASSERT_TRUE(td::click("PtNumericFloatIndex1"));
  ASSERT_EQ(td::get("echelle_indices", "realized"), "1");
  ASSERT_TRUE(td::click("PtButtonCancelScaleIndex"));
  ASSERT_EQ(ApWidget("echelle_indices"), nullptr);
  ASSERT_TRUE(td::typeText("45"));
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_EQ(TrendIndexList[1].scaleMax, 45);
  EXPECT_EQ(TrendIndexList[1].scaleMin, 0);
  EXPECT_EQ(value("PtNumericFloatIndex1"), 45);
  const char* ticks[5] = {"0", "9", "18", "27", "36"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(text(("PtLabelTrendIndex1" + std::to_string(i)).c_str()), ticks[i]) << i;
  EXPECT_EQ(TabIndiceSRC[1].trendMax, 45.0f);
  EXPECT_EQ(flag_monitoring_saved, 1);

  // 900 is past the range: its last digit is refused.
  ASSERT_TRUE(td::typeText("900"));
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_EQ(TrendIndexList[1].scaleMax, 90);
  // The same maximum typed again changes nothing to be saved.
  flag_monitoring_saved = 2;
  ASSERT_TRUE(td::typeText("90"));
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_EQ(flag_monitoring_saved, 2);

  fftTimerStarted = 1;
  ASSERT_TRUE(td::typeText("45"));
  ASSERT_TRUE(td::pressKey(Pk_Return));
  EXPECT_EQ(TrendIndexList[1].scaleMax, 90);
  EXPECT_EQ(value("PtNumericFloatIndex1"), 90);
  fftTimerStarted = 0;

  PhArea_t area;
  PtWidgetArea(ApWidget("PtNumericFloatIndex1"), &area);
  ASSERT_TRUE(td::clickAt("PtNumericFloatIndex1", area.size.w - 5, 4));
  ASSERT_EQ(td::get("echelle_indices", "realized"), "1");
  EXPECT_EQ(value("PtNumericFloatMax1"), 90);
  ASSERT_TRUE(td::click("PtButtonCancelScaleIndex"));
  EXPECT_EQ(TrendIndexList[1].scaleMax, 90);
  EXPECT_EQ(value("PtNumericFloatIndex1"), 90);
}

// "Activate alarm" acts only while a monitoring is recorded live: before
// Start it cannot be ticked, so it never shows an alarm that is not on.
TEST_F(ScaleDialog, AlarmToggleCannotBeTickedBeforeTheRecordingStarts) {
  useSlot(0, 0, 0, 0, 500);
  TrendIndexList[0].id = 1;
  struct Case {
    int monitoring, live;
    const char* blocked;
    const char* setAfterClick;
    int alarm;
  } cases[] = {{0, 1, "1", "0", 0}, {1, 0, "1", "0", 0}, {1, 1, "0", "1", 1}};
  for (const Case& c : cases) {
    flag_alarm = 0;
    flag_monitoring = c.monitoring;
    fftStarted = c.live;
    openDialogScaleIndex();
    EXPECT_EQ(td::get("PtToggleButtonAlarm", "blocked"), c.blocked) << c.monitoring << c.live;
    td::click("PtToggleButtonAlarm");
    EXPECT_EQ(td::get("PtToggleButtonAlarm", "set"), c.setAfterClick) << c.monitoring << c.live;
    EXPECT_EQ(flag_alarm, c.alarm) << c.monitoring << c.live;
    ASSERT_TRUE(td::click("PtButtonCancelScaleIndex"));
  }
  flag_alarm = 0;
}

// The direction toggles of each row are an exclusive pair with no callback
// of their own: the dialog opens without a console warning, a click on
// either sets it and clears the other, and OK reads the one set.
TEST_F(ScaleDialog, DirectionTogglesAreAnExclusivePairReadAtOk) {
  useSlot(1, 0, 0, 0, 500);
  TrendIndexList[1].id = 1;
  testing::internal::CaptureStderr();
  openDialogScaleIndex();
  const std::string warnings = testing::internal::GetCapturedStderr();
  ASSERT_EQ(td::get("echelle_indices", "realized"), "1");
  EXPECT_EQ(warnings.find("is not registered"), std::string::npos) << warnings;
  EXPECT_EQ(td::get("PtToggleButtonUp1", "set"), "1");
  ASSERT_TRUE(td::click("PtToggleButtonDown1"));
  EXPECT_EQ(td::get("PtToggleButtonDown1", "set"), "1");
  EXPECT_EQ(td::get("PtToggleButtonUp1", "set"), "0");
  ASSERT_TRUE(td::click("PtButtonValidScaleIndex"));
  EXPECT_EQ(TrendIndexList[1].direction, -1);
  TrendIndexPos[1] = 1;
}

TEST_F(ScaleDialog, SlotsWithUnknownIdsAreSkipped) {
  useSlot(0, 0, 0, 0, 100);
  TrendIndexList[0].id = 77;  // no such catalogue row
  TrendIndexList[1].id = -5;  // not in use: never looked up
  setCurrentScaleTabIndiceSRC();
  openDialogScaleIndex();
  ASSERT_EQ(td::get("echelle_indices", "realized"), "1");
  EXPECT_EQ(PtGetLong(ApWidget("PtNumericFloatAlarmMin0"), Pt_ARG_NUMERIC_PRECISION), 0);
}

TEST_F(ScaleDialog, StopEventPropagationConsumesOnlyTheEndOfASelectClick) {
  PhEvent_t ev{};
  ev.type = Ph_EV_BUT_RELEASE;
  ev.subtype = Ph_EV_RELEASE_ENDCLICK;
  ev.data.ptr.buttons = Ph_BUTTON_SELECT;
  PtCallbackInfo_t info{Pt_CB_RAW, 0, &ev, nullptr};
  EXPECT_EQ(stopEventPropagation(nullptr, nullptr, &info), Pt_END);
  ev.data.ptr.buttons = Ph_BUTTON_MENU;
  EXPECT_EQ(stopEventPropagation(nullptr, nullptr, &info), Pt_CONTINUE);
  ev.data.ptr.buttons = Ph_BUTTON_SELECT;
  ev.subtype = Ph_EV_RELEASE_REAL;
  EXPECT_EQ(stopEventPropagation(nullptr, nullptr, &info), Pt_CONTINUE);
}

}  // namespace
