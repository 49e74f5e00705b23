// The M-mode pane on a monitoring window with the simulated board: where the
// pane's widgets go by configuration, the switch to M-mode and back, the
// depth controls and the parameter dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/display/modem_image.h"
#include "common/display/recording_sink.h"
#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "devlib/tests/board_fixture.h"
#include "monitor/display/modem_controls.h"
#include "monitor/display/modem_draw.h"
#include "monitor/display/modem_pane.h"
#include "monitor/state/modem_scale.h"
#include "monitor/state/modem_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/draw_state.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/state/rings.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

int noSetup(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; }

PhPoint_t posOf(PtWidget_t* w) {
  PhPoint_t p{-1, -1};
  if (w) PtWidgetPos(w, &p);
  return p;
}

std::string textOf(const char* name) {
  const char* t = PtGetString(ApWidget(name), Pt_ARG_TEXT_STRING);
  return t ? t : "";
}

PhPoint_t absoluteOf(PtWidget_t* w) {
  short x = 0, y = 0;
  PtGetAbsPosition(w, &x, &y);
  return PhPoint_t{x, y};
}

// Where a vertical slider's thumb is drawn: its minimum at the foot, the
// handle (10 pixels) travelling the height less its own; screen rows.
int thumbMiddle(PtWidget_t* slider) {
  PhArea_t a;
  PtWidgetArea(slider, &a);
  const long lo = PtGetLong(slider, Pt_ARG_GAUGE_MINIMUM), hi = PtGetLong(slider, Pt_ARG_GAUGE_MAXIMUM);
  const double f = double(PtGetLong(slider, Pt_ARG_GAUGE_VALUE) - lo) / double(hi - lo);
  return absoluteOf(slider).y + 5 + int((1.0 - f) * (a.size.h - 10) + 0.5);
}

int rectMiddle(PtWidget_t* rect) {
  PhArea_t a;
  PtWidgetArea(rect, &a);
  return absoluteOf(rect).y + a.size.h / 2;
}

// The pixel of the depth scale the thumb stands at (0 at the scale's top).
int thumbPixel(PtWidget_t* slider) {
  PhArea_t a;
  PtWidgetArea(slider, &a);
  return thumbMiddle(slider) - absoluteOf(slider).y - 5;
}

class ModeMPane : public testboard::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    monitor_test::initHeadlessGui();
    static const bool loaded = [] {
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/modem.json");
      registerModeMCallbacks();
      return true;
    }();
    (void)loaded;
    window = ApLinkWindow(nullptr, "monitoring", noSetup);
    ASSERT_NE(window, nullptr);
    transfertDefaultDopp();
    loadDefaultParameters(4);  // 2 MHz pair on unit 0: depths 34 and 40, window 6
    num_spectre_actif = 0;
    initStructParamSpectre(CurrentParamSpectre);
    initParamKavirex();
    std::memset(&CurrentPatient, 0, sizeof CurrentPatient);
    saved = {num_config, mode_bilateral, mode_multiporte};
    num_config = 2;
    mode_bilateral = 0;
    mode_multiporte = 1;
    flag_visu_modeM = 0;
    fftStarted = 0;
    flag_window = 0;
  }
  void TearDown() override {
    fftStarted = 0;
    showModuleTrendModeM(0);
    CurrentParamSpectre.modeM = 0;
    PtDestroyWidget(window);
    PtFlush();
    num_config = saved.config;
    mode_bilateral = saved.bilateral;
    mode_multiporte = saved.multiporte;
    flag_visu_modeM = 0;
    BoardTest::TearDown();
  }
  PtWidget_t* window = nullptr;
  struct {
    int config, bilateral, multiporte;
  } saved{};
};

