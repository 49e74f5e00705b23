/*
 * Moves three coefficients between CurrentParamSpectre and the numeric fields of dialog_spectre.
 * One table pairs each widget with its member, and both the filling and the storing loop run over
 * it, so a coefficient added there is handled in both directions.
 */
#include "monitor/menu/spectre_coef_dialog.h"

#include <cstring>

#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"

namespace {

struct CoefField {
  const char* name;
  // A pointer to member, applied to CurrentParamSpectre with .* when the loops run.
  float ParamSpectre::*coef;
};
constexpr CoefField kFields[] = {{"PtNumericFloatCoeffA", &ParamSpectre::coefA},
                                 {"PtNumericFloatCoeffX", &ParamSpectre::coefX},
                                 {"PtNumericFloatCoeffS", &ParamSpectre::coefS}};

}  // namespace

int fillParamSpectre(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  if (widget) PtWindowToFront(widget);
  dialogBlock().block();
  flag_window = 1;
  for (const CoefField& f : kFields)
    if (PtWidget_t* w = ApWidget(f.name)) {
      // The member is a float but the widget takes a double by address, hence the widened local
      // copy.
      const double v = CurrentParamSpectre.*f.coef;
      PtSetResource(w, Pt_ARG_NUMERIC_VALUE, &v, 0);
    }
  return Pt_CONTINUE;
}

int on_ParamSpectreOK(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = widget ? ApName(widget) : nullptr;
  // A missing field is skipped and its coefficient keeps its value; the dialog closes in either
  // case.
  if (name && std::strcmp(name, "PtButtonValidCoefSpectre") == 0)
    for (const CoefField& f : kFields)
      if (PtWidget_t* w = ApWidget(f.name)) CurrentParamSpectre.*f.coef = float(PtGetDouble(w, Pt_ARG_NUMERIC_VALUE));
  closeMonitorDialog(ApWidget("dialog_spectre"));
  return Pt_CONSUME;
}
