// The palette strips: the spectrum colours of the display-parameter dialog
// and the M-mode colours of the M-mode pane, index 255 at the top down to 0
// at the bottom.
#pragma once
#include "platform/gui/pt_widget.h"

// Draw function of the strip's raw widget (35 x 256 pixels).
void drawPalette(PtWidget_t* widget, PhTile_t* damage);
// Draw function of the M-mode pane's strip (18 pixels wide): the 256 indices
// spread over the strip's height.
void rawDrawPaletteModeM(PtWidget_t* widget, PhTile_t* damage);
