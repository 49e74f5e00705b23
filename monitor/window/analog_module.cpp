/*
 * Builds the pane of the four analog inputs from the Analog_IO widget database and keeps its
 * scales, values and gauges up to date. setModuleAnalogIO is the way in: it claims the module,
 * removes an earlier pane, builds the new one, has the widget tables set up and only then writes
 * the scales through them. Ranges and values come from monitorProcessing.analog; while that is
 * null the scale and value functions do nothing. A widget that could not be made is reported on
 * the console, and the rest of the pane is still built.
 */
#include "monitor/window/analog_module.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/records/device_options.h"
#include "monitor/state/modem_widgets.h"
#include "monitor/emboli/emboli_toggle.h"
#include "monitor/state/gate_globals.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/modem_controls.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/optional_module.h"
#include "monitor/window/window_widgets.h"
#include "platform/gui/pt_resources.h"

// The four voltage panes are made from one template, so their gauges all bear the same names.
// These tables keep them apart by input number, which a lookup by name could not do.
PtWidget_t* ptProgressInputPlus[4];
PtWidget_t* ptProgressInputMoins[4];
PtWidget_t* ptPaneAnalog_IO;

namespace {

PtWidget_t* ptPaneInputVoltage[4];

// Makes and realizes one widget under its parent. report serves only the error text, with the
// number added when index is 0 or more. On failure it returns nullptr and leaves it to the caller
// to go on.
PtWidget_t* create(ApDBase_t* db, const char* name, PtWidget_t* parent, const char* report, int index = -1) {
  PtWidget_t* w = ApCreateDBWidget(db, name, parent, nullptr, 0, nullptr);
  if (!w) {
    if (index >= 0) std::printf("erreur ApCreateDBWidget %s[%d]\n", report, index);
    else std::printf("erreur ApCreateDBWidget %s\n", report);
    return nullptr;
  }
  PtRealizeWidget(w);
  return w;
}

// Joins stem and number, so "PtGridInput" and 2 give "PtGridInput2", the name under which the
// database holds that input's widget.
void named(char* out, size_t size, const char* stem, int n) { std::snprintf(out, size, "%s%d", stem, n); }

}  // namespace

void setAnalogIOPres() {
  ApDBase_t* db = ApOpenDBase("Analog_IO");
  if (!db) {
    std::printf("erreur ApOpenDBase Analog_IO\n");
    return;
  }
  PtWidget_t* window = ApWidget("monitoring");
  const PhPoint_t at{732, 432};
  // Created directly because create() passes no position, and this pane has to be placed in the
  // window.
  ptPaneAnalog_IO = ApCreateDBWidget(db, "PtPaneAnalog_IO", window, &at, 0, nullptr);
  if (ptPaneAnalog_IO) PtRealizeWidget(ptPaneAnalog_IO);
  else std::printf("erreur ApCreateDBWidget ptPaneAnalog_IO\n");
  // Shown M-mode keeps the place the module shares with it.
  if (ptPaneAnalog_IO && ptPaneModeM) PtWidgetToBack(ptPaneAnalog_IO);
  PtWidget_t* indices = create(db, "PtPaneInputIndices", ptPaneAnalog_IO, "ptPaneInputIndices");
  char name[48], label[48];
  for (int n = 0; n < 4; ++n) {
    named(name, sizeof name, "PtPaneInputIndex", n);
    PtWidget_t* pane = create(db, name, indices, "ptPaneInputIndex", n);
    // The value label must be a direct child of its index pane: displayInputIndices finds the pane
    // to title by asking for the label's parent.
    named(label, sizeof label, "PtLabelInputValue", n);
    create(db, label, pane, "ptLabelInputValue", n);
  }
  for (int n = 0; n < 4; ++n) {
    named(name, sizeof name, "PtPaneInputCalib", n);
    PtWidget_t* pane = create(db, name, ptPaneAnalog_IO, "ptPaneInputCalib", n);
    // Each level pane has its own numbered set of these five, so the built name serves both for
    // the lookup and for the error text.
    for (const char* stem : {"PtProgressInput", "PtGridInput", "PtLineInput", "PtLabelInputMin", "PtLabelInputMax"}) {
      named(label, sizeof label, stem, n);
      create(db, label, pane, label);
    }
  }
  // The voltage panes lie over the level panes: each shows its input's
  // voltage on a strip along the bottom of that input's level pane.
  PtWidget_t* calibration = create(db, "PtPaneInputCalibration", ptPaneAnalog_IO, "ptPaneInputCalibration");
  for (int n = 0; n < 4; ++n) {
    std::printf("i=%d\n", n);
    // The strips are stacked 52 apart, at 0, 52, 104 and 156.
    const PhPoint_t pos{0, short(52 * n)};
    ptPaneInputVoltage[n] = ApCreateDBWidget(db, "PtPaneInputVoltage", calibration, &pos, 0, nullptr);
    if (!ptPaneInputVoltage[n]) {
      std::printf("erreur ApCreateDBWidget ptPaneInputVoltage[%d]\n", n);
      // Without its pane an input gets none of the strip's children, and the loop goes on with the
      // next input.
      continue;
    }
    PtRealizeWidget(ptPaneInputVoltage[n]);
    ptProgressInputPlus[n] = create(db, "PtProgressInputPlus", ptPaneInputVoltage[n], "ptProgressInputPlus", n);
    ptProgressInputMoins[n] = create(db, "PtProgressInputMoins", ptPaneInputVoltage[n], "ptProgressInputMoins", n);
    create(db, "PtLabelMoins10V", ptPaneInputVoltage[n], "ptLabelMoins10V", n);
    create(db, "PtLabelPlus10V", ptPaneInputVoltage[n], "ptLabelPlus10V", n);
    create(db, "PtLabel0V", ptPaneInputVoltage[n], "ptLabel0V", n);
  }
  // Closed only here, since every create() above still reads its template from the database.
  ApCloseDBase(db);
}