TEST_F(ModeMPane, PositionsFollowTheConfiguration) {
  struct Case {
    int config, bilateral, multigate;
    short image0, image1, scale0, scale1;
  } cases[] = {
      {2, 0, 1, 45, -1, 878, -1}, {1, 0, 1, 45, -1, 850, -1}, {4, 0, 0, 60, -1, 878, -1},
      {5, 1, 1, 35, 545, 371, 878}, {3, 1, 0, 55, 520, 391, 858},
  };
  for (const Case& c : cases) {
    num_config = c.config;
    mode_bilateral = c.bilateral;
    mode_multiporte = c.multigate;
    setModeMPres();
    ASSERT_NE(ptPaneModeM, nullptr);
    EXPECT_EQ(posOf(ptPaneModeM).x, 0);
    EXPECT_EQ(posOf(ptPaneModeM).y, 432);
    EXPECT_EQ(posOf(ptRawModeM[0]).x, c.image0) << c.config;
    EXPECT_EQ(posOf(ptRawModeM[0]).y, 15);
    EXPECT_EQ(posOf(ptRawModeM[1]).x, c.image1) << c.config;
    EXPECT_EQ(posOf(ptPaneScaleDepthM[0]).x, c.bilateral ? c.scale0 : c.scale0) << c.config;
    EXPECT_EQ(posOf(ptPaneScaleDepthM[1]).x, c.scale1) << c.config;
    for (int u = 0; u <= c.bilateral; ++u) {
      EXPECT_NE(ptSliderDepthM[2 * u], nullptr);
      EXPECT_NE(ptRectDepthM[2 * u], nullptr);
      // The second gate's marks exist only with multigate.
      EXPECT_EQ(ptSliderDepthM[2 * u + 1] != nullptr, c.multigate == 1) << c.config;
      EXPECT_EQ(ptRectDepthM[2 * u + 1] != nullptr, c.multigate == 1) << c.config;
      EXPECT_NE(ptLabelDepthM[8][u], nullptr);
    }
    EXPECT_NE(ptRawPaletteModeM, nullptr);
    EXPECT_NE(ptLabelMsgSpeedLimitations, nullptr);
    // The messages over the images lie clear of the depth scales, which the
    // focus key fills and which would cover them.
    for (PtWidget_t* label : {ptLabelMsgSpeedLimitations, ptLabelMsgFilterValue})
      for (PtWidget_t* scale : ptPaneScaleDepthM) {
        if (!label || !scale) continue;
        PhArea_t a{}, s{};
        PtWidgetArea(label, &a);
        PtWidgetArea(scale, &s);
        EXPECT_TRUE(a.pos.x + a.size.w <= s.pos.x || s.pos.x + s.size.w <= a.pos.x)
            << c.config << ": " << PtWidgetName(label) << " under " << PtWidgetName(scale);
      }
    // Each depth scale, its depths and the fill the focus key gives it, lies
    // beside the images, not on them (the fixed places of the second image
    // and its scale share one column in the bilateral layout).
    for (PtWidget_t* scale : ptPaneScaleDepthM)
      for (PtWidget_t* image : ptRawModeM) {
        if (!image || !scale) continue;
        PhArea_t a{}, i{};
        PtWidgetArea(scale, &a);
        PtWidgetArea(image, &i);
        EXPECT_TRUE(a.pos.x + a.size.w <= i.pos.x || i.pos.x + i.size.w <= a.pos.x + 1)
            << c.config << ": " << PtWidgetName(scale) << " on " << PtWidgetName(image);
      }
    PtDestroyWidget(ptPaneModeM);
    initWidgetPointerModeM();
  }
}

