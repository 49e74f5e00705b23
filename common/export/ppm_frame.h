// One video frame as a binary PPM file (P6): the screen image's pixels,
// blue-green-red in memory, become red-green-blue triples.
#pragma once
#include "platform/gui/pt_types.h"

// Writes `image` (3 or 4 bytes per pixel, as its bytes per line over its
// width say) to `path` with the given maximum value. -1 ("open filename
// encoding" when the file cannot be opened) for an empty image, another
// pixel size or a failed write; a failed file is removed, never left half
// written.
int generatePPMFile(const char* path, const PhImage_t* image, int maxval);
