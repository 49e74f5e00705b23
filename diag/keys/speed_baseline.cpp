#include "diag/keys/speed_baseline.h"

#include <algorithm>
#include <cstdio>

#include "devlib/board_commands.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/cursors/cursors.h"
#include "diag/exam/proto_model.h"
#include "diag/files/load_protocol.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/keys/hotkey_dopp.h"
#include "diag/labels/param_labels.h"
#include "diag/panes/spectre_pane.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

// The buttons act as the keys do.
void changeSpeedDopp() { applyDopplerKey({Pk_F3, 0, false}); }

void showSpeedDopp(ParamDop* p) {
  setSpeedDopp(p->speed);
  if (fftStarted.load() != 1) {
    const int lastPage = std::max(buff_spectre_length - 800 * speedDopp, 0);
    affSpectre(num_col_aff < lastPage ? num_col_aff : lastPage);
  }
  affSpeedDopp();
  affResolDopp2(p);
  setModifiedState();
}

void changeBaseLineUp() { applyDopplerKey({'B', 0, false}); }

void showBaseLine(ParamDop* p) {
  affParamDopp(p, 0);
  if (fftStarted.load() != 1) {
    upgradeBufferSpectre(p, 0);
    affSpectre(num_col_aff);
    moveSliderSpeedValueAll(p);
  }
  setModifiedState();
}

namespace {

int on_changeSpeedDopp(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (fftTimerStarted.load() != 1) changeSpeedDopp();
  return Pt_CONTINUE;
}

int on_changeBaseLine(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (fftTimerStarted.load() != 1) changeBaseLineUp();
  return Pt_CONTINUE;
}

}  // namespace

void registerSpeedBaselineCallbacks() {
  ApRegisterCallback("on_changeSpeedDopp", on_changeSpeedDopp);
  ApRegisterCallback("on_changeBaseLine", on_changeBaseLine);
}