// In every configuration the pane, in the trend zone's place, lies clear
// of every other widget of the window (the button rows below it above all),
// and everything it holds lies within it, where the pointer reaches it.
TEST_F(ModeMPane, EveryPartOfThePaneIsClearOfTheWindowsOtherWidgets) {
  struct Case {
    int config, bilateral, multigate;
  } cases[] = {{2, 0, 1}, {1, 0, 1}, {4, 0, 0}, {5, 1, 1}, {3, 1, 0}};
  auto rectOf = [](PtWidget_t* w) {
    PhDim_t d;
    PtWidgetDim(w, &d);
    const PhPoint_t at = absoluteOf(w);
    return PhRect_t{at, {short(at.x + d.w - 1), short(at.y + d.h - 1)}};
  };
  auto overlap = [](const PhRect_t& a, const PhRect_t& b) {
    return a.ul.x <= b.lr.x && b.ul.x <= a.lr.x && a.ul.y <= b.lr.y && b.ul.y <= a.lr.y;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    num_config = c.config;
    mode_bilateral = c.bilateral;
    mode_multiporte = c.multigate;
    setModuleTrendModeM(1);
    ASSERT_NE(ptPaneModeM, nullptr);
    const PhRect_t pane = rectOf(ptPaneModeM);
    for (PtWidget_t* w = PtWidgetChildFront(window); w; w = PtWidgetBrotherBehind(w)) {
      if (w == ptPaneModeM || !PtWidgetIsRealized(w)) continue;
      EXPECT_FALSE(overlap(rectOf(w), pane)) << PtWidgetName(w) << " lies over the pane";
    }
    // Its parts, down to the depth labels, sliders and rectangles of each scale.
    std::vector<PtWidget_t*> parts{ptPaneModeM};
    for (size_t k = 0; k < parts.size(); ++k)
      for (PtWidget_t* w = PtWidgetChildFront(parts[k]); w; w = PtWidgetBrotherBehind(w)) parts.push_back(w);
    EXPECT_GT(parts.size(), 20u);
    for (PtWidget_t* w : parts) {
      const PhRect_t r = rectOf(w);
      EXPECT_TRUE(r.ul.y >= pane.ul.y && r.lr.y <= pane.lr.y && r.ul.x >= pane.ul.x && r.lr.x <= pane.lr.x)
          << PtWidgetName(w) << " rows " << r.ul.y << " to " << r.lr.y << " outside the pane's " << pane.ul.y
          << " to " << pane.lr.y;
    }
    showModuleTrendModeM(0);
    CurrentParamSpectre.modeM = 0;
  }
}

TEST_F(ModeMPane, SwitchOnAndOff) {
  EXPECT_EQ(textOf("PtButtonModeM"), "Mode M");  // the name it takes back when switched off
  pCurrentDopp[0]->depthGated = 0;
  setModuleTrendModeM(1);  // not depth-gated: nothing
  EXPECT_EQ(ptPaneModeM, nullptr);
  EXPECT_EQ(CurrentParamSpectre.modeM, 0);
  pCurrentDopp[0]->depthGated = 1;
  on_setModuleModeM(nullptr, nullptr, nullptr);
  ASSERT_NE(ptPaneModeM, nullptr);
  EXPECT_EQ(CurrentParamSpectre.modeM, 1);
  EXPECT_EQ(textOf("PtButtonModeM"), "Trend");
  EXPECT_EQ(posOf(ApWidget("PtPaneTrend")).x, 1500);
  // The marks follow the gates: 2 MHz from 18 to 82 over the scale's rows.
  EXPECT_EQ(thumbPixel(ptSliderDepthM[0]), (34 - 18) * kModeMScaleRows / 64 + getDeltaEmission(1, 2) / 2);
  EXPECT_EQ(textOf("PtLabelDepth0ModeM").empty(), false);
  on_setModuleModeM(nullptr, nullptr, nullptr);
  EXPECT_EQ(ptPaneModeM, nullptr);
  EXPECT_EQ(ptSliderDepthM[0], nullptr);
  EXPECT_EQ(ptRawModeM[0], nullptr);
  EXPECT_EQ(CurrentParamSpectre.modeM, 0);
  EXPECT_EQ(textOf("PtButtonModeM"), "Mode M");
  EXPECT_EQ(posOf(ApWidget("PtPaneTrend")).x, 0);
}

TEST_F(ModeMPane, ScaleLabelsInMillimetres) {
  setModuleTrendModeM(1);
  ASSERT_NE(ptPaneModeM, nullptr);
  showScaleDepthModeM(0);
  char want[32];
  std::snprintf(want, sizeof want, "%1.0f mm", 18 * getCoefPtMM(2));
  EXPECT_EQ(textOf("PtLabelDepth0ModeM"), want);
  for (DoppGate* d : {pCurrentDopp[0], pCurrentDopp[1]}) d->freqCode = 16;
  showScaleDepthModeM(0);
  std::snprintf(want, sizeof want, "%1.1f mm", 10 * getCoefPtMM(16));
  EXPECT_EQ(textOf("PtLabelDepth0ModeM"), want);
  EXPECT_NE(textOf("PtLabelDepth0ModeM").find('.'), std::string::npos);
}

