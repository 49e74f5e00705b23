/*
 * Places small arrows over a spectrum to mark where a beat peaked, ended and began to flow. The
 * forward and reverse entry points only choose column words, colours and direction, pack them in a
 * MarkerWords and hand over to traceBeat, which does the lookups and the geometry for both.
 * Distances stored in the flagged column count table columns and are divided by `n` to become
 * pixels. The arrows go to the sink that display::drawSink() returns at the time of the call.
 */
#include "common/display/marker_trace.h"

#include <algorithm>
#include <climits>

#include "common/display/column_access.h"
#include "common/display/palette.h"

namespace {

using display::DrawPoint;
using display::DrawSink;

struct Offset {
  int dx, dy;
};

// Lines from `from` (relative to p) to each of `to`.
void fan(DrawSink& dc, DrawPoint p, Offset from, const Offset* to, int count) {
  for (int i = 0; i < count; ++i) dc.drawLine(p.x + from.dx, p.y + from.dy, p.x + to[i].dx, p.y + to[i].dy);
}

}  // namespace

// A type outside 1 to 4 draws nothing. The outline comes first and the coloured strokes after it,
// so that the colour lies on top where they overlap.
void traceFleche(DrawPoint point, uint32_t colour, int type, int direction) {
  DrawSink& dc = display::drawSink();
  const DrawPoint p{point.x, point.y - 2};
  const int d = direction == -1 ? 1 : -1;  // the arrow points toward the curve
  const Offset origin{0, 0};
  switch (type) {
    case 1: {
      const Offset head[] = {{2, 4 * d}, {-2, 4 * d}};
      dc.setStrokeColor(kColorArrowOutline);
      dc.setStrokeWidth(1);
      fan(dc, p, origin, head, 2);
      dc.setStrokeColor(colour);
      dc.setStrokeWidth(2);
      dc.drawLine(p.x, p.y + d, p.x, p.y + 10 * d);
      fan(dc, p, {0, d}, head, 2);
      break;
    }
    case 2:
    case 3: {
      const Offset mark2[] = {{-7, 7 * d}, {0, 3 * d}, {-3, 0}};
      const Offset mark3[] = {{10, 10 * d}, {0, 4 * d}, {4, 0}};
      const Offset* lines = type == 2 ? mark2 : mark3;
      dc.setStrokeColor(kColorArrowOutline);
      dc.setStrokeWidth(5);
      fan(dc, p, origin, lines, 3);
      dc.setStrokeColor(colour);
      dc.setStrokeWidth(2);
      fan(dc, p, origin, lines, 3);
      break;
    }
    // This shape has fixed offsets and does not use `d`, so it looks the same for both directions.
    case 4: {
      const Offset outline[] = {{5, 2}, {-5, 2}};
      const Offset head[] = {{5, 4}, {-5, 4}};
      dc.setStrokeColor(kColorArrowOutline);
      dc.setStrokeWidth(1);
      fan(dc, p, {0, 1}, outline, 2);
      dc.setStrokeColor(colour);
      dc.setStrokeWidth(2);
      dc.drawLine(p.x, p.y, p.x, p.y + 12);
      fan(dc, p, origin, head, 2);
      break;
    }
    default:
      break;
  }
}

namespace {

// An index before the table is taken from its end; one still outside is 0.
int wrapIndex(int i, int length) {
  if (i < 0) i += length;
  if (i < 0 || i >= length) i = 0;
  return i;
}

// Filled by position in traceMarker and traceMarkerN: a field moved here must move there too, and
// two swapped ints would still compile.
struct MarkerWords {
  int beatFlag, endDist, sysMinusFlow, height, sysDist;
  uint32_t systoleColour, diastoleColour;
  int direction;
};

template <class ColumnPtr>
void traceBeat(ColumnPtr const* table, int baseline, int length, int c, DrawPoint pos, int n, int half,
               int toProbe, const MarkerWords& m) {
  using display::columnAt;
  const ColonneSpectre* col = columnAt(table, length, c);
  if (col == nullptr || col->w(m.beatFlag) != 1) return;
  n = std::max(n, 1);
  const int o = half ? baseline + 128 : 2 * baseline;
  const bool forward = m.direction == 1;
  const int ybase = pos.y + (forward ? 256 : 257) - o;
  const int sign = forward ? -1 : 1;  // heights go up for forward flow

  // Systolic peak.
  const int sysDist = col->w(m.sysDist);
  // The distance may reach back past column 0: c = 5 and distance 10 in a table of 100 read column
  // 95.
  if (const ColonneSpectre* peak = columnAt(table, length, wrapIndex(c - sysDist, length))) {
    int ys = peak->sw(m.height);
    if (half) ys /= 2;
    traceFleche({pos.x - sysDist / n, ybase + sign * ys}, m.systoleColour, 1, m.direction);
  }

  // End of the beat: the highest envelope of the group it falls in.
  const int endDist = col->w(m.endDist);
  int j = wrapIndex(c - endDist - n, length);
  // Rounds down to a multiple of `n`, the first column of a group: c = 60, distance 30 and n = 2
  // give 28, so columns 28 and 29 are searched.
  j = j / n * n;
  int yd = INT_MIN;
  for (int k = j; k < j + n; ++k)
    if (const ColonneSpectre* e = columnAt(table, length, k)) yd = std::max(yd, int(e->sw(m.height)));
  // INT_MIN is left only when no column of the group could be read; then there is no arrow.
  if (yd != INT_MIN) {
    if (half) yd /= 2;
    if (toProbe) yd = 0;
    traceFleche({pos.x - (endDist / n + 1), ybase + sign * yd}, m.diastoleColour, 2, m.direction);
  }

  // Start of flow, TO probes only.
  const int flow = col->w(m.sysMinusFlow);
  if (toProbe && flow >= 1) traceFleche({pos.x - flow / n, ybase}, kColorFlowMarker, 3, m.direction);
}

}  // namespace

template <class ColumnPtr>
void traceMarker(ColumnPtr const* table, int baseline, int length, int c, DrawPoint pos, int n, int half,
                 int toProbe) {
  const MarkerWords m{colw::kFwdBeatFlag, colw::kFwdEndDist, colw::kFwdSysMinusFlow, colw::kFwdHeight,
                      colw::kFwdSysDist,  getColorRed(),     getColorGreen(),        1};
  traceBeat(table, baseline, length, c, pos, n, half, toProbe, m);
}

template <class ColumnPtr>
void traceMarkerN(ColumnPtr const* table, int baseline, int length, int c, DrawPoint pos, int n,
                  int half, int toProbe) {
  const MarkerWords m{colw::kRevBeatFlag, colw::kRevEndDist, colw::kRevSysMinusFlow, colw::kRevHeight,
                      colw::kRevSysDist,  kColorRevSystole,  kColorRevDiastole,      -1};
  traceBeat(table, baseline, length, c, pos, n, half, toProbe, m);
}

// The template bodies are in this source file, so each pointer type that callers use needs its
// instantiation here, or the link fails.
template void traceMarker(ColonneSpectre* const*, int, int, int, DrawPoint, int, int, int);
template void traceMarker(uint8_t* const*, int, int, int, DrawPoint, int, int, int);
template void traceMarkerN(ColonneSpectre* const*, int, int, int, DrawPoint, int, int, int);
template void traceMarkerN(uint8_t* const*, int, int, int, DrawPoint, int, int, int);
