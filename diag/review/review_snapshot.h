// The snapshot view of the review: one captured screen of the Doppler
// window instead of vessel panes.
#pragma once
#include "diag/files/snapshot_image.h"
#include "platform/gui/ap_runtime.h"

// Shows ImgSnapshot in the review, recoloured for `white`.
void showSnapshotView(int white);
// The vessel view: the picture's area kept out of sight.
void hideSnapshotView();
// Captures the Doppler window's screen area into ImgSnapshot; 1, or -1
// (the previous picture kept) when it cannot be read.
int saveImageSnapshot();
// The Doppler window's snapshot button: the screen captured, the vessel
// stored, the review opened in its snapshot view.
int on_previewSnapshot(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
