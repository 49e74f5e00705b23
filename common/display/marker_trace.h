// Beat markers over a spectrum and the small arrows they are made of.
#pragma once
#include <cstdint>

#include "common/display/draw_sink.h"

constexpr uint32_t kColorArrowOutline = 0x00003C;  // palette colour 60
constexpr uint32_t kColorFlowMarker = 0xFFFF00;
constexpr uint32_t kColorRevSystole = 0xFF0000;
constexpr uint32_t kColorRevDiastole = 0x00FF00;

// Arrow types: 1 systolic peak, 2 end of beat, 3 flow start (TO probes), 4
// event. Direction +1 for forward flow, -1 for reverse.
void traceFleche(display::DrawPoint point, uint32_t colour, int type, int direction);

// Markers of the beat that ends at column c (forward / reverse), drawn at
// pixel pos.x when the column carries the beat flag. `toProbe` 1 adds the
// flow marker and puts the end-of-beat arrow on the zero line.
template <class ColumnPtr>
void traceMarker(ColumnPtr const* table, int baseline, int length, int c, display::DrawPoint pos, int n,
                 int half, int toProbe);
template <class ColumnPtr>
void traceMarkerN(ColumnPtr const* table, int baseline, int length, int c, display::DrawPoint pos,
                  int n, int half, int toProbe);
