/*
 * Shows a short stretch of the stored sound track as two curves, with zoom buttons, and marks that
 * stretch on the spectra. The pane is created when the audiogram is switched on and destroyed when
 * it is switched off, while the zoom and curve choices live in globals and survive. Almost every
 * action ends in redrawTrendAudio, which picks the source, fits the number of columns to the
 * samples per column, gathers the samples and draws them. The overlay marker is computed from the
 * same coefH, so changing the horizontal zoom also damages the spectra.
 */
#include "monitor/display/audiogram.h"
#include "monitor/state/replay_state.h"

#include <algorithm>
#include <cstdio>

#include "common/dialogs/widget_text.h"
#include "common/records/gate_records.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/display/active_gate.h"
#include "monitor/display/audiogram_math.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/modem_controls.h"
#include "monitor/state/pane_layout.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/state/event_list.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"

int flag_audiogramme = 0;
// Number of sound columns asked for in the window. A smaller value means a closer zoom, so the
// plus button lowers it.
int coefH = 30;
// Factor applied to each sample before drawing, kept from 1 to 20 by the vertical zoom.
int coefV = 1;
int flag_curve_audio_Re = 1;
int flag_curve_audio_Im = 1;
// Holds one window's samples before they are reduced for display. The filling loop has no bound of
// its own, so the column limits and the samples per column must keep their product within 51200.
int16_t trend_value_audio_Re[51200];
int16_t trend_value_audio_Im[51200];
PtWidget_t* ptPaneAudiogramme = nullptr;

namespace {

constexpr uint32_t kBarColour = 0x00FFFF;
// The trend pane's place while the audiogram is off; the real position replaces this default when
// the pane is moved aside.
PhPoint_t trend_home{0, 432};
constexpr PhPoint_t kTrendParked{1500, 432};

struct Source {
  ColonneSoundTrack* const* table;
  int length;
};

// The active gate's unit: its event sound track when an event is shown, else its ordered ring.
Source soundSource() {
  // Each table holds the two units end to end, so unit 1 starts at entry 12000 of the ring or 1600
  // of the event track. The clamp keeps any other unit number inside the table.
  const int unit = std::clamp(getCurrentKavirex(num_spectre_actif), 0, 1);
  if (flag_event == 1) return {pTab_event_sound_track + unit * kEventWindowLength, kEventWindowLength};
  return {bufferOrderSoundTrack + unit * kRingLength, kRingLength};
}

int countAt(const Source& src, int c) {
  // A column outside the source or not filled counts as zero samples, which redrawTrendAudio takes
  // as nothing to draw.
  if (c < 0 || c >= src.length || src.table[c] == nullptr) return 0;
  return src.table[c]->count;
}

// The column whose count sets the samples per column of the window.
int referenceColumn(int first) { return flag_event == 1 ? 0 : first; }

// Gives null while the pane is closed, so the helpers that test their widget can be called at any
// time.
PtWidget_t* W(const char* name) { return ptPaneAudiogramme ? ApWidget(name) : nullptr; }

void setEnabled(PtWidget_t* w, bool on) {
  if (w) PtSetResource(w, Pt_ARG_FLAGS, on ? 0L : Pt_BLOCKED | Pt_GHOST, Pt_BLOCKED | Pt_GHOST);
}

void clearCurves() {
  for (const char* name : {"PtTrendAudiogrammeRe", "PtTrendAudiogrammeIm"})
    if (PtWidget_t* t = W(name)) PtTrendClear(t);
}

void showCurve(const char* name, const int16_t* points, int N) {
  PtWidget_t* t = W(name);
  if (t == nullptr) return;
  const int count = N < kAudioPoints ? N : kAudioPoints;
  // A window with fewer samples than kAudioPoints is stretched: with half as many, each point
  // advances by 2. N must not be 0; redrawTrendAudio returns before this when there are no
  // samples.
  PtSetResource(t, Pt_ARG_TREND_INC, long(N < kAudioPoints ? kAudioPoints / N : 1), 0);
  PtSetResource(t, Pt_ARG_TREND_COUNT, long(count), 0);
  PtTrendClear(t);
  PtTrendAppend(t, points, count);
}

int16_t scaled(uint16_t raw) {
  // The stored word is read as signed and multiplied in a wider type, then held to 16 bits so that
  // loud sound flattens instead of wrapping: 0xF000 is -4096, times 20 is -81920, drawn as -32768.
  const long v = long(int16_t(raw)) * coefV;
  return int16_t(std::clamp(v, -32768L, 32767L));
}

void damageSpectra() {
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0) damageSpectreWidget(g);
}

