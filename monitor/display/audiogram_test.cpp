// The raw-audio view: rounding and admissible windows, the reduction to the
// display, the labels, and the view on a monitoring window over the sound
// rings (window bar, zooms, switching, event windows).
#include "monitor/display/audiogram.h"
#include "monitor/state/replay_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/display/recording_sink.h"
#include "common/records/gate_records.h"
#include "monitor/display/audiogram_math.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/event_list.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/saved_globals.h"
#include "platform/gui/pt_trend.h"

namespace {

TEST(AudiogramMath, RoundedCountsAndAdmissibleWindows) {
  // The pairs sit on both sides of the step edges, so an edge moved by one shows up: 24 still
  // rounds to 20, 25 is kept as 25, and 9 and 125 lie just outside the accepted range.
  struct { int c, s; } rounding[] = {{0, 0}, {9, 0}, {10, 20}, {24, 20}, {25, 25}, {34, 30}, {35, 40},
                                     {54, 50}, {64, 60}, {65, 80}, {84, 80}, {85, 100}, {124, 100}, {125, 0}};
  for (auto r : rounding) EXPECT_EQ(roundedSampleCount(r.c), r.s) << r.c;
  // 20 a column: coefH 30 stays (600 values), coefH 7 gives 6 (120 values).
  EXPECT_EQ(admissibleDown(30, 2, 20), 30);
  EXPECT_EQ(admissibleDown(7, 2, 20), 6);
  // 80 a column: no product divides 600; the multiples of 600 are 15, 30, 45 ...
  EXPECT_EQ(admissibleDown(14, 2, 80), 0);
  // 15 x 80 = 1200 is the first product that is a multiple of 600.
  EXPECT_EQ(admissibleUp(2, 200, 80), 15);
  EXPECT_EQ(admissibleDown(14, 2, 80), 0);  // from 15 "Zoom +" finds nothing
  // The search starts one above the current 15, otherwise it would return 15 again; 30 x 80 = 2400
  // is four times 600.
  EXPECT_EQ(admissibleUp(16, 200, 80), 30);
}

TEST(AudiogramMath, ReductionToTheDisplay) {
  std::vector<int16_t> v(1800);
  // Each value equals its index, so an output point tells which inputs it came from.
  for (int i = 0; i < 1800; ++i) v[i] = int16_t(i);
  int16_t out[kAudioPoints];
  EXPECT_EQ(reduceToDisplay(v.data(), 1200, out), 600);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 2);  // every other value
  EXPECT_EQ(out[599], 1198);
  EXPECT_EQ(reduceToDisplay(v.data(), 1800, out), 600);
  EXPECT_EQ(out[0], 0);  // mean of 0 and 1
  // The third value of the group, 5, is skipped, and the mean 3.5 is cut to 3 by the integer
  // division.
  EXPECT_EQ(out[1], 3);  // mean of 3 and 4
  // out still holds the 600 points of the call before, so the zero at index 120 proves that it was
  // cleared first.
  EXPECT_EQ(reduceToDisplay(v.data(), 120, out), 120);
  EXPECT_EQ(out[119], 119);
  EXPECT_EQ(out[120], 0);
}

TEST(AudiogramMath, TimeLabels) {
  // One row for each form of the label: with hours, with minutes, seconds with tenths, whole
  // seconds, and a negative time. 3723456 is 3600000 + 2 x 60000 + 3 x 1000 + 456.
  struct { long ms; const char* text; } times[] = {
      {3723456, "01:02:03.456"}, {83456, "01:23.456"}, {2500, "2.5"}, {2000, "2s"}, {-5, "0s"}};
  for (auto t : times) EXPECT_EQ(audioTimeText(t.ms), t.text) << t.ms;
  EXPECT_EQ(audioDeltaText(200), "\u2206 = 1.0s");
  EXPECT_EQ(audioDeltaText(30), "\u2206 = 150ms");
}

// An empty set-up function for the window link; the fixture prepares the globals itself.
int noSetup(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; }

