// A pointer drag of a widget's outline, held within another widget's area
// (widened by `above` and `below` pixels), started from the press that the
// callback received. The dragged widget is remembered in dragged_widget.
#pragma once
#include "platform/gui/pt_types.h"

// The widget a pointer drag is moving.
extern PtWidget_t* dragged_widget;

void startWidgetDrag(PtWidget_t* widget, PtWidget_t* area, int above, int below, PtCallbackInfo_t* info);