bool stoppedOrSay() { return fftStarted != 1 && fftTimerStarted != 1; }

void initParamAudiogramme() {
  auto setToggle = [](PtWidget_t* w, int on) {
    if (w) PtSetResource(w, Pt_ARG_FLAGS, on ? Pt_SET : 0L, Pt_SET);
  };
  // The widgets are new each time the pane opens, so their state is set again from the globals
  // that outlived the last one.
  setToggle(W("PtToggleButtonAudioRe"), flag_curve_audio_Re);
  setToggle(W("PtToggleButtonAudioIm"), flag_curve_audio_Im);
  setEnabled(W("PtButtonZoomVPlus"), coefV != 20);
  setEnabled(W("PtButtonZoomVMoins"), coefV != 1);
  setEnabled(W("PtButtonZoomHPlus"), coefH != kAudioMinColumns);
  setEnabled(W("PtButtonZoomHMoins"), coefH != kAudioMaxColumns);
}

void showEventCounter() {
  char text[48];
  // The index counts from 0 and the display from 1: index 2 of 5 events reads 3/5, and an empty
  // list reads 0/0.
  std::snprintf(text, sizeof text, "%d/%d", nb_event > 0 ? num_current_event + 1 : 0, nb_event);
  setText(W("PtLabelNbEventAudio"), text);
  if (PtWidget_t* bar = W("PtProgressCurrentEventAudio")) {
    // The maximum is kept at 1 or more, so an empty list does not leave the gauge with an empty
    // range.
    PtSetResource(bar, Pt_ARG_GAUGE_MAXIMUM, long(std::max(nb_event, 1)), 0);
    PtSetResource(bar, Pt_ARG_GAUGE_VALUE, long(nb_event > 0 ? num_current_event + 1 : 0), 0);
  }
}

}  // namespace

int setAudiogrammePres() {
  ApDBase_t* db = ApOpenDBase("DialogAudiogramme");
  if (db == nullptr) {
    std::printf("erreur ApOpenDBase DialogAudiogramme\n");
    return -1;
  }
  PtArg_t noResize;
  PtSetArg(&noResize, Pt_ARG_RESIZE_FLAGS, 0, 0x1000);
  const PhPoint_t at{0, 432};
  ptPaneAudiogramme = ApCreateDBWidget(db, "PtPaneTrendAudiogramme", ApWidget("monitoring"), &at, 1, &noResize);
  if (ptPaneAudiogramme == nullptr) {
    std::printf("erreur ApCreateDBWidget ptPaneAudiogramme\n");
    return ApCloseDBase(db);
  }
  PtRealizeWidget(ptPaneAudiogramme);
  // Set when the loop reaches PtGroupNbEventAudio, which must therefore stay ahead of its two
  // children in the list. If the group cannot be created, both children are reported and skipped
  // too.
  PtWidget_t* group = nullptr;
  for (const char* name : {"PtTrendAudiogrammeRe", "PtTrendAudiogrammeIm", "PtLabelAudiogramme",
                           "PtLabelNameEventAudiogramme", "PtButtonZoomVPlus", "PtButtonZoomVMoins",
                           "PtButtonZoomHPlus", "PtButtonZoomHMoins", "PtToggleButtonAudioRe",
                           "PtToggleButtonAudioIm", "PtLabelTimeAudio", "PtLineTimeAudio", "PtLabelDeltaTimeAudio",
                           "PtGroupNbEventAudio", "PtProgressCurrentEventAudio", "PtLabelNbEventAudio"}) {
    const std::string n = name;
    const bool inGroup = n == "PtProgressCurrentEventAudio" || n == "PtLabelNbEventAudio";
    PtWidget_t* parent = inGroup ? group : ptPaneAudiogramme;
    PtWidget_t* w = parent ? ApCreateDBWidget(db, name, parent, nullptr, 1, &noResize) : nullptr;
    if (w == nullptr) {
      // Adding 2 skips the leading Pt of the name, which the message already prints in lower case.
      std::printf("erreur ApCreateDBWidget pt%s\n", name + 2);
      continue;
    }
    if (n == "PtGroupNbEventAudio") group = w;
    PtRealizeWidget(w);
  }
  return ApCloseDBase(db);
}

