// Envelope curves over a live or frozen spectrum: one segment per pixel
// column, from the value of the previous group of columns to this one.
#pragma once
#include <cstdint>

#include "common/display/draw_sink.h"

// Curves drawn: 1 envelope heights, 2 mean-frequency positions, 4 the
// directional envelope (forward only).
extern int courbeAff;

// Colour of the emboli curves.
constexpr uint32_t kColorEmboliCurve = 0x27B088;
constexpr uint32_t kColorEnvelope = 0xFEFEFE;
constexpr uint32_t kColorMeanCurve = 0x00FFFF;

// Forward curves ending at column c (upward from the zero line), at pixel
// pos.x; with `emboliCurve` 1 also the two emboli curves of the column group.
template <class ColumnPtr>
void traceEnveloppeRT(ColumnPtr const* table, int baseline, int length, int c, display::DrawPoint pos,
                      int mask, int n, int half, int emboliCurve);

// Reverse curves ending at column c (downward from the zero line).
template <class ColumnPtr>
void traceEnveloppeNRT(ColumnPtr const* table, int baseline, int length, int c,
                       display::DrawPoint pos, int mask, int n, int half);
