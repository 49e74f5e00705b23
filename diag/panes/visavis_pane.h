// The lower pane of the Doppler window: the stored spectrum of the
// contralateral vessel, or grey when there is none acquired.
#pragma once
#include "platform/gui/pt_widget.h"

struct Vessel;

constexpr uint32_t kColorNoVisavis = 0xD9D9D9;

void rawDrawBotDopp(PtWidget_t* widget, PhTile_t* damage);
// The stored spectrum of `vessel` with its envelopes and markers, from the
// pane's upper-left corner, one pixel per stored column.
void affVisavis(Vessel* vessel);
// Binds the pane's draw function (window set-up).
void initVisavisPane();
