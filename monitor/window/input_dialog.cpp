/*
 * Carries the analog-input dialog's fields into the input records and closes the dialog. Enter is
 * turned into a press of OK, and OK checks the limits of every row before anything is written, so
 * a refusal leaves records and save state untouched. Once accepted, the records are stored and
 * their derived entries rebuilt, and only then are the scales, bars and trend slots refreshed from
 * them.
 */
#include "monitor/window/input_dialog.h"

#include <cstdio>
#include <cstring>

#include "monitor/display/monitor_dialogs.h"
#include "monitor/labels/message_texts.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/window/analog_module.h"
#include "platform/gui/pt_resources.h"

namespace {

PtWidget_t* rowWidget(const char* stem, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%d", stem, n);
  return ApWidget(name);
}

// A field that is not there yields the caller's fallback; callers pass the record's present value,
// so such a field changes nothing.
double fieldValue(const char* stem, int n, double fallback) {
  PtWidget_t* w = rowWidget(stem, n);
  return w ? PtGetDouble(w, Pt_ARG_NUMERIC_VALUE) : fallback;
}

void copyField(char* out, size_t size, const char* stem, int n) {
  PtWidget_t* w = rowWidget(stem, n);
  if (!w) return;
  const char* text = PtGetString(w, Pt_ARG_TEXT_STRING);
  std::memset(out, 0, size);
  if (text) std::strncpy(out, text, size);
}

// Every input's limits as typed leave a range to scale its bar and trend on.
bool inputLimitsInOrder() {
  if (!monitorProcessing.analog) return true;
  // Equal limits are refused too, since they would leave a range of zero width.
  for (int n = 0; n < kNbInputEntries; ++n) {
    const InputIndex& in = monitorProcessing.analog->InputIndexList[n];
    if (fieldValue("PtNumericFloatInputMin", n, in.clampMin) >= fieldValue("PtNumericFloatInputMax", n, in.clampMax))
      return false;
  }
  return true;
}

}  // namespace

void saveParamInputIndex() {
  if (!monitorProcessing.analog) return;
  AnalogInputIndices& a = *monitorProcessing.analog;
  for (int n = 0; n < kNbInputEntries; ++n) {
    InputIndex& in = a.InputIndexList[n];
    copyField(in.name, sizeof in.name, "PtTextNameInput", n);
    copyField(in.unit, sizeof in.unit, "PtTextUnitInput", n);
    in.clampMin = fieldValue("PtNumericFloatInputMin", n, in.clampMin);
    // The trend range is only pulled in, never widened: a trend of 0 to 300 under new limits of 20
    // to 100 becomes 20 to 100.
    if (in.trendMin < in.clampMin) in.trendMin = in.clampMin;
    in.clampMax = fieldValue("PtNumericFloatInputMax", n, in.clampMax);
    if (in.trendMax > in.clampMax) in.trendMax = in.clampMax;
    in.gain = fieldValue("PtNumericFloatCalib", n, in.gain);
    in.offset = fieldValue("PtNumericFloatOffset", n, in.offset);
    in.decimals = fieldValue("PtNumericFloatPrecision", n, in.decimals);
    // Comes after all the fields of the row, because the derived entry is built from the finished
    // record.
    fillStructTabInput(a, n);
  }
}

int on_ParamInputOK(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // Any other widget skips the storing and only closes the dialog.
  if (widget == ApWidget("PtButtonOKParamIO")) {
    // Refused with a word, the dialog kept open with what was typed.
    if (!inputLimitsInOrder()) {
      showAlert(ApWidget("config_analog_IO"), "PtLabelMsgBeCareful", "PtLabelInputLimitsInverted", "PtLabelOk", Pt_MODAL);
      return Pt_CONSUME;
    }
    // Only a monitoring in state 2 drops to 1; one never saved, at 0, stays as it is.
    if (flag_monitoring_saved == 2) {
      flag_monitoring_saved = 1;
      showMonitoringSaveState();
    }
    saveParamInputIndex();
    for (int n = 0; n < 4; ++n) {
      affScaleTrendIndex(n);
      affScaleInputIndex(n);
    }
    displayInputIndices();
    setTrendIndices();
  }
  redrawTrendZone();
  flag_window = 0;
  redrawPaneSpectre();
  dialogBlock().end();
  if (PtWidget_t* dialog = ApWidget("config_analog_IO")) PtDestroyWidget(dialog);
  return Pt_CONTINUE;
}

int hotkeyInputIndices(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  // Acts on the key going down, so the release of the same Enter does not trigger it again.
  if (!ev || ev->type != Ph_EV_KEY || !PkIsKeyDown(ev->data.key.key_flags) || ev->data.key.key_sym != Pk_Return)
    return Pt_CONTINUE;
  // Passes the OK button itself, since the handler stores only when called for that widget.
  return on_ParamInputOK(ApWidget("PtButtonOKParamIO"), nullptr, nullptr);
}
