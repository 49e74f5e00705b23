// The picture of a program's main window that its page, preview, print,
// snapshot archive and video frames show: rows counted from the window's
// top-left corner, its whole 1022-pixel width. This platform's windows carry
// no title bar, so every capture starts at the window's top.
#pragma once
#include <cstdint>

#include "platform/gui/photon.h"

// The window's rows 0 to lastRow, its whole width.
constexpr PhRect_t windowRowsFromTop(short lastRow) { return PhRect_t{{0, 0}, {1021, lastRow}}; }

// The working area the page, preview and snapshot take: 1022 x 709 pixels.
extern const PhRect_t kWindowWorkArea;

// A private copy of the working area as the screen shows it now (its header
// and pixels; freed by freeing its pixels and then itself), with the size
// PgReadScreenSize gives for the area in *size; nullptr, with the console
// message, when no memory is left for the capture.
PhImage_t* captureWindowWorkArea(uint32_t* size);
