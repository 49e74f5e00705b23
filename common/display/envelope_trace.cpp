/*
 * Turns the measured words of spectrum columns into line segments one pixel wide that end at
 * pos.x. Both public tracers go through traceCurves, which finds the zero line and the direction;
 * the forward one can add the emboli curves. Nothing is remembered between calls: each reads both
 * ends of its segment from the table, so successive segments join when the caller moves c by n and
 * pos.x by 1. A missing column drops the segment that needs it.
 */
#include "common/display/envelope_trace.h"

#include <algorithm>
#include <climits>

#include "common/display/column_access.h"
#include "common/display/spectre_geometry.h"
#include "common/display/spectre_image.h"

// The tracers below do not read this; they take the curves from their `mask` argument.
int courbeAff = 1;

namespace {

using display::columnAt;

// Largest value of `word` over columns from .. from + n - 1; false when one is missing.
template <class ColumnPtr>
bool groupMax(ColumnPtr const* table, int length, int from, int n, int word, bool isSigned, int& out) {
  // Starts below any word value, so a group of negative signed values keeps its true maximum.
  int best = INT_MIN;
  for (int k = from; k < from + n; ++k) {
    const ColonneSpectre* col = columnAt(table, length, k);
    // One missing column voids the group, and `out` stays as it was: no maximum is drawn from part
    // of a group.
    if (col == nullptr) return false;
    best = std::max(best, isSigned ? int(col->sw(word)) : int(col->w(word)));
  }
  out = best;
  return true;
}

template <class ColumnPtr>
bool wordAt(ColumnPtr const* table, int length, int c, int word, int& out) {
  const ColonneSpectre* col = columnAt(table, length, c);
  if (col == nullptr) return false;
  // Read as signed, so a mean below zero lands on the other side of the zero line.
  out = col->sw(word);
  return true;
}

// Segment from the previous pixel column to this one; dir -1 draws upward.
void segment(display::DrawSink& dc, display::DrawPoint pos, int y0, int dir, int previous, int current) {
  dc.drawLine(pos.x - 1, y0 + dir * previous, pos.x, y0 + dir * current);
}

// Curves of bits 1 and 4: group maxima of the last two groups of n columns.
template <class ColumnPtr>
void traceGroupCurve(display::DrawSink& dc, ColumnPtr const* table, int length, int c, int n, int word,
                     display::DrawPoint pos, int y0, int dir, int half) {
  // The groups end before column c: with n = 4 and c = 20 they are columns 16..19 and 12..15.
  int current, previous;
  if (!groupMax(table, length, c - n, n, word, true, current) ||
      !groupMax(table, length, c - 2 * n, n, word, true, previous))
    return;
  segment(dc, pos, y0, dir, display::curveHeight(previous, half), display::curveHeight(current, half));
}

template <class ColumnPtr>
void traceCurves(ColumnPtr const* table, int baseline, int length, int c, display::DrawPoint pos,
                 int mask, int n, int half, bool forward) {
  // A group of 0 columns would have no maximum, and its two ends would be the same column.
  n = std::max(n, 1);
  const int y0 = display::zeroLineY(pos.y, baseline, half);
  const int dir = forward ? -1 : 1;
  // Column c itself must be in the table, although the group maxima stop at c - 1.
  const bool twoGroups = c - 2 * n >= 0 && c < length;
  display::DrawSink& dc = display::drawSink();
  dc.setStrokeWidth(2);
  if ((mask & 1) && twoGroups) {
    dc.setStrokeColor(kColorEnvelope);
    traceGroupCurve(dc, table, length, c, n, forward ? colw::kFwdHeight : colw::kRevHeight, pos, y0,
                    dir, half);
  }
  // The mean is sampled at single columns, c and c - n, instead of a maximum over groups, so it
  // can start n columns earlier than the envelopes.
  if ((mask & 2) && c - n >= 0 && c < length) {
    int current, previous;
    const int word = forward ? colw::kFwdMean : colw::kRevMean;
    if (wordAt(table, length, c, word, current) && wordAt(table, length, c - n, word, previous)) {
      dc.setStrokeColor(kColorMeanCurve);
      segment(dc, pos, y0, dir, display::curveHeight(previous, half),
              display::curveHeight(current, half));
    }
  }
  // This word carries its direction in its sign: with the upward direction, a negative value dips
  // below the zero line. The reverse tracer therefore has no curve for it.
  if ((mask & 4) && forward && twoGroups) {
    dc.setStrokeColor(kColorEnvelope);
    traceGroupCurve(dc, table, length, c, n, colw::kDirEnvelope, pos, y0, dir, half);
  }
}

// Emboli curve value of a group of columns, in pixels.
int emboliHeight(int value, int half) {
  // Multiplying before the integer division keeps small values: 12 gives 64 at the first scale and
  // 19 at the second, where 12 / 20 would be 0.
  const int scaled = flag_resol_monit_OK == 1 ? value * 32 / 6 : value * 32 / 20;
  return display::curveHeight(scaled, half);
}

template <class ColumnPtr>
void traceEmboliCurves(ColumnPtr const* table, int baseline, int length, int c, display::DrawPoint pos,
                       int n, int half) {
  n = std::max(n, 1);
  if (c - 2 * n < 0 || c >= length) return;
  const int y0 = display::zeroLineY(pos.y, baseline, half);
  // The rows left between the zero line and the image bottom. With full height, pos.y 0 and a zero
  // line at 236 that is 20; it is 0 when the zero line lies below the image.
  const int toBottom = std::max(0, pos.y + display::imageRows(half) - y0);
  display::DrawSink& dc = display::drawSink();
  dc.setStrokeWidth(2);
  dc.setStrokeColor(kColorEmboliCurve);
  int current, previous;
  // These words are read as unsigned, unlike the curves above. The forward and reverse curves are
  // tested apart, so one can be drawn without the other.
  if (groupMax(table, length, c - n, n, colw::kEmboliFwd, false, current) &&
      groupMax(table, length, c - 2 * n, n, colw::kEmboliFwd, false, previous))
    segment(dc, pos, y0, -1, emboliHeight(previous, half), emboliHeight(current, half));
  // Downward values stop at the image bottom: 60 at the second scale is 96, and with 20 rows left
  // it is drawn at 20.
  if (groupMax(table, length, c - n, n, colw::kEmboliRev, false, current) &&
      groupMax(table, length, c - 2 * n, n, colw::kEmboliRev, false, previous))
    segment(dc, pos, y0, 1, std::min(emboliHeight(previous, half), toBottom),
            std::min(emboliHeight(current, half), toBottom));
}

}  // namespace

