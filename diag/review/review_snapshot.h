// The snapshot view of the review: one captured screen of the Doppler
// window instead of vessel panes.
#pragma once
#include "platform/gui/pt_types.h"

// The captured screen; nullptr when none.
extern PhImage_t* ImgSnapshot;

// Shows ImgSnapshot in the review, recoloured for `white`.
void showSnapshotView(int white);
// Releases the captured screen.
void dropSnapshot();
