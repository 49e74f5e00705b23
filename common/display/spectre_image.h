// Spectrum images: one live column at the sweep position, a whole page
// through the gate's image buffer, the review image of tcddiag, and the
// resolution-change line. Pixels are palette indices (bin 255 at the top).
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/display/draw_sink.h"
#include "common/processing/colonne_spectre.h"

// Per gate one image of width x 256 palette bytes, row after row (row
// length = the width drawn).
extern uint8_t* imgBuffDrawSpectre256[4];
// The column being drawn, top pixel first.
extern uint8_t colonne_spectre_256[256];
extern uint8_t colonne_spectre_128[128];
// Per gate the resolution word (142) and high-speed word (143) of the last
// drawn column.
extern uint16_t resol_M1[4];
extern uint16_t modeHS_M1[4];
// 1: a change of resolution between drawn columns is shown in white.
extern int flag_resol_monit_OK;

// `count` shared-memory images of `bytes` each; a failure is reported under
// `who` and ends the program, which cannot draw without them.
void createImageBuffers(uint8_t** buffers, int count, size_t bytes, const char* who);
void destroyImageBuffers(uint8_t** buffers, int count);

// Creates the four image buffers for pages up to `width` pixel columns; the
// program cannot draw without them, so a failure ends it.
void createBuffImageDraw(int width);
void destroyBuffImageDraw();
// The width the buffers hold (0 when there are none).
int buffImageDrawWidth();

// One live column, 1 pixel wide, 256 rows (128, every other bin, when
// `half`), at pos; white when its resolution differs from the gate's last.
// `baseline` is not used: the column is drawn as conditioned.
void traceSpectre(const uint8_t* column, uint16_t resolution, display::DrawPoint pos, int baseline,
                  int gate, int half);

// A page of the gate's table from `first`: one pixel column per `n` table
// columns (the first of each group), `width` pixels at most, drawn at pos
// in one image. Only the pixel columns that the table fills are drawn.
template <class ColumnPtr>
void traceSpectreImg(ColumnPtr const* table, int first, int gate, int n, int length,
                     display::DrawPoint pos, int width, int half);

// tcddiag's review image, into image buffer 1: the columns first .. before
// `end`, at most `width` of them, every column in full height, every second
// column and bin when `half`. Only the filled pixel columns are drawn.
template <class ColumnPtr>
void traceSpectreImgDIAG(ColumnPtr const* table, int first, int unused, int end,
                         display::DrawPoint pos, int width, int half);

// Vertical white line, 256 pixels down from pos.
void showResolutionChange(display::DrawPoint pos);
