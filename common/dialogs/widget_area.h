// A widget's area and place, the widget given. A widget that does not exist
// has an empty area and takes no move, as with widget_text.h.
#pragma once
#include "platform/gui/pt_types.h"

PhArea_t widgetArea(PtWidget_t* widget);
// Moves the widget's origin to `pos` in its parent.
void moveWidget(PtWidget_t* widget, PhPoint_t pos);
