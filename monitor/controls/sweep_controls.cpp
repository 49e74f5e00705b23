/*
 * Steps the sweep speed, flow sign and baseline from their buttons and brings what is on screen
 * into line. Each change is written to the gate records first, because both the drawing and the
 * reprocessing work from them. What follows depends on fftStarted: while it is 1 the new setting
 * goes to the axis or the board, otherwise the stored columns are processed again and then
 * redrawn. Sign and baseline act on the active gate alone, the speed on all the gates.
 */
#include "monitor/controls/sweep_controls.h"

#include <algorithm>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/display/audiogram.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/modem_controls.h"
#include "monitor/display/page_display.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/rings.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/labels/time_axis.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/state/save_state.h"
#include "platform/gui/photon.h"

namespace {

constexpr int kBaselineStep = 16;
constexpr int kBaselineTop = 112;
constexpr int kSliderTop = 128;

bool inUse(int g) { return g >= 0 && g < 4 && pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }
bool fixedAxisProbe(int type) { return type == 11 || type == 15; }

FrozenSpeedFollower frozenSpeedFollower = nullptr;

}  // namespace

int nextSweepSpeed(int speed) {
  switch (speed) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 8;
    default: return 1;
  }
}

void setFrozenSpeedFollower(FrozenSpeedFollower follower) { frozenSpeedFollower = follower; }

void changeSpeedDopp() {
  if (flag_event == 1) return;
  const int speed = nextSweepSpeed(pCurrentDopp[num_spectre_actif]->speed);
  // Set before the redraw at the end, because redrawTrendAudio centres its window on a page whose
  // length comes from speedDopp.
  speedDopp = speed;
  // The step is taken from the active gate's record and given to every record, in use or not, so
  // no gate keeps a different speed.
  for (DoppGate* d : pCurrentDopp) d->speed = uint8_t(speed);
  if (fftStarted == 1) {
    // The sweep keeps its place; the axis takes the new scale at once.
    affSpeed();
    return;
  }
  if (frozenSpeedFollower) frozenSpeedFollower();
  if (flag_audiogramme == 1) redrawTrendAudio(num_col_aff);
}

int on_changeSpeed(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  changeSpeedDopp();
  return Pt_CONTINUE;
}

void changeSigne() {
  const int g = num_spectre_actif;
  if (!inUse(g) || fixedAxisProbe(pCurrentDopp[g]->probeType)) return;
  pCurrentDopp[g]->signe = pCurrentDopp[g]->signe == 1 ? 0 : 1;
  affSigne(g);
}

BaselineStep baselineStepUp(int baseline, int slider) {
  // From 0, seven presses reach 112 and the eighth goes back to 0; the cursor has then moved 7 *
  // 16 up and 112 down, so a full round leaves it where it began.
  if (baseline > kBaselineTop - 1) return {0, slider - kBaselineTop};
  return {baseline + kBaselineStep, slider + kBaselineStep};
}

int on_changeBaseLine(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  // A click brings several button events; acting on the release alone gives one step per click. A
  // call without an event counts as a click.
  if (ev && ev->type != Ph_EV_BUT_RELEASE) return Pt_CONTINUE;
  const int g = num_spectre_actif;
  if (!inUse(g) || fixedAxisProbe(pCurrentDopp[g]->probeType)) return Pt_CONTINUE;
  activateExamMonitModified();
  DoppGate* d = pCurrentDopp[g];
  const int slider = ptSliderSpeedValue[g] ? int(PtGetLong(ptSliderSpeedValue[g], Pt_ARG_GAUGE_VALUE)) : d->speedSlider;
  const BaselineStep step = baselineStepUp(d->baseline, slider);
  d->baseline = uint8_t(step.baseline);
  // The cursor has its own position, so a step can carry it past either end: 120 + 16 is held at
  // 128, and 10 - 112 at 0.
  if (fftStarted != 1) moveSliderSpeedValue(g, std::clamp(step.slider, 0, kSliderTop));
  affPosAxe(g);
  affResolution(d->resolution);
  affSpeedLimitations(d);
  return Pt_CONSUME;
}

void affPosAxe(int g) {
  if (!inUse(g)) return;
  // Tested first because the two reprocessing functions return at once while fftStarted is 1.
  if (fftStarted == 1) {
    setAxeFFT(g, pCurrentDopp[g]->baseline);
    return;
  }
  if (flag_event == 1 && flag_record_full_spectre == 0) {
    // The event window is cut from the ring: both follow.
    upgradeBufferSpectre(g);
    upgradeBufferSpectreEvent(g);
    affIndicesSpectre(num_col_aff, g);
    damageSpectreWidget(g);
    return;
  }
  if (flag_event == 1) {
    upgradeBufferSpectreEvent(g);
    damageSpectreWidget(g);
    return;
  }
  // The columns must be reprocessed before they are drawn, or the page would show the old
  // baseline.
  upgradeBufferSpectre(g);
  affSpectre(num_col_aff, g);
}

void upgradeBufferSpectre(int g) {
  if (fftStarted == 1 || !inUse(g)) return;
  reprocessOrderedRing(g, num_last_colonne);
}

void upgradeBufferSpectreEvent(int g) {
  if (fftStarted == 1 || !inUse(g)) return;
  reprocessEventWindow(g, kEventWindowLength);
}