void showModuleAudiogramme(int on) {
  setModuleTrendModeM(0);
  PtWidget_t* trend = ApWidget("PtPaneTrend");
  if (on) {
    std::printf("display audiogramme ON\n");
    // The position is read only when the pane is about to be created and before the trend is
    // parked; read again later, it would give the parked place and the trend could not return.
    if (ptPaneAudiogramme == nullptr) {
      setAudiogrammePres();
      if (trend) {
        PtWidgetPos(trend, &trend_home);
        PtSetResource(trend, Pt_ARG_POS, &kTrendParked, 0);
      }
    }
    initParamAudiogramme();
    redrawTrendAudio(num_col_aff);
    if (flag_event == 1 && num_current_event >= 0 && num_current_event < nb_event && tab_event[num_current_event])
      setText(W("PtLabelNameEventAudiogramme"), eventCaption(*tab_event[num_current_event]));
    showEventCounter();
  } else {
    std::printf("display audiogramme OFF\n");
    if (ptPaneAudiogramme) {
      PtDestroyWidget(ptPaneAudiogramme);
      ptPaneAudiogramme = nullptr;
      if (trend) PtSetResource(trend, Pt_ARG_POS, &trend_home, 0);
    }
  }
  // The marker on the spectra appears or goes with the audiogram, so they are repainted either
  // way.
  damageSpectra();
}

void setModuleAudiogrammeON() {
  if (!stoppedOrSay() || flag_audiogramme == 1) return;
  flag_audiogramme = 1;
  showModuleAudiogramme(1);
}

void setModuleAudiogrammeOFF() {
  if (!stoppedOrSay() || flag_audiogramme == 0) return;
  flag_audiogramme = 0;
  showModuleAudiogramme(0);
}

void redrawTrendAudio(int first) {
  const Source src = soundSource();
  if (flag_event == 1) first = 0;
  // Callers need not know whether the audiogram is open: the gate follower and the speed change
  // can call this at any time.
  if (flag_audiogramme != 1) return;
  clearCurves();
  // One column sets the sample count for the whole window, so every column gives the same number
  // of points.
  const int s = roundedSampleCount(countAt(src, referenceColumn(first)));
  if (s == 0) {
    std::printf("NbSample = 0!!!!!!!!!\n");
    return;
  }
  // Looks for a usable column count from coefH down to the minimum, and only if there is none from
  // coefH up to the maximum. A count found downwards serves this drawing alone, while one found
  // upwards becomes the new zoom.
  int n = admissibleDown(coefH, kAudioMinColumns, s);
  if (n == 0) {
    std::printf("nbColAudio < MIN = %d !!!\n", kAudioMinColumns);
    n = admissibleUp(coefH, kAudioMaxColumns, s);
    if (n == 0) {
      std::printf("nbColAudio > MAX = %d !!!\n", kAudioMaxColumns);
      return;
    }
    coefH = n;
  }
  const int page = std::max(int(speedDopp), 1) * raw_w;
  // Centres the n columns on the page. With first at 1000, a page of 800 columns and n at 30, the
  // window starts at 1000 + 400 - 15 = 1385.
  const int start = first + page / 2 - n / 2;
  int j = 0;
  for (int k = 0; k < n; ++k) {
    const int c = start + k;
    // The window must lie inside the source in use: 12000 columns, or an event's 1600.
    if (c < 0 || c >= src.length || src.table[c] == nullptr) {
      std::printf("num col audio out of range!!!\n");
      return;
    }
    const ColonneSoundTrack& col = *src.table[c];
    for (int i = 0; i < s; ++i, ++j) {
      // Samples are stored in pairs, the Re value first, so a column needs at least 2 * s entries.
      trend_value_audio_Re[j] = scaled(col.samples[2 * i]);
      trend_value_audio_Im[j] = scaled(col.samples[2 * i + 1]);
    }
  }
  const int N = j;
  int16_t re[kAudioPoints], im[kAudioPoints];
  reduceToDisplay(trend_value_audio_Re, N, re);
  reduceToDisplay(trend_value_audio_Im, N, im);
  if (flag_curve_audio_Re == 1) showCurve("PtTrendAudiogrammeRe", re, N);
  // A curve that is switched off was already cleared above and simply is not filled again.
  if (flag_curve_audio_Im == 1) showCurve("PtTrendAudiogrammeIm", im, N);
  affTimeAudio(val_time_current + page / 2, n);
}

void affTimeAudio(long column, int n) {
  setText(W("PtLabelTimeAudio"), audioTimeText(column * 5));
  setText(W("PtLabelDeltaTimeAudio"), audioDeltaText(n));
}

