/*
 * Starts an outline drag from screen rectangles, with the widget's own as the outline and the
 * area's, stretched vertically, as its bound.
 */
#include "diag/panes/widget_drag.h"

#include "platform/gui/photon.h"

PtWidget_t* dragged_widget = nullptr;

void startWidgetDrag(PtWidget_t* widget, PtWidget_t* area, int above, int below, PtCallbackInfo_t* info) {
  if (!widget || !area) return;
  short x, y;
  PhDim_t dim;
  PtGetAbsPosition(widget, &x, &y);
  PtWidgetDim(widget, &dim);
  // Corners are inclusive, hence the - 1: a widget 10 wide at x 5 runs from 5 to 14.
  const PhRect_t r{{x, y}, {short(x + dim.w - 1), short(y + dim.h - 1)}};
  PtGetAbsPosition(area, &x, &y);
  PtWidgetDim(area, &dim);
  const PhRect_t bound{{x, short(y - above)}, {short(x + dim.w - 1), short(y + dim.h - 1 + below)}};
  const PhEvent_t* ev = info ? info->event : nullptr;
  const PhPoint_t* at = ev ? &static_cast<const PhPointerEvent_t*>(PhGetData(ev))->pos : nullptr;
  PhInitDrag(0, 31, &r, &bound, 0, nullptr, nullptr, nullptr, at, nullptr);
  dragged_widget = widget;
}