// Opens the monitoring window with four gates of its own, all of probe type 0, and gate 0 active.
// The gate table then points into the fixture, so the saved globals must go back before the
// fixture is destroyed.
class AudiogramView : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor_test::initHeadlessGui();
    // A static initialiser runs once per process, so the resource files are loaded by the first
    // test and not again by the later ones.
    static const bool loaded = [] {
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/audiogram.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/modem.json");
      return true;
    }();
    (void)loaded;
    window = ApLinkWindow(nullptr, "monitoring", noSetup);
    ASSERT_NE(window, nullptr);
    layoutColumnRings();
    // Must come before the loop, which overwrites the gate pointers.
    saved.keep(pCurrentDopp, flag_audiogramme);
    for (int g = 0; g < 4; ++g) {
      own[g] = DoppGate{};
      own[g].probeType = 0;
      pCurrentDopp[g] = &own[g];
    }
    saved.set(num_spectre_actif, 0);
    saved.set(fftStarted, 0);
    saved.set(fftTimerStarted, 0);
    saved.set(flag_event, 0);
    saved.set(speedDopp, 1);
    saved.set(raw_w, 800);
    saved.set(mode_widget, 1);
    saved.set(coefH, 30);
    saved.set(coefV, 1);
    saved.set(flag_curve_audio_Re, 1);
    saved.set(flag_curve_audio_Im, 1);
    saved.set(num_col_aff, 1000);
    saved.set(val_time_current, 0);
  }
  // The run flags are cleared first because a test may leave them set. The view is switched off
  // while its window still exists, and the globals come back last, once the calls above no longer
  // need the test's values.
  void TearDown() override {
    fftStarted = 0;
    fftTimerStarted = 0;
    flag_event = 0;
    setModuleAudiogrammeOFF();
    PtDestroyWidget(window);
    PtFlush();
    saved.restore();
  }
  // Every column of the unit's ring (or event window) holds `count` pairs:
  // real part k + 1 + i, imaginary part -(i + 1).
  void fill(ColonneSoundTrack* const* table, int length, int count) {
    // Each column gets the same ramp, 1 to 128 and -1 to -128, stored as unsigned words. All 128
    // pairs are written whatever the count, so a test can choose a count such as 125 without
    // leaving stale samples behind it.
    for (int c = 0; c < length; ++c) {
      table[c]->count = count;
      for (int i = 0; i < 128; ++i) {
        table[c]->samples[2 * i] = uint16_t(int16_t(i + 1));
        table[c]->samples[2 * i + 1] = uint16_t(int16_t(-(i + 1)));
      }
    }
  }
  int points(const char* trend) { return PtTrendCount(ApWidget(trend)); }
  std::string text(const char* name) {
    // A std::string may not be built from a null pointer, so a missing text reads as empty.
    const char* t = PtGetString(ApWidget(name), Pt_ARG_TEXT_STRING);
    return t ? t : "";
  }
  PtWidget_t* window = nullptr;
  DoppGate own[4];
  monitor_test::SavedGlobals saved;
};

TEST_F(AudiogramView, RedrawFillsBothCurvesAndTheLabels) {
  fill(bufferOrderSoundTrack, kRingLength, 20);
  setModuleAudiogrammeON();
  ASSERT_NE(ptPaneAudiogramme, nullptr);
  EXPECT_EQ(flag_audiogramme, 1);
  EXPECT_EQ(points("PtTrendAudiogrammeRe"), 600);
  EXPECT_EQ(points("PtTrendAudiogrammeIm"), 600);
  EXPECT_EQ(text("PtLabelDeltaTimeAudio"), "\u2206 = 150ms");
  // The page is 800 columns wide, its middle is column 400, and 400 x 5 ms = 2000 ms.
  EXPECT_EQ(text("PtLabelTimeAudio"), "2s");  // column 400 of the page
  // 7 x 20 = 140 does not suit the display, so the redraw uses 6 columns but leaves the chosen
  // coefH as it was.
  coefH = 7;
  redrawTrendAudio(num_col_aff);
  EXPECT_EQ(coefH, 7);
  EXPECT_EQ(points("PtTrendAudiogrammeRe"), 120);  // 6 columns of 20
  // 120 points with a step of 5 still span the full 600.
  EXPECT_EQ(PtGetLong(ApWidget("PtTrendAudiogrammeRe"), Pt_ARG_TREND_INC), 5);
  // A hidden curve stays cleared.
  flag_curve_audio_Im = 0;
  redrawTrendAudio(num_col_aff);
  EXPECT_EQ(points("PtTrendAudiogrammeIm"), 0);
  // Counts outside 10 .. 124 leave both curves cleared.
  fill(bufferOrderSoundTrack, kRingLength, 125);
  redrawTrendAudio(num_col_aff);
  EXPECT_EQ(points("PtTrendAudiogrammeRe"), 0);
}

