/*
 * Looks the widget up by name on each call, so no pointer is kept between calls.
 */
#include "common/dialogs/widget_flags.h"

#include "platform/gui/photon.h"

bool widgetSet(const char* name) {
  PtWidget_t* w = ApWidget(name);
  return w && (PtWidgetFlags(w) & Pt_SET) != 0;
}

void setWidgetFlags(const char* name, long bits, bool on) {
  // The last argument is the mask: flags outside `bits` keep their state.
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_FLAGS, on ? bits : 0L, bits);
}
