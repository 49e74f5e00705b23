// The palette strip of the display-parameter dialog: the spectrum colours
// from index 255 at the top down to 0 at the bottom.
#pragma once
#include "platform/gui/pt_widget.h"

// Draw function of the strip's raw widget (35 x 256 pixels).
void drawPalette(PtWidget_t* widget, PhTile_t* damage);
