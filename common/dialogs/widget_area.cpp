/*
 * Passes area and move requests to the widget layer behind a null check; the area starts zeroed.
 */
#include "common/dialogs/widget_area.h"

#include "platform/gui/photon.h"

PhArea_t widgetArea(PtWidget_t* widget) {
  PhArea_t a{};
  if (widget) PtWidgetArea(widget, &a);
  return a;
}

void moveWidget(PtWidget_t* widget, PhPoint_t pos) {
  if (widget) PtSetResource(widget, Pt_ARG_POS, &pos, 0);
}