template <class ColumnPtr>
void traceEnveloppeRT(ColumnPtr const* table, int baseline, int length, int c, display::DrawPoint pos,
                      int mask, int n, int half, int emboliCurve) {
  traceCurves(table, baseline, length, c, pos, mask, n, half, true);
  // Drawn last, over the other curves, and not governed by `mask`: a mask of 0 still leaves the
  // emboli curves.
  if (emboliCurve == 1) traceEmboliCurves(table, baseline, length, c, pos, n, half);
}

template <class ColumnPtr>
void traceEnveloppeNRT(ColumnPtr const* table, int baseline, int length, int c,
                       display::DrawPoint pos, int mask, int n, int half) {
  traceCurves(table, baseline, length, c, pos, mask, n, half, false);
}

// The template bodies are in this source file, so each pointer type that callers use must be
// instantiated here or the link fails.
template void traceEnveloppeRT(ColonneSpectre* const*, int, int, int, display::DrawPoint, int, int,
                               int, int);
template void traceEnveloppeRT(uint8_t* const*, int, int, int, display::DrawPoint, int, int, int, int);
template void traceEnveloppeNRT(ColonneSpectre* const*, int, int, int, display::DrawPoint, int, int,
                                int);
template void traceEnveloppeNRT(uint8_t* const*, int, int, int, display::DrawPoint, int, int, int);
