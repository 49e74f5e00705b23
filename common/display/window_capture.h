// The picture of a program's main window that its page, preview, print and
// snapshot archive show: the window's working area, 1022 x 709 pixels from
// the window's top-left corner. This platform's windows carry no title bar,
// so the area starts at the window's top.
#pragma once
#include <cstdint>

#include "platform/gui/photon.h"

extern const PhRect_t kWindowWorkArea;

// A private copy of the working area as the screen shows it now (its header
// and pixels; freed by freeing its pixels and then itself), with the size
// PgReadScreenSize gives for the area in *size; nullptr, with the console
// message, when no memory is left for the capture.
PhImage_t* captureWindowWorkArea(uint32_t* size);
