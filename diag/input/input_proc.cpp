/*
 * Handles the pulses that reach the GUI thread, each carrying a column index or the
 * end-of-playback mark. A replayed column is first processed for the enabled directions, then live
 * and replayed columns share the page, redraw and label steps. The boost countdown comes last and
 * runs on column pulses, not on a clock.
 */
#include "diag/input/input_proc.h"

#include <algorithm>
#include <cstdio>

#include "devlib/board_commands.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/intake/intake_rules.h"
#include "diag/labels/index_labels.h"
#include "diag/labels/param_labels.h"
#include "diag/modem/modem_params.h"
#include "diag/processing/column_processing.h"
#include "diag/replay/sound_track_player.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_types.h"
#include "platform/gui/pt_widget.h"
#include "platform/kernel/channel.h"

namespace {

void damage(const char* name) {
  if (PtWidget_t* w = ApWidget(name)) PtDamageWidget(w);
}

}  // namespace

int input_proc(void*, int, void* message, size_t) {
  const int v = static_cast<_pulse*>(message)->value.sival_int;
  if (v == PULSE_END_PLAYBACK) {
    std::printf("stop playback\n");
    stopSoundTrack();
    return 0;
  }
  if (v < 0 || v >= buff_spectre_length) return 0;
  const bool live = fftStarted.load() == 1;
  const bool replay = fftTimerStarted.load() == 1;
  ParamDop* p = currentParamDop();
  if (replay) {
    if (p->indiceP == 1) traitement(bufferOrder, v, 1);
    if (p->indiceN == 1) traitement(bufferOrder, v, -1);
  }
  if (live || replay) {
    if (v % 100 == 0) displayIndexLabels(p);
    const int page = speedDopp * 800;
    if (live && !replay) {
      // Live paging asks liveFirstColumn, because the ring may already have been filled once;
      // replay counts from its own start column instead.
      const int first = diagintake::liveFirstColumn(v, num_col_aff, speedDopp, buff_spectre_length,
                                                    bufferFill.load() == 1);
      if (v % page == 0) {
        num_col_aff = first;
        affSpeedDopp();
      }
    } else if ((v - num_last_colonne) % page == 0 || (live && v % page == 0)) {
      // With speedDopp 2 a page is 1600 columns: a replay begun at column 500 turns pages at 500
      // and 2100, showing from 0 and 1600.
      num_col_aff = std::max(v - num_last_colonne, 0);
      affSpeedDopp();
    }
    num_col_aff_acq = v;
    // At speedDopp 2 only every second column causes a redraw.
    if (speedDopp > 0 && v % speedDopp == 0) {
      damage("PtRawTopDopp");
      if (CurrentParamSpectre.modeM == 1) damage("PtRawTrendModeM");
    }
    if (replay) adjustParamModeM(v);
  }
  if (mode_boost != 1) return 0;
  ++cmpt_mode_boost;
  if (PtWidget_t* label = ApWidget("PtLabelPowerValDopp")) {
    // The colour alternates every 100 columns: one at 100, 300, 500, the other at 200, 400, 600.
    if (cmpt_mode_boost % 200 == 0)
      PtSetResource(label, Pt_ARG_FILL_COLOR, 0xFF9A16, 0);
    else if (cmpt_mode_boost % 100 == 0)
      PtSetResource(label, Pt_ARG_FILL_COLOR, 0xFF0000, 0);
  }
  // Boost ends on the 6001st counted column; the counter is cleared so that the next boost starts
  // from 0.
  if (cmpt_mode_boost > 6000) {
    mode_boost = 0;
    cmpt_mode_boost = 0;
    std::printf("----- LENGTH MAX: Mode BOOST desactive -----\n");
    setPowerFFT(0, p->powerconsigne, p->probefrequency, 0);
    affParamDopp(p, 1);
  }
  return 0;
}
