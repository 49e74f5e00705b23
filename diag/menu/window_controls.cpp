/*
 * Turns the Doppler window's gain gauge, filter bar and menu button into actions. The two setters
 * read their widget, store the value in the record from currentParamDop(), pass it on and refresh
 * the label; without a record they change nothing. The filter also needs a running acquisition.
 * registerWindowControlCallbacks() makes the handlers reachable by name.
 */
#include "diag/menu/window_controls.h"

#include <algorithm>

#include "common/display/transfer_tables.h"
#include "devlib/board_commands.h"
#include "diag/files/load_protocol.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/param_labels.h"
#include "diag/menu/menu_items.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_types.h"

namespace {

int on_changeGainValue(PtWidget_t* gauge, ApInfo_t*, PtCallbackInfo_t*) {
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  const int gain = static_cast<int>(PtGetLong(gauge, Pt_ARG_GAUGE_VALUE));
  p->gain = static_cast<uint8_t>(gain);
  gainValue = gain;
  setParamAffineSpectre(0, gain, CurrentParamSpectre.threshold);
  affGain(gain, gauge, ApWidget("PtLabelGainValue"));
  return Pt_CONTINUE;
}

int on_changeFilter(PtWidget_t* bar, ApInfo_t*, PtCallbackInfo_t*) {
  ParamDop* p = currentParamDop();
  if (!p || fftStarted.load() != 1) return Pt_CONTINUE;
  // The bar counts from 1, the record from 0: position 3 stores filter 2, while position 0 is
  // pushed back to 1 and stores 0.
  long value = PtGetLong(bar, Pt_ARG_GAUGE_VALUE);
  if (value < 1) {
    value = 1;
    PtSetResource(bar, Pt_ARG_GAUGE_VALUE, value, 0);
  }
  p->filtre = static_cast<uint8_t>(value - 1);
  setFiltre(0, p->filtre);
  affFiltre(p->filtre);
  return Pt_CONTINUE;
}

int on_openMenuDialog(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  openMenuDialog();
  return Pt_CONTINUE;
}

}  // namespace

void registerWindowControlCallbacks() {
  ApRegisterCallback("on_changeGainValue", on_changeGainValue);
  ApRegisterCallback("on_changeFilter", on_changeFilter);
  ApRegisterCallback("on_openMenuDialog", on_openMenuDialog);
}