TEST_F(ModeMPane, ClickInTheImageMovesTheActiveGate) {
  setModuleTrendModeM(1);
  ASSERT_NE(ptRawModeM[0], nullptr);
  PhEvent_t ev{};
  ev.type = Ph_EV_BUT_PRESS;
  auto* ptr = static_cast<PhPointerEvent_t*>(PhGetData(&ev));
  ptr->buttons = Ph_BUTTON_SELECT;
  PtCallbackInfo_t info{Pt_CB_RAW, 0, &ev, nullptr};
  const int before = pCurrentDopp[0]->depth;
  ptr->pos = {200, 432 + 15 + 300};  // below the image
  on_pointing(ptRawModeM[0], nullptr, &info);
  EXPECT_EQ(pCurrentDopp[0]->depth, before);  // nothing while the board is not acquiring
  fftStarted = 1;
  on_pointing(ptRawModeM[0], nullptr, &info);
  const int deep = pCurrentDopp[0]->depth;
  EXPECT_GT(deep, before);
  ptr->pos = {200, 432};  // above it: position 0, the shallowest the pair allows
  on_pointing(ptRawModeM[0], nullptr, &info);
  EXPECT_LT(pCurrentDopp[0]->depth, before);
  // The menu button only redraws.
  const int now = pCurrentDopp[0]->depth;
  ptr->buttons = Ph_BUTTON_MENU;
  ptr->pos = {200, 432 + 15 + 200};
  on_pointing(ptRawModeM[0], nullptr, &info);
  EXPECT_EQ(pCurrentDopp[0]->depth, now);
}

TEST_F(ModeMPane, DropIsClampedToTheStrip) {
  setModuleTrendModeM(1);
  ASSERT_NE(ptRectDepthM[0], nullptr);
  fftStarted = 1;
  PtCallbackInfo_t press{Pt_CB_RAW, 0, nullptr, nullptr};
  on_dragRectDepthModeM(ptRectDepthM[0], nullptr, &press);
  PhEvent_t ev{};
  ev.type = Ph_EV_DRAG;
  ev.subtype = Ph_EV_DRAG_COMPLETE;
  auto* drop = static_cast<PhDragEvent_t*>(PhGetData(&ev));
  drop->rect = {{900, 2000}, {920, 2020}};  // far below the strip: position 255
  PtCallbackInfo_t info{Pt_CB_RAW, Ph_EV_DRAG_COMPLETE, &ev, nullptr};
  on_endDraggingRectDepthModeM(nullptr, nullptr, &info);
  // The drops above came straight to the callback: the button is let go
  // too, so that the drag each press started ends as it would on screen.
  auto letGo = [] { return td::click("PtLabelMsgFilterValue"); };
  ASSERT_TRUE(letGo());
  const int dropped = pCurrentDopp[0]->depth;
  adjustDepth(255, 0);
  EXPECT_EQ(pCurrentDopp[0]->depth, dropped);
  on_dragRectDepthModeM(ptRectDepthM[0], nullptr, &press);
  drop->rect = {{900, -500}, {920, -480}};  // far above: position 0
  on_endDraggingRectDepthModeM(nullptr, nullptr, &info);
  ASSERT_TRUE(letGo());
  const int top = pCurrentDopp[0]->depth;
  adjustDepth(0, 0);
  EXPECT_EQ(pCurrentDopp[0]->depth, top);
  EXPECT_LT(top, dropped);
}

TEST_F(ModeMPane, FrozenPageAndLiveColumnsOfTheImage) {
  layoutColumnRings();
  createBuffImageDrawModeM(800);
  setParamAffineModeM(6, 20);
  std::memset(buff_h_smooth, 0, sizeof buff_h_smooth);
  speedDopp = 1;
  setModuleTrendModeM(1);
  ASSERT_NE(ptRawModeM[0], nullptr);
  for (int c = 0; c < kRingLength; ++c) {
    ColonneModeM& m = *bufferOrderModeM[c];
    std::memset(m.data, 50, 32);
    m.paramModeM[0] = 1;
    m.paramModeM[1] = 30;
  }
  display::RecordingSink sink;
  {
    display::ScopedDrawSink scoped(sink);
    num_col_aff = 0;
    rawDrawModeM(ptRawModeM[0], nullptr);
  }
  auto images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x2, 800);
  EXPECT_EQ(images[0].y2, kModeMScaleRows);
  // The image's 256 rows on the scale's: the window's first row, (30 - 18)
  // x 4 of 256 (2 MHz probe: shallowest step 18), is the first shown row at
  // or below it.
  const int o = ((30 - 18) * 4 * kModeMScaleRows + 255) / 256;
  EXPECT_EQ(images[0].pixels[(o - 1) * 800], 0);
  EXPECT_GT(images[0].pixels[o * 800], 127);
  // Live: one 2-pixel column a step at the M-mode sweep.
  sink.clear();
  fftStarted = 1;
  pos_col_aff_modeM = 10;
  damage_modeM_ok[0] = 0;
  {
    display::ScopedDrawSink scoped(sink);
    num_col_aff_acq = 5;
    rawDrawModeM(ptRawModeM[0], nullptr);
  }
  EXPECT_EQ(damage_modeM_ok[0], 1);
  EXPECT_EQ(pos_col_aff_modeM, 11);
  images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x2, 2);
  EXPECT_EQ(images[0].y2, 512 * kModeMScaleRows / 256);
  destroyBuffImageDrawModeM();
}