TEST_F(AudiogramView, ZoomsAndTheirLimits) {
  fill(bufferOrderSoundTrack, kRingLength, 80);
  // 2 x 80 = 160 is not admissible, so switching on has to move coefH itself, unlike the redraw
  // with 7 columns above.
  coefH = 2;
  setModuleAudiogrammeON();
  EXPECT_EQ(coefH, 15);  // the first admissible count up from 2
  // Plus shows fewer columns, so it searches downwards from 14; finding none, it must keep 15 and
  // not take the 0 of the failed search.
  on_zoomAudioH(ApWidget("PtButtonZoomHPlus"), nullptr, nullptr);
  EXPECT_EQ(coefH, 15);  // nothing below
  on_zoomAudioH(ApWidget("PtButtonZoomHMoins"), nullptr, nullptr);
  EXPECT_EQ(coefH, 30);
  coefV = 19;
  on_zoomAudioV(ApWidget("PtButtonZoomVPlus"), nullptr, nullptr);
  // The first press reaches 20; the second checks that the gain stays there.
  on_zoomAudioV(ApWidget("PtButtonZoomVPlus"), nullptr, nullptr);
  EXPECT_EQ(coefV, 20);
  EXPECT_TRUE(PtWidgetFlags(ApWidget("PtButtonZoomVPlus")) & Pt_GHOST);
  on_zoomAudioV(ApWidget("PtButtonZoomVMoins"), nullptr, nullptr);
  EXPECT_EQ(coefV, 19);
  EXPECT_FALSE(PtWidgetFlags(ApWidget("PtButtonZoomVPlus")) & Pt_GHOST);
}

TEST_F(AudiogramView, SwitchingRefusedWhileAcquiringOrReplaying) {
  fill(bufferOrderSoundTrack, kRingLength, 20);
  fftStarted = 1;
  EXPECT_EQ(on_activateAudiogramme(nullptr, nullptr, nullptr), Pt_END);
  EXPECT_EQ(ptPaneAudiogramme, nullptr);
  fftStarted = 0;
  fftTimerStarted = 1;
  // Called directly here, without the button's callback, to show that the function refuses by
  // itself while fftTimerStarted is set.
  setModuleAudiogrammeON();
  EXPECT_EQ(ptPaneAudiogramme, nullptr);
  fftTimerStarted = 0;
  EXPECT_EQ(on_activateAudiogramme(nullptr, nullptr, nullptr), Pt_CONTINUE);
  EXPECT_NE(ptPaneAudiogramme, nullptr);
  PhPoint_t trend{};
  PtWidgetPos(ApWidget("PtPaneTrend"), &trend);
  // The trend pane is moved aside and not destroyed, so switching back only has to return it to x
  // = 0.
  EXPECT_EQ(trend.x, 1500);  // out of view
  on_activateAudiogramme(nullptr, nullptr, nullptr);
  EXPECT_EQ(ptPaneAudiogramme, nullptr);
  PtWidgetPos(ApWidget("PtPaneTrend"), &trend);
  EXPECT_EQ(trend.x, 0);
  EXPECT_EQ(flag_audiogramme, 0);
}

TEST_F(AudiogramView, EventWindowEndsAtItsLastColumn) {
  flag_event = 1;
  fill(pTab_event_sound_track, kEventWindowLength, 20);
  raw_w = 800;
  coefH = 30;
  setModuleAudiogrammeON();
  EXPECT_EQ(points("PtTrendAudiogrammeRe"), 600);  // columns 385 .. 414 of the event
  // A page wider than the event: the window would pass column 1599.
  raw_w = 3400;
  // The middle of the page is column 1700, so 30 columns would run from 1685 to 1714.
  redrawTrendAudio(0);
  EXPECT_EQ(points("PtTrendAudiogrammeRe"), 0);
  // A window before column 0 is refused too.
  flag_event = 0;
  fill(bufferOrderSoundTrack, kRingLength, 20);
  // With a page of width 0 the middle is column 0, and half of the 30 columns would lie before it.
  raw_w = 0;
  redrawTrendAudio(0);
  EXPECT_EQ(points("PtTrendAudiogrammeRe"), 0);
}

TEST_F(AudiogramView, WindowBarOnTheSpectrumImage) {
  display::RecordingSink sink;
  display::ScopedDrawSink scoped(sink);
  traceMarkerAudiogramme({10, 20});
  EXPECT_TRUE(sink.lines().empty());  // only while the view is on
  flag_audiogramme = 1;
  coefH = 30;
  speedDopp = 2;
  raw_w = 800;
  mode_widget = 1;
  traceMarkerAudiogramme({10, 20});
  mode_widget = 2;
  traceMarkerAudiogramme({10, 20});
  // The flag was set by hand without opening the pane, so it is cleared before TearDown switches
  // the view off.
  flag_audiogramme = 0;
  const auto lines = sink.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].colour, 0x00FFFFu);
  EXPECT_EQ(lines[0].width, 4);
  // The bar is centred on 10 + 800 / 2; its half width of 7 agrees with 30 / 2 / 2 in whole
  // numbers.
  EXPECT_EQ(lines[0].x1, 10 + 400 - 7);
  EXPECT_EQ(lines[0].x2, 10 + 400 + 7);
  EXPECT_EQ(lines[0].y1, 20 + 256 - 4);
  EXPECT_EQ(lines[1].y1, 20 + 128 - 4);
}

}  // namespace
