/*
 * Draws envelopes and markers from stored columns, reading 16-bit words at fixed positions. The
 * public functions only supply word numbers, colours or directions and a small function from word
 * value to y; two shared templates do the column lookup and the drawing. Curves are drawn one
 * segment per call, so the caller advances column and point together, while markers cover the
 * whole table in one call. Forward and reverse forms share a zero line at (256 - 2b) / d below the
 * origin.
 */
#include "common/display/stored_trace.h"

#include <algorithm>
#include <cstring>

#include "common/display/marker_trace.h"
#include "common/display/palette.h"

namespace {

using display::DrawPoint;

// Word n of a stored column (little-endian, like the file it came from).
int word(const uint8_t* col, int n) {
  // Copying the bytes works at any alignment of the column, and the unsigned type keeps the result
  // in 0..65535.
  uint16_t v;
  std::memcpy(&v, col + 2 * n, sizeof v);
  return v;
}

// Gives nullptr both for a missing column and for an index outside the table, so callers need one
// test only.
const uint8_t* column(const uint8_t* const* table, int i) {
  return i >= 0 && i < kStoredColumns ? table[i] : nullptr;
}

int divisor(int half) { return half == 1 ? 2 : 1; }

struct Curve {
  int bit, word;
  bool second;  // second curve colour, else the background's envelope colour
};

// One segment per chosen curve, from column i - d to column i; `point`
// maps a clamped word value to its y.
template <class Point>
void traceCurves(const uint8_t* const* table, int courbe, int i, DrawPoint pt, int white, int half,
                 const Curve* curves, int count, Point point) {
  const int d = divisor(half);
  // Column 0 never starts a segment: the first one drawn ends at column 2 in full height and at
  // column 3 in half height.
  if (i - d <= 0) return;
  const uint8_t* cur = column(table, i);
  const uint8_t* prev = column(table, i - d);
  if (cur == nullptr || prev == nullptr) return;
  display::DrawSink& dc = display::drawSink();
  dc.setStrokeWidth(2);
  for (int k = 0; k < count; ++k) {
    const Curve& c = curves[k];
    if (!(courbe & c.bit)) continue;
    dc.setStrokeColor(c.second ? kColorStoredSecondCurve
                               : (white ? kColorEnvelopeWhiteBg : kColorEnvelopeDarkBg));
    dc.drawLine(pt.x - 1, point(word(prev, c.word), d), pt.x, point(word(cur, c.word), d));
  }
}

int firstColumn(int mode) { return mode == 1 || mode == 2 ? 288 : 0; }

struct MarkWords {
  int first, second, direction;
};

template <class Y>
void traceMarks(const uint8_t* const* table, DrawPoint origin, int half, int mode, MarkWords m, Y y) {
  const int d = divisor(half);
  const int from = firstColumn(mode);
  for (int k = from; k < kStoredColumns; ++k) {
    const uint8_t* col = column(table, k);
    if (col == nullptr) continue;
    // In half height two neighbouring columns share a pixel: with start 288, columns 400 and 401
    // both fall 56 pixels right of the origin.
    const int x = origin.x + (k - from) / d;
    // A zero word means no marker. The two kinds are tested separately, so one column can carry
    // both.
    if (const int w = word(col, m.first)) traceFleche({x, y(w, d)}, getColorRed(), 1, m.direction);
    if (const int w = word(col, m.second)) traceFleche({x, y(w, d)}, kColorStoredSecondMark, 2, m.direction);
  }
}

}  // namespace

void traceEnveloppeImagePres(const uint8_t* const* table, int courbe, int b, int i, DrawPoint pt, int white,
                             int half) {
  static const Curve curves[] = {{1, 129, false}, {2, 130, true}, {4, 131, false}};
  traceCurves(table, courbe, i, pt, white, half, curves, 3, [&](int w, int d) {
    // The clamp comes after the baseline shift, so a curve stays inside the image: word 250 with b
    // 20 gives 290, held at 255, one pixel below pt.y in full height.
    const int v = std::min(w + 2 * b, 255);
    return pt.y + (256 - v) / d;
  });
}

void traceEnveloppeImagePresN(const uint8_t* const* table, int courbe, int b, int i, DrawPoint pt, int white,
                              int half) {
  static const Curve curves[] = {{1, 135, false}, {2, 136, true}};
  traceCurves(table, courbe, i, pt, white, half, curves, 2, [&](int w, int d) {
    // Here the word alone is clamped and the baseline is taken off afterwards: word 300 with b 10
    // gives 255 + 256 - 20 = 491.
    const int v = std::min(w, 255);
    return pt.y + (v + 256 - 2 * b) / d;
  });
}

void traceMarkerImagePres(const uint8_t* const* table, int b, DrawPoint origin, int half, int mode) {
  traceMarks(table, origin, half, mode, {133, 134, 1},
             [&](int w, int d) { return origin.y + (256 - 2 * b - w) / d; });
}

void traceMarkerImagePresN(const uint8_t* const* table, int b, DrawPoint origin, int half, int mode) {
  traceMarks(table, origin, half, mode, {137, 128, -1},
             [&](int w, int d) { return origin.y + (w - 2 * b + 256) / d; });
}
