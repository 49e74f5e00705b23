// The snapshot view of the review: one captured screen of the Doppler
// window instead of vessel panes.
#pragma once
#include <cstdint>

#include "platform/gui/ap_runtime.h"

// The captured screen; nullptr when none.
extern PhImage_t* ImgSnapshot;

// Recolours ImgSnapshot for `white` (1 white background) when it is shown
// with the other colours.
void setSnapshotBackColor(int white);
// Shows ImgSnapshot in the review, recoloured for `white`.
void showSnapshotView(int white);
// The vessel view: the picture's area kept out of sight.
void hideSnapshotView();
// Releases the captured screen.
void dropSnapshot();
// Size the last screen read asked for.
extern uint32_t size_ImgSnapshot;
// Captures the Doppler window's screen area into ImgSnapshot; 1, or -1
// (the previous picture kept) when it cannot be read.
int saveImageSnapshot();
// The Doppler window's snapshot button: the screen captured, the vessel
// stored, the review opened in its snapshot view.
int on_previewSnapshot(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
