// The snapshot image of the examination: one captured screen of the Doppler
// window, shown by the review instead of vessel panes and kept in the
// examination file's snapshot section.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/gui/ap_runtime.h"

// The captured screen; nullptr when none.
extern PhImage_t* ImgSnapshot;
// Size the last screen read asked for.
extern uint32_t size_ImgSnapshot;

// Recolours ImgSnapshot for `white` (1 white background) when it carries
// the other colours.
void setSnapshotBackColor(int white);
// Releases the captured screen.
void dropSnapshot();

// The snapshot section's body: a length word and getSizeImgSnapshot() bytes
// (0 and no bytes without a picture).
int getSizeImgSnapshot();
int saveBufferImageInFile(FILE* stream);
// Reads a body of `size` bytes into ImgSnapshot; 0, or -1 (the former
// picture kept) when it is cut short or claims other than it holds.
int loadBufferImageInFile(FILE* stream, uint32_t size);
