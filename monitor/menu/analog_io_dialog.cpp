/*
 * Fills the analog inputs dialog from the four input records and decides what a click on an input
 * pane does. A double click creates the dialog module; its set-up function blocks the window
 * behind, raises flag_window, looks the row widgets up by name and copies each record into its
 * row. While flag_window is 1 the click handler swallows further clicks, so the two functions
 * depend on that shared flag. A single click goes to the trend selection instead.
 */
#include "monitor/menu/analog_io_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/dialogs/widget_text.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/trends/click_events.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/state/window_tables.h"
#include "platform/gui/photon.h"

PtWidget_t* ptTextNameInput[4];
PtWidget_t* ptTextUnitInput[4];
PtWidget_t* ptNumericFloatInputMin[4];
PtWidget_t* ptNumericFloatInputMax[4];
PtWidget_t* ptNumericFloatCalib[4];
PtWidget_t* ptNumericFloatOffset[4];
PtWidget_t* ptNumericFloatPrecision[4];

namespace {

struct FieldArray {
  const char* stem;
  PtWidget_t** widgets;
};
const FieldArray kFields[] = {{"PtTextNameInput", ptTextNameInput},
                              {"PtTextUnitInput", ptTextUnitInput},
                              {"PtNumericFloatInputMin", ptNumericFloatInputMin},
                              {"PtNumericFloatInputMax", ptNumericFloatInputMax},
                              {"PtNumericFloatCalib", ptNumericFloatCalib},
                              {"PtNumericFloatOffset", ptNumericFloatOffset},
                              {"PtNumericFloatPrecision", ptNumericFloatPrecision}};

// Builds each widget name from a stem and a row, so "PtNumericFloatCalib" with n = 2 gives
// "PtNumericFloatCalib2". It runs at each opening because pointers to an earlier dialog's widgets
// do not outlive that dialog.
void bindFields() {
  for (const FieldArray& f : kFields)
    for (int n = 0; n < 4; ++n) {
      char name[64];
      std::snprintf(name, sizeof name, "%s%d", f.stem, n);
      f.widgets[n] = ApWidget(name);
    }
}

// A fixed-width field of the record, not always terminated.
void setFieldText(PtWidget_t* w, const char* text, size_t size) { setText(w, std::string(text, strnlen(text, size))); }

// The floating value is handed to the resource by address, unlike the integer fields of other
// dialogs.
void setNumber(PtWidget_t* w, double v) {
  if (w) PtSetResource(w, Pt_ARG_NUMERIC_VALUE, &v, 0);
}

}  // namespace

int fillDialogAnalogIO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Set-up can be called at more than one stage; the work is done before the dialog is realized. A
  // null apinfo is taken as that stage.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  if (widget) PtWindowToFront(widget);
  dialogBlock().block();
  flag_window = 1;
  bindFields();
  // Without records the fields stay as created, but the window is already blocked and the flag
  // raised.
  if (!monitorProcessing.analog) return Pt_CONTINUE;
  for (int n = 0; n < 4; ++n) {
    const InputIndex& in = monitorProcessing.analog->InputIndexList[n];
    setFieldText(ptTextNameInput[n], in.name, sizeof in.name);
    setFieldText(ptTextUnitInput[n], in.unit, sizeof in.unit);
    setNumber(ptNumericFloatInputMin[n], in.clampMin);
    setNumber(ptNumericFloatInputMax[n], in.clampMax);
    setNumber(ptNumericFloatCalib[n], in.gain);
    setNumber(ptNumericFloatOffset[n], in.offset);
    setNumber(ptNumericFloatPrecision[n], in.decimals);
  }
  return Pt_CONTINUE;
}

int on_dialogParamAnalogIO(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (fftTimerStarted == 1 || flag_window == 1 || !isEndOfClick(ev)) return Pt_CONSUME;
  // Tested before the button check, so a double click never reaches the trend code below.
  if (ev->data.ptr.click_count >= 2) {
    ApCreateModule("config_analog_IO", ApWidget("monitoring"), nullptr);
    return Pt_CONSUME;
  }
  if (ev->data.ptr.buttons != Ph_BUTTON_SELECT) return Pt_CONSUME;
  for (PtWidget_t* pane : ptPaneInputIndex)
    if (pane && pane == widget) {
      showValidIndice(widget);
      setTrendIndices();
    }
  return Pt_CONTINUE;
}

void registerAnalogIODialogCallbacks() {
  ApRegisterCallback("fillDialogAnalogIO", fillDialogAnalogIO);
  ApRegisterCallback("on_dialogParamAnalogIO", on_dialogParamAnalogIO);
}
