// The snapshot view of the review: the examination's snapshot image instead
// of vessel panes.
#pragma once
#include "diag/files/snapshot_image.h"
#include "platform/gui/ap_runtime.h"

// Shows ImgSnapshot in the review, recoloured for `white`.
void showSnapshotView(int white);
// The vessel view: the picture's area kept out of sight.
void hideSnapshotView();