TEST_F(ModeMPane, ReplayedColumnsBringBackTheirMModeSettings) {
  layoutColumnRings();
  setModuleTrendModeM(1);
  ASSERT_NE(ptRectDepthM[0], nullptr);
  const uint8_t stored[7] = {1, 29, 9, 37, 43, 8, 3};  // M-mode on, depth, gain, depths, window, power
  std::memcpy(bufferOrderModeM[500]->paramModeM, stored, 7);
  flag_event = 0;
  adjustParamModeM(500);
  EXPECT_EQ(CurrentParamSpectre.modeMValue[0], 29);
  EXPECT_EQ(CurrentParamSpectre.modeMGain[0], 9);
  EXPECT_EQ(pCurrentDopp[0]->depth, 37);
  EXPECT_EQ(pCurrentDopp[1]->depth, 43);
  EXPECT_EQ(pCurrentDopp[0]->gate, 8);
  // The rectangle follows: 8 steps of window over the scale's 64 steps.
  PhArea_t area;
  PtWidgetArea(ptRectDepthM[0], &area);
  EXPECT_EQ(area.size.h, 8 * kModeMScaleRows / 64);
  // An imported ambulatory recording keeps the settings in force.
  CurrentPatient.typeExam = 20;
  const uint8_t other[7] = {1, 31, 4, 50, 56, 6, 2};
  std::memcpy(bufferOrderModeM[501]->paramModeM, other, 7);
  adjustParamModeM(501);
  EXPECT_EQ(pCurrentDopp[0]->depth, 37);
  CurrentPatient.typeExam = 0;
}

TEST_F(ModeMPane, SliderOfAGateNotActiveChangesNothing) {
  setModuleTrendModeM(1);
  ASSERT_NE(ptSliderDepthM[1], nullptr);
  fftStarted = 1;
  const int d0 = pCurrentDopp[0]->depth, d1 = pCurrentDopp[1]->depth;
  PtSliderCallback_t cb{Pt_SLIDER_RELEASED, 10};
  PtCallbackInfo_t info{Pt_CB_SLIDER_MOVED, Pt_SLIDER_RELEASED, nullptr, &cb};
  on_moveSliderDepthModeM(ptSliderDepthM[1], nullptr, &info);
  EXPECT_EQ(pCurrentDopp[0]->depth, d0);
  EXPECT_EQ(pCurrentDopp[1]->depth, d1);
  on_moveSliderDepthModeM(ptSliderDepthM[0], nullptr, &info);
  EXPECT_GT(pCurrentDopp[0]->depth, d0);  // 10 stands near the slider's foot: deeper
}

