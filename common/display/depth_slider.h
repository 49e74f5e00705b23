// Depth sliders stand beside a depth scale that grows downwards, while the
// platform's vertical sliders hold their minimum at the bottom. Both programs
// place and read their M-mode depth sliders through these two, so the thumb
// stands where the gate is on the scale and moves the way it is dragged.
#pragma once
#include "platform/gui/photon.h"

// The slider value whose thumb stands `pixel` pixels below the scale's top.
long depthSliderValue(PtWidget_t* slider, long pixel);
// The pixel below the scale's top that a slider value stands for.
long depthSliderPixel(PtWidget_t* slider, long value);
