/*
 * Switches the optional pane between the emboli histogram and the analog inputs, then refreshes
 * what it shows. showModuleQ7 builds the pane from its argument, while the refresh branches on
 * mode_module_Q7, so the two have to agree, as they do when showConfig passes the global itself.
 */
#include "monitor/window/optional_module.h"

#include "monitor/emboli/histogram_pane.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/controls/envelope_output.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/window/window_widgets.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_resources.h"


void showModuleQ7(int module) {
  if (module == 1) setAnalogIOPres();
  else setHistogramPres();
  displayInfoModuleQ7();
}

void displayInfoModuleQ7() {
  if (mode_module_Q7 == 0) {
    showModeEmbole();
    return;
  }
  initAnalogWidgetPointers();
  for (int i = 0; i < 4; ++i) affScaleInputIndex(i);
  affTrendIndices();
  if (PtWidget_t* b = ApWidget("PtButtonAnalogIO")) PtWidgetToFront(b);
  // Emboli detection has no meaning while the inputs take the module's place.
  if (PtWidget_t* b = ApWidget("PtButtonStartDetection")) PtSetResource(b, Pt_ARG_FLAGS, Pt_BLOCKED, Pt_BLOCKED);
}

void setMainWindowTitle(const char* title) {
  // A null title is shown as an empty one, and without the window nothing happens.
  if (PtWidget_t* w = ApWidget("monitoring")) PtSetResource(w, Pt_ARG_WINDOW_TITLE, title ? title : "", 0);
}
