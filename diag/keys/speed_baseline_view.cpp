/*
 * Repaints the labels after a change of speed or baseline and, unless acquisition is live, the
 * frozen spectrum as well.
 */
#include "diag/keys/speed_baseline_view.h"

#include <algorithm>

#include "diag/board/speed_rules.h"
#include "diag/cursors/cursors.h"
#include "diag/exam/proto_model.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/param_labels.h"
#include "diag/panes/spectre_pane.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"

void showSpeedDopp(ParamDop* p) {
  setSpeedDopp(p->speed);
  if (fftStarted.load() != 1) {
    // A page covers 800 * speedDopp columns. With 12000 columns at speed 2 the last page starts at
    // 10400, so a page shown from 11000 moves back to 10400.
    const int lastPage = std::max(buff_spectre_length - 800 * speedDopp, 0);
    affSpectre(num_col_aff < lastPage ? num_col_aff : lastPage);
  }
  affSpeedDopp();
  affResolDopp2(p);
  setModifiedState();
}

void showBaseLine(ParamDop* p) {
  affParamDopp(p, 0);
  if (fftStarted.load() != 1) {
    // The columns are processed with the new baseline before they are drawn.
    upgradeBufferSpectre(p, 0);
    affSpectre(num_col_aff);
    moveSliderSpeedValueAll(p);
  }
  setModifiedState();
}
