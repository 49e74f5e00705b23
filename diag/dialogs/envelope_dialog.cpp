/*
 * Shows the three envelope coefficients of CurrentParamSpectre in a dialog and writes the
 * operator's changes back to it. Filling the fields, storing them and showing the defaults all go
 * through one table that ties widget names to coefficients. No copy of the earlier values is kept,
 * so closing the dialog cannot bring them back.
 */
#include "diag/dialogs/envelope_dialog.h"

#include <cstring>

#include "common/processing/param_spectre.h"
#include "diag/dialogs/menu_actions.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/window/window_blocking.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

namespace {

PtWidget_t* envelope_dialog = nullptr;

// Pairs a widget name with the member it edits, so showing and storing cannot disagree about which
// field belongs to which coefficient.
struct Field {
  const char* name;
  float ParamSpectre::*coef;
};
const Field kFields[] = {
    {"PtNumericFloatCoeffA", &ParamSpectre::coefA},
    {"PtNumericFloatCoeffX", &ParamSpectre::coefX},
    {"PtNumericFloatCoeffS", &ParamSpectre::coefS},
};

void showCoefficients() {
  for (const Field& f : kFields)
    if (PtWidget_t* w = ApWidget(f.name)) {
      // The float widget takes its value as the address of a double, so the float coefficient is
      // widened into a local first.
      double v = CurrentParamSpectre.*f.coef;
      PtSetResource(w, Pt_ARG_NUMERIC_VALUE, &v, 0);
    }
}

void storeField(const Field& f) {
  if (PtWidget_t* w = ApWidget(f.name)) CurrentParamSpectre.*f.coef = float(PtGetDouble(w, Pt_ARG_NUMERIC_VALUE));
}

void closeEnvelopeDialog() { closeDialogOfDoppler(envelope_dialog); }

int fillParamSpectre(PtWidget_t* dialog, ApInfo_t* ai, PtCallbackInfo_t*) {
  // Reasons other than post-realize are ignored; a null ai is accepted and handled like
  // post-realize.
  if (ai && ai->reason != ABR_POST_REALIZE) return Pt_CONTINUE;
  openDialogOfDoppler(envelope_dialog, dialog);
  showCoefficients();
  return Pt_CONTINUE;
}

// A field stores its own coefficient at once; the validate button stores all
// three again and closes; the cancel button closes without storing, so what a
// field already stored stays.
int on_ParamSpectreOK(PtWidget_t* w, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = w ? PtWidgetName(w) : "";
  for (const Field& f : kFields)
    if (std::strcmp(name, f.name) == 0) {
      storeField(f);
      return Pt_CONTINUE;
    }
  if (std::strcmp(name, "PtButtonValidCoefSpectre") == 0)
    for (const Field& f : kFields) storeField(f);
  closeEnvelopeDialog();
  return Pt_CONSUME;
}

int setDefaultEnvParameters(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (const ParamDop* p = currentParamDop()) {
    // The last argument is true only for the 4 MHz probe of kind 2. The defaults go straight into
    // the settings in use, before any validation.
    initCoefEnveloppe(CurrentParamSpectre, p->probefrequency, p->probefrequency == 4 && p->type_probe == 2);
    showCoefficients();
  }
  return Pt_CONTINUE;
}

}  // namespace

void registerEnvelopeDialogCallbacks() {
  ApRegisterCallback("fillParamSpectre", fillParamSpectre);
  ApRegisterCallback("on_ParamSpectreOK", on_ParamSpectreOK);
  ApRegisterCallback("setDefaultEnvParameters", setDefaultEnvParameters);
}
