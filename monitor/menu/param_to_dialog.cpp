/*
 * Fills and reads back the dialog holding the TO patient values. A click passes through
 * on_dialogParamTO, which creates Patient_TO with fillParamTO as its setup function; the fields
 * are then loaded from the stored values. Both ways out of the dialog end in on_ParamTO, which
 * stores the fields only for the OK button, then refreshes the TO display and the active gate's
 * diameter. The pressure travels with a time text that is renewed only with a new pressure.
 */
#include "monitor/state/replay_state.h"
#include "monitor/menu/param_to_dialog.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/processing/param_to.h"
#include "common/records/gate_records.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/acquisition/acquisition_start.h"
#include "monitor/display/gate_parameters.h"
#include "monitor/gates/board_programming.h"
#include "monitor/labels/message_texts.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/rings.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/trends/click_events.h"
#include "platform/gui/photon.h"

namespace {

// The order matters: fillParamTO and on_ParamTO address these by index, 0 age, 1 weight, 2 height,
// 3 pressure.
constexpr const char* kFields[] = {"PtNumericIntegerAgePatient", "PtNumericIntegerWeightPatient",
                                   "PtNumericIntegerHeightPatient", "PtNumericIntegerPressurePatient"};

void setField(const char* name, long v) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_NUMERIC_VALUE, v, 0);
}

// A missing widget yields the fallback, so callers passing the stored value leave it unchanged.
long field(const char* name, long fallback) {
  PtWidget_t* w = ApWidget(name);
  return w ? PtGetLong(w, Pt_ARG_NUMERIC_VALUE) : fallback;
}

}  // namespace

void getTimePressure(char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  char text[64];
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  strftime(text, sizeof text, "%r", &local);
  // The limit of 21 counts the terminator; a smaller buffer cuts the text earlier.
  std::snprintf(buffer, size < 21 ? size : 21, "%s", text);
}

int fillParamTO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Filling belongs to the pre-realize pass, before the window shows; a call without apinfo fills
  // too.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  if (flag_monitoring == 1) return Pt_CONTINUE;
  flag_window = 1;
  setField(kFields[0], getAgeTO());
  setField(kFields[1], getWeightTO());
  setField(kFields[2], getHeightTO());
  setField(kFields[3], getPressureTO());
  char time[sizeof CurrentParamTO.timePressure] = {0};
  // A stored pressure of 30 is labelled with the present time, any other value with its stored
  // time.
  if (getPressureTO() == 30)
    getTimePressure(time, sizeof time);
  else
    getTimePressureTO(time, sizeof time);
  char label[128];
  std::snprintf(label, sizeof label, "(%s: %s)", msgText("PtLabelTimeMPA").c_str(), time);
  if (PtWidget_t* w = ApWidget("PtLabelPressureTimeBox")) PtSetResource(w, Pt_ARG_TEXT_STRING, label, 0);
  if (widget) PtWindowToFront(widget);
  dialogBlock().block();
  return Pt_CONTINUE;
}

int on_ParamTO(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = widget ? ApName(widget) : nullptr;
  if (name && std::strcmp(name, "PtButtonValidTO") == 0) {
    // Read once, because the same value decides about the time below and is then stored.
    const int pressure = int(field(kFields[3], getPressureTO()));
    char time[sizeof CurrentParamTO.timePressure] = {0};
    // The time of the pressure only moves when the pressure was changed.
    if (pressure != getPressureTO())
      getTimePressure(time, sizeof time);
    else
      getTimePressureTO(time, sizeof time);
    setParamTO(int(field(kFields[0], getAgeTO())), int(field(kFields[1], getWeightTO())),
               int(field(kFields[2], getHeightTO())), pressure, time);
  }
  // From here on OK and Cancel share the path, so Cancel also refreshes the display and diameter
  // from the stored values.
  affParamTO();
  if (pCurrentDopp[num_spectre_actif]) pCurrentDopp[num_spectre_actif]->diameter = uint8_t(getdiameterTO());
  closeMonitorDialog(ApWidget("Patient_TO"));
  if (PtWidget_t* w = ApWidget("monitoring")) PtWindowFocus(w);
  if (fftTimerStarted == 0 && fftStarted == 0 && num_colonne == 0) startAcquisition();
  return Pt_CONSUME;
}

int on_dialogParamTO(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // On the TO strip, as on the probe's title: the release that ends a click.
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  // Without an event there is no click to check, so the call goes straight to the state tests.
  if (ev && !isEndOfClick(ev)) return Pt_CONTINUE;
  // fillParamTO sets flag_window, so a further click while it is still 1 is swallowed and opens no
  // second dialog.
  if (file_mode == 2 || fftStarted != 1 || flag_monitoring == 1 || flag_window == 1) return Pt_CONSUME;
  ApCreateModule("Patient_TO", ApWidget("monitoring"), nullptr, fillParamTO);
  return Pt_CONSUME;
}
