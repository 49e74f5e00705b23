// A palette image drawn on fewer (or more) rows than it holds: each drawn
// row shows the image row at its place, so that a picture computed on a
// fixed depth scale fills a pane of another height with every depth at its
// own place on the pane's scale.
#pragma once
#include <cstdint>

namespace display {

class DrawSink;

// The image of `h` rows (w pixels each, rows `bpl` bytes apart) drawn at
// (x, y) on `rows` rows: drawn row r shows image row r x h / rows.
void drawPaletteImageOnRows(DrawSink& sink, const uint8_t* pixels, int x, int y, int w, int h, int bpl, int rows);

}  // namespace display