void traceMarkerAudiogramme(display::DrawPoint origin) {
  if (flag_audiogramme != 1) return;
  const int H = mode_widget == 1 ? 256 : 128;
  // Half the marker's width: one pixel spans speedDopp columns, so 30 columns at speed 2 give 15 /
  // 2 = 7 pixels on each side of the middle. The floor of 1 avoids a division by zero.
  const int w = (coefH / 2) / std::max(int(speedDopp), 1);
  display::DrawSink& dc = display::drawSink();
  dc.setStrokeColor(kBarColour);
  dc.setStrokeWidth(4);
  dc.drawLine(origin.x + raw_w / 2 - w, origin.y + H - 4, origin.x + raw_w / 2 + w, origin.y + H - 4);
}

int on_activateAudiogramme(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (!stoppedOrSay()) return Pt_END;
  flag_audiogramme = flag_audiogramme == 1 ? 0 : 1;
  showModuleAudiogramme(flag_audiogramme);
  return Pt_CONTINUE;
}

int on_zoomAudioH(PtWidget_t* button, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* plus = W("PtButtonZoomHPlus");
  PtWidget_t* minus = W("PtButtonZoomHMoins");
  // Both buttons are freed first, then the one whose limit is reached is greyed again.
  setEnabled(plus, true);
  setEnabled(minus, true);
  const Source src = soundSource();
  const int s = roundedSampleCount(countAt(src, referenceColumn(num_col_aff)));
  if (button != nullptr && button == plus) {
    // The search starts one below the current value, or it would find that value again. At the
    // minimum it tries 1 alone, and any result under the minimum is put back to it below, greying
    // the button.
    const int found = coefH == kAudioMinColumns ? admissibleDown(1, 1, s) : admissibleDown(coefH - 1, kAudioMinColumns, s);
    if (found != 0) {
      coefH = found;
      std::printf("coefH + = %d\n", coefH);
      if (coefH < kAudioMinColumns) {
        coefH = kAudioMinColumns;
        setEnabled(plus, false);
      }
    }
  } else if (button != nullptr && button == minus) {
    // When no larger count suits the samples per column, coefH is left as it is and the button
    // stays usable.
    const int found = admissibleUp(coefH + 1, kAudioMaxColumns, s);
    if (found != 0) {
      coefH = found;
      std::printf("coefH - = %d\n", coefH);
      if (coefH >= kAudioMaxColumns) {
        coefH = kAudioMaxColumns;
        setEnabled(minus, false);
      }
    }
  }
  redrawTrendAudio(num_col_aff);
  damageSpectra();
  return Pt_CONTINUE;
}

int on_zoomAudioV(PtWidget_t* button, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* plus = W("PtButtonZoomVPlus");
  PtWidget_t* minus = W("PtButtonZoomVMoins");
  setEnabled(plus, true);
  setEnabled(minus, true);
  // The step is taken inside the test and only for the button that was pressed; a press at 20
  // makes 21, which is put back to 20.
  if (button != nullptr && button == plus && ++coefV >= 20) {
    coefV = 20;
    setEnabled(plus, false);
  } else if (button != nullptr && button == minus && --coefV <= 1) {
    coefV = 1;
    setEnabled(minus, false);
  }
  // The marker does not depend on coefV, so the spectra need no repainting here.
  redrawTrendAudio(num_col_aff);
  return Pt_CONTINUE;
}

int on_selectAudioCurve(PtWidget_t* toggle, ApInfo_t*, PtCallbackInfo_t*) {
  const int set = toggle && (PtWidgetFlags(toggle) & Pt_SET) ? 1 : 0;
  if (toggle != nullptr && toggle == W("PtToggleButtonAudioRe")) flag_curve_audio_Re = set;
  if (toggle != nullptr && toggle == W("PtToggleButtonAudioIm")) flag_curve_audio_Im = set;
  // The redraw clears both curves and fills those still selected, so switching one off needs
  // nothing more.
  redrawTrendAudio(num_col_aff);
  return Pt_CONTINUE;
}

int unblockWindow(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  dialogBlock().end();
  if (PtWidget_t* window = ApWidget("monitoring")) PtSetResource(window, Pt_ARG_CURSOR_TYPE, 0xE900L, 0);
  return Pt_CONTINUE;
}

void registerAudiogramCallbacks() {
  ApRegisterCallback("on_activateAudiogramme", on_activateAudiogramme);
  ApRegisterCallback("on_zoomAudioH", on_zoomAudioH);
  ApRegisterCallback("on_zoomAudioV", on_zoomAudioV);
  ApRegisterCallback("on_selectAudioCurve", on_selectAudioCurve);
  ApRegisterCallback("unblockWindow", unblockWindow);
  addPageOverlay(traceMarkerAudiogramme);
  // A newly active gate may belong to the other unit, whose sound lies in another part of the
  // tables, so the curves are drawn again.
  addActiveGateFollower([] { redrawTrendAudio(num_col_aff); });
}