// The slider as a person drags it: the thumb taken down moves the gate
// deeper and its rectangle down, and the thumb stands level with the
// rectangle's middle, where the gate is on the depth scale.
TEST_F(ModeMPane, SliderDraggedDownMovesTheGateDeeperWithTheThumbAtTheGate) {
  setModuleTrendModeM(1);
  ASSERT_NE(ptSliderDepthM[0], nullptr);
  fftStarted = 1;
  affParamModeM(1);  // live: the slider takes the pointer
  const int before = pCurrentDopp[0]->depth;
  const int rectBefore = rectMiddle(ptRectDepthM[0]);
  EXPECT_NEAR(thumbMiddle(ptSliderDepthM[0]), rectBefore, 3);
  // Pressed on the middle of its track and dragged 60 pixels down: as deep
  // as the M-mode window lets the gate go.
  ASSERT_TRUE(td::drag("PtSliderDepthModeM", 0, 60));
  EXPECT_GT(pCurrentDopp[0]->depth, before + 3);
  EXPECT_GT(rectMiddle(ptRectDepthM[0]), rectBefore + 12);
  EXPECT_NEAR(thumbMiddle(ptSliderDepthM[0]), rectMiddle(ptRectDepthM[0]), 3);
  // Dragged up from the middle: above where the gate started.
  ASSERT_TRUE(td::drag("PtSliderDepthModeM", 0, -100));
  EXPECT_LT(pCurrentDopp[0]->depth, before);
  EXPECT_NEAR(thumbMiddle(ptSliderDepthM[0]), rectMiddle(ptRectDepthM[0]), 3);
}

// The dialog opens from a press on the first label of the depth scale.
TEST_F(ModeMPane, DialogOkAppliesAndCancelKeeps) {
  setModuleTrendModeM(1);
  ASSERT_TRUE(td::click("PtLabelDepth0ModeM"));
  ASSERT_NE(ApWidget("dialogParamModeM"), nullptr);
  EXPECT_EQ(flag_window, 1);
  EXPECT_TRUE(PtWindowIsBlocked(window));
  PtSetResource(ApWidget("PtGaugeGainModeM"), Pt_ARG_GAUGE_VALUE, 10, 0);
  PtSetResource(ApWidget("PtNumericIntegerNoiseThresholdModeM"), Pt_ARG_NUMERIC_VALUE, 40, 0);
  PtSetResource(ApWidget("PtToggleButtonZoomModeMYes"), Pt_ARG_FLAGS, Pt_SET, Pt_SET);
  ASSERT_TRUE(td::click("PtButtonCancelDepthModeM"));
  EXPECT_EQ(flag_window, 0);
  EXPECT_FALSE(PtWindowIsBlocked(window));
  EXPECT_EQ(CurrentParamSpectre.modeMGain[0], 6);
  EXPECT_EQ(CurrentParamSpectre.modeMThreshold, 20);
  EXPECT_EQ(flag_visu_modeM, 0);
  EXPECT_EQ(textOf("PtLabelSeuilAffineModeMMax"), "107");
  ASSERT_TRUE(td::click("PtLabelDepth0ModeM"));
  PtSetResource(ApWidget("PtGaugeGainModeM"), Pt_ARG_GAUGE_VALUE, 10, 0);
  PtSetResource(ApWidget("PtNumericIntegerNoiseThresholdModeM"), Pt_ARG_NUMERIC_VALUE, 40, 0);
  PtSetResource(ApWidget("PtToggleButtonZoomModeMYes"), Pt_ARG_FLAGS, Pt_SET, Pt_SET);
  ASSERT_TRUE(td::click("PtButtonOkDepthModeM"));
  EXPECT_EQ(CurrentParamSpectre.modeMGain[0], 10);
  EXPECT_EQ(CurrentParamSpectre.modeMThreshold, 40);
  EXPECT_EQ(flag_visu_modeM, 1);
  EXPECT_EQ(textOf("PtLabelSeuilAffineModeMMax"), std::to_string(getSeuilAffineModeMMax(10)));
  EXPECT_EQ(ApWidget("dialogParamModeM"), nullptr);
}

TEST_F(ModeMPane, SpeedLimitsInVelocityOrFrequency) {
  setModuleTrendModeM(1);
  DoppGate* d = pCurrentDopp[0];
  d->scaleUnit = 1;
  affSpeedLimitations(d);
  EXPECT_EQ(textOf("PtLabelMsgSpeedLimitations").rfind("Frequency limitations : (", 0), 0u);
  EXPECT_NE(textOf("PtLabelMsgSpeedLimitations").find(" kHz)"), std::string::npos);
  d->scaleUnit = 2;
  affSpeedLimitations(d);
  EXPECT_EQ(textOf("PtLabelMsgSpeedLimitations").rfind("Speed limitations : (", 0), 0u);
  EXPECT_NE(textOf("PtLabelMsgSpeedLimitations").find(" cm/s)"), std::string::npos);
}

}  // namespace