// Gives the gauge and its two labels the same whole-number limits, so the printed range is the one
// the bar uses. Truncation is towards zero: limits of -2.7 and 2.7 become -2 and 2. An n out of
// range is ignored.
void affScaleInputIndex(int n) {
  if (n < 0 || n >= kNbInputEntries || !monitorProcessing.analog) return;
  const StructIndice& e = monitorProcessing.analog->TabInputIndice[n];
  const long lo = long(std::trunc(e.clampMin)), hi = long(std::trunc(e.clampMax));
  if (PtWidget_t* bar = ptProgressInput[n]) {
    PtSetResource(bar, Pt_ARG_GAUGE_MINIMUM, lo, 0);
    PtSetResource(bar, Pt_ARG_GAUGE_MAXIMUM, hi, 0);
  }
  char text[24];
  std::snprintf(text, sizeof text, "%d", int(lo));
  if (ptLabelInputMin[n]) PtSetResource(ptLabelInputMin[n], Pt_ARG_TEXT_STRING, text, 0);
  std::snprintf(text, sizeof text, "%d", int(hi));
  if (ptLabelInputMax[n]) PtSetResource(ptLabelInputMax[n], Pt_ARG_TEXT_STRING, text, 0);
}

void displayInputIndices() {
  if (!monitorProcessing.analog) return;
  AnalogInputIndices& a = *monitorProcessing.analog;
  for (int k = 0; k < kNbInputEntries; ++k) {
    const StructIndice& e = a.TabInputIndice[k];
    if (PtWidget_t* label = ptLabelInputValue[k]) {
      char text[64];
      // An entry that is not valid shows dashes in place of a number, but its pane still gets the
      // name as title.
      if (e.valid != 0) inputValueText(text, sizeof text, double(e.value), e.decimals, a.texts[k].unit);
      else std::snprintf(text, sizeof text, "-----");
      PtSetResource(label, Pt_ARG_TEXT_STRING, text, 0);
      if (PtWidget_t* pane = PtWidgetParent(label)) PtSetResource(pane, Pt_ARG_TITLE, a.texts[k].name, 0);
    }
    // Converting a NaN or an infinity to long is undefined in C++, so such a value leaves the bar
    // where it was. The bar shows whole units only, and unlike the label it does not look at
    // valid.
    if (ptProgressInput[k] && std::isfinite(e.value)) PtSetResource(ptProgressInput[k], Pt_ARG_GAUGE_VALUE, long(e.value), 0);
  }
}

// Sets both halves of each voltage strip to 0; inputs whose gauges do not exist are passed over.
void clearInputGauges() {
  for (int i = 0; i < 4; ++i) {
    if (ptProgressInputPlus[i]) PtSetResource(ptProgressInputPlus[i], Pt_ARG_GAUGE_VALUE, 0L, 0);
    if (ptProgressInputMoins[i]) PtSetResource(ptProgressInputMoins[i], Pt_ARG_GAUGE_VALUE, 0L, 0);
  }
}

// Switches to the analog inputs unless the device has none, a recording is on or they are already
// in place. It returns Pt_CONTINUE either way, so the caller cannot tell a refusal from a change.
int setModuleAnalogIO(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // A device without the analog inputs has nothing to show in their place.
  if (flag_analog_IO != 1 || flag_monitoring == 1 || mode_module_Q7 == 1) return Pt_CONTINUE;
  // Set before anything is built, so a further call returns at the test above instead of building
  // a second pane.
  mode_module_Q7 = 1;
  // flag_embole is cleared only when setModeEmboleConfig returns 0; with another result it keeps
  // its value.
  if (setModeEmboleConfig(0) == 0) flag_embole = 0;
  // The pane of an earlier analog module lies under the histogram: one is enough.
  if (PtWidget_t* old = ApWidget("PtPaneAnalog_IO")) PtDestroyWidget(old);
  setAnalogIOPres();
  // Comes after the build, when the new widgets exist, and before the scales, which are written
  // through the pointer tables.
  initAnalogWidgetPointers();
  for (int n = 0; n < 4; ++n) affScaleInputIndex(n);
  affTrendIndices();
  // setAnalogIOPres puts the pane at the back when there is an M-mode pane, so it has to be raised
  // here to be seen.
  if (ptPaneAnalog_IO) PtWidgetToFront(ptPaneAnalog_IO);
  // M-mode goes off as its own button turns it off: the board, the depths
  // kept per probe and the button's text with it.
  if (CurrentParamSpectre.modeM == 1) setModuleTrendModeM(0);
  return Pt_CONTINUE;
}

int displayModuleAnalogIO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo) {
  return setModuleAnalogIO(widget, apinfo, cbinfo);
}
