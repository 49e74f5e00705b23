// Envelopes and markers of a stored vessel (review panes, printed vessel
// panes, the Doppler window's contralateral pane). A stored vessel keeps 800
// columns of the same word layout as the rings; the table holds the start of
// each column (nullptr for a missing one).
#pragma once
#include <cstdint>

#include "common/display/draw_sink.h"

constexpr int kStoredColumns = 800;
constexpr uint32_t kColorEnvelopeDarkBg = 0xFFFFFF;
constexpr uint32_t kColorEnvelopeWhiteBg = 0x000014;
constexpr uint32_t kColorStoredSecondCurve = 0x00FFFF;
constexpr uint32_t kColorStoredSecondMark = 0x00FF00;

// Forward curves chosen by `courbe` (bit 0, 1, 2) ending at column i, drawn
// from pixel pt.x - 1 to pt.x; `half` 1 halves the heights (and the step back).
void traceEnveloppeImagePres(const uint8_t* const* table, int courbe, int b, int i, display::DrawPoint pt,
                             int white, int half);
// Reverse curves (bits 0 and 1) ending at column i.
void traceEnveloppeImagePresN(const uint8_t* const* table, int courbe, int b, int i, display::DrawPoint pt,
                              int white, int half);
// Markers of every column from the first (288 with start mode 1 or 2, else 0)
// to the last, one pixel per column (two with `half` 1) from `origin`.
void traceMarkerImagePres(const uint8_t* const* table, int b, display::DrawPoint origin, int half, int mode);
void traceMarkerImagePresN(const uint8_t* const* table, int b, display::DrawPoint origin, int half, int mode);
