/*
 * Turns spectrum columns into palette-index images, either one live column at a time or a whole
 * page assembled in a shared-memory buffer. createBuffImageDraw() must run before the page
 * functions, which draw nothing while their buffer is null. No palette is loaded here, so the
 * colours are those of the table already in the draw context.
 */
#include "common/display/spectre_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/display/column_access.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_loop.h"

uint8_t* imgBuffDrawSpectre256[4];
uint8_t colonne_spectre_256[256];
uint8_t colonne_spectre_128[128];
uint16_t resol_M1[4];
uint16_t modeHS_M1[4];
int flag_resol_monit_OK = 0;

namespace {
int buff_width = 0;
}

void createImageBuffers(uint8_t** buffers, int count, size_t bytes, const char* who) {
  for (int i = 0; i < count; ++i) {
    buffers[i] = static_cast<uint8_t*>(PgShmemCreate(bytes, nullptr));
    if (buffers[i] == nullptr) {
      std::perror(who);
      PtExit(0);
    }
  }
}

void destroyImageBuffers(uint8_t** buffers, int count) {
  for (int i = 0; i < count; ++i) {
    // Skipping null entries and clearing each one afterwards lets this run repeatedly, or before
    // any creation.
    if (buffers[i] != nullptr) PgShmemDestroy(buffers[i]);
    buffers[i] = nullptr;
  }
}

void createBuffImageDraw(int width) {
  // Releases the previous set first, so a change of width does not leak it; a width of 0 or less
  // then simply leaves no buffers.
  destroyBuffImageDraw();
  if (width <= 0) return;
  createImageBuffers(imgBuffDrawSpectre256, 4, size_t(width) * 256, "createBuffImageDraw");
  buff_width = width;
}

void destroyBuffImageDraw() {
  destroyImageBuffers(imgBuffDrawSpectre256, 4);
  buff_width = 0;
}

int buffImageDrawWidth() { return buff_width; }

void traceSpectre(const uint8_t* column, uint16_t resolution, display::DrawPoint pos, int /*baseline*/,
                  int gate, int half) {
  for (int i = 0; i < 256; ++i) colonne_spectre_256[i] = column[255 - i];
  // The range test on gate guards the index into resol_M1. That array is only compared here, not
  // updated, so the caller has to store the new resolution after drawing.
  if (gate >= 0 && gate < 4 && flag_resol_monit_OK == 1 && resol_M1[gate] != resolution)
    std::memset(colonne_spectre_256, 255, 256);
  display::DrawSink& dc = display::drawSink();
  if (half) {
    // Row k shows bin 255 - 2k, from 255 down to 1; a column whitened above stays white.
    for (int k = 0; k < 128; ++k) colonne_spectre_128[k] = colonne_spectre_256[2 * k];
    dc.drawPaletteImage(colonne_spectre_128, pos.x, pos.y, 1, 128, 1);
  } else {
    dc.drawPaletteImage(colonne_spectre_256, pos.x, pos.y, 1, 256, 1);
  }
  dc.flush();
}

namespace {

// Pixel column x of an image `width` bytes a row: bin 255 - r x step of the
// column at row r, or index 0 where there is no column.
void fillPixelColumn(uint8_t* image, int width, int x, const ColonneSpectre* col, int rows, int step) {
  uint8_t* p = image + x;
  if (col == nullptr) {
    for (int r = 0; r < rows; ++r, p += width) *p = 0;
    return;
  }
  // Starts at the top bin and walks down: step 1 over 256 rows ends at bin 0, step 2 over 128 rows
  // at bin 1.
  const uint8_t* bin = col->bins + 255;
  for (int r = 0; r < rows; ++r, p += width, bin -= step) *p = *bin;
}

}  // namespace

template <class ColumnPtr>
void traceSpectreImg(ColumnPtr const* table, int first, int gate, int n, int length,
                     display::DrawPoint pos, int width, int half) {
  if (gate < 0 || gate > 3 || imgBuffDrawSpectre256[gate] == nullptr) return;
  // With n at 0 or below the loop would not run at all, so it counts as 1.
  n = std::max(n, 1);
  // The width is also the row stride, so it may not exceed what the buffers were created for.
  width = std::min(width, buff_width);
  const int rows = half ? 128 : 256, step = half ? 2 : 1;
  uint8_t* image = imgBuffDrawSpectre256[gate];
  int x = 0;
  // With first 0, n 4, width 500 and length 1000, c runs 0, 4 .. 996 and fills 250 pixel columns;
  // those are drawn with a stride of 500.
  for (int c = first; c < first + n * width && c < length; c += n)
    fillPixelColumn(image, width, x++, display::columnAt(table, length, c), rows, step);
  display::DrawSink& dc = display::drawSink();
  // Pixel columns past the table's end would show an older page.
  if (x > 0) dc.drawPaletteImage(image, pos.x, pos.y, x, rows, width);
  dc.flush();
}

template <class ColumnPtr>
void traceSpectreImgDIAG(ColumnPtr const* table, int first, int /*unused*/, int end,
                         display::DrawPoint pos, int width, int half) {
  // Overwrites whatever page traceSpectreImg() left in the buffer of gate 1.
  uint8_t* image = imgBuffDrawSpectre256[1];
  if (image == nullptr) return;
  width = std::min(width, buff_width);
  const int rows = half ? 128 : 256, step = half ? 2 : 1;
  int x = 0;
  // The same step thins both columns and bins: at width 400 in half height, 200 pixel columns are
  // filled.
  for (int c = first; c < first + width && c < end; c += step)
    fillPixelColumn(image, width, x++, display::columnAt(table, end, c), rows, step);
  display::DrawSink& dc = display::drawSink();
  // In half height only the left half is filled: the rest would be stale.
  if (x > 0) dc.drawPaletteImage(image, pos.x, pos.y, x, rows, width);
  dc.flush();
}

void showResolutionChange(display::DrawPoint pos) {
  display::DrawSink& dc = display::drawSink();
  dc.setStrokeWidth(1);
  // A direct RGB stroke colour, not a palette index, so the line stays white whichever table is
  // loaded.
  dc.setStrokeColor(0xFEFEFE);
  dc.drawLine(pos.x, pos.y, pos.x, pos.y + 256);
}

// The template bodies live in this source file, so other sources can link only against the pointer
// types instantiated here; a new column type needs its own lines.
template void traceSpectreImg(ColonneSpectre* const*, int, int, int, int, display::DrawPoint, int, int);
template void traceSpectreImg(uint8_t* const*, int, int, int, int, display::DrawPoint, int, int);
template void traceSpectreImgDIAG(ColonneSpectre* const*, int, int, int, display::DrawPoint, int, int);
template void traceSpectreImgDIAG(uint8_t* const*, int, int, int, display::DrawPoint, int, int);
