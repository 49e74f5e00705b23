/*
 * Draws a gate's spectrum columns with their curves and markers, choosing the source by state: the
 * acquisition ring when live, the ordered ring or an event's window when replaying or frozen. The
 * widget's draw function picks between a whole frozen picture and the live columns still missing.
 * All gates share one sweep position, pos_col_aff, which only gate 0 moves, so the other gates
 * work out their places from it. last_col_drawn and resol_M1 carry each gate's progress and last
 * resolution from one draw to the next.
 */
#include "monitor/state/replay_state.h"
#include "monitor/display/spectre_draw.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "common/display/envelope_trace.h"
#include "common/display/live_sweep.h"
#include "common/display/marker_trace.h"
#include "common/display/modem_image.h"
#include "common/display/palette.h"
#include "common/display/spectre_image.h"
#include "common/processing/param_spectre.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/modem_draw.h"
#include "monitor/display/page_math.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/event_list.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/labels/parameter_labels.h"
#include "platform/gui/pg_draw.h"

using display::DrawPoint;

namespace {

// Never below 1, since callers divide by it and take remainders.
int columnsPerPixel() { return std::max(speedDopp, 1); }
int halfHeight() { return mode_widget != 1 ? 1 : 0; }
int toFlag(int gate) { return isTOProbe(pCurrentDopp[gate]->probeType) ? 1 : 0; }

ColonneSpectre* const* orderedRing(int gate) { return bufferOrder + gate * kRingLength; }
ColonneSpectre* const* eventWindow(int gate) { return pTab_event + gate * kEventWindowLength; }

// The curves of the group that ends at column k, drawn at pixel x.
void traceCurves(ColonneSpectre* const* table, int length, int gate, int k, DrawPoint at, int n) {
  const DoppGate& d = *pCurrentDopp[gate];
  if (CurrentParamSpectre.showForward == 1)
    traceEnveloppeRT(table, d.baseline, length, k, at, courbeAff, n, halfHeight(),
                     d.modeEmbole == 1 ? 1 : 0);
  if (CurrentParamSpectre.showReverse == 1)
    traceEnveloppeNRT(table, d.baseline, length, k, at, courbeAff, n, halfHeight());
}

void traceMarkers(ColonneSpectre* const* table, int length, int gate, int k, DrawPoint at, int n) {
  const int b = pCurrentDopp[gate]->baseline;
  if (CurrentParamSpectre.showForward == 1) traceMarker(table, b, length, k, at, n, halfHeight(), toFlag(gate));
  if (CurrentParamSpectre.showReverse == 1) traceMarkerN(table, b, length, k, at, n, halfHeight(), toFlag(gate));
}

// Resolution marks and curves of `count` pixel columns of a page from column c.
void tracePageCurves(ColonneSpectre* const* table, int length, int gate, int c, int end, int n, DrawPoint origin) {
  int x = origin.x;
  for (int k = c; k < end && k < length; k += n, ++x) {
    const ColonneSpectre* col = table[k];
    // An absent column leaves a gap: x still moves on in the loop header, so later columns keep
    // their places.
    if (col == nullptr) continue;
    const uint16_t resol = col->w(colw::kResolution);
    // Callers first set resol_M1 to the resolution of the page's first column, if present, so the
    // left edge gets no mark. With columns 0 to 299 at 4 and the rest at 5, only column 300 gets
    // one.
    if (flag_resol_monit_OK == 1 && resol != resol_M1[gate]) {
      showResolutionChange({x, origin.y});
      std::printf("change resol : %d / %d\n", resol, resol_M1[gate]);
    }
    resol_M1[gate] = resol;
    modeHS_M1[gate] = col->w(colw::kModeHS);
    traceCurves(table, length, gate, k, {x, origin.y}, n);
  }
}

// Side 0 takes gate 0, and gate 1 only with probe type 5 or 14; side 1 takes gate 2 alone. Any
// other side value matches every gate.
bool gateOfSide(int side, int gate) {
  if (side == 0) return gate == 0 || (gate == 1 && (pCurrentDopp[1]->probeType == 5 || pCurrentDopp[1]->probeType == 14));
  if (side == 1) return gate == 2;
  return true;
}

const EmboleEvent* emboleOf(const EventRecord* ev) {
  // The detail record is read as an EmboleEvent only for types up to 1; higher types give null,
  // and so no arrow.
  if (ev == nullptr || ev->type > 1) return nullptr;
  return static_cast<const EmboleEvent*>(ev->detail);
}

bool gateInUse(int gate) { return pCurrentDopp[gate] != nullptr && pCurrentDopp[gate]->probeType != 0; }

// The first gate in use whose spectrum widget this is, or -1.
int gateOfSpectreWidget(PtWidget_t* w) {
  for (int g = 0; g < 4; ++g)
    if (gateInUse(g) && ptRawSpectre[g] == w) return g;
  return -1;
}

// Per gate the last live column drawn, -1 when a new sweep starts.
int last_col_drawn[4] = {-1, -1, -1, -1};

void drawSpectreAt(int c, int gate, DrawPoint canvas, int pos);
void drawLiveColumns(int gate, DrawPoint origin);

constexpr int kMaxPageOverlays = 4;
PageOverlay page_overlays[kMaxPageOverlays] = {};
int nb_page_overlays = 0;

void drawPageOverlays(DrawPoint origin) {
  for (int i = 0; i < nb_page_overlays; ++i) page_overlays[i](origin);
}

EventRecord* currentEvent() {
  if (num_current_event < 0 || num_current_event >= nb_event || num_current_event >= 1000) return nullptr;
  return tab_event[num_current_event];
}

}  // namespace

// Replay counts as live here, even for an event. The frozen forms need both acquisition and replay
// to be stopped, and flag_record_full_spectre decides whether an event shows its own window or a
// ring page with the arrow on top.
void rawDrawSpectre(PtWidget_t* w, PhTile_t* damage) {
  const int gate = gateOfSpectreWidget(w);
  if (gate < 0) return;
  setPaletteSpectre(0);
  PhRect_t canvas;
  PtCalcCanvas(w, &canvas);
  const DrawPoint origin{canvas.ul.x, canvas.ul.y};
  const bool acquiring = fftStarted == 1;
  const bool replaying = fftTimerStarted == 1;
  // Every path from here on must reach PtClipRemove, so the return for an unknown widget comes
  // before the clip is added.
  PtClipAdd(w, &canvas);
  if (flag_event == 1 && flag_record_full_spectre == 0 && !(acquiring || replaying)) {
    displayDataEvent(currentEvent(), num_col_aff, gate, origin);
  } else if (flag_event == 1 && flag_record_full_spectre == 0 && acquiring && flag_window == 1) {
    // A dialog holds the window: live drawing waits.
  } else if (!acquiring && !replaying) {
    displayData(num_col_aff, gate, origin);
    if (flag_event == 1) displayMarkerEventFullSpectre(currentEvent(), gate, origin);
  } else {
    // The first draw of a sweep lets the base class paint the widget, then resets the graphics
    // context before any column is drawn. Later draws add columns over what is already there.
    if (damage_spectre_ok[gate] == 0) {
      PtSuperClassDraw(PtBasic, w, damage);
      PgDefaultGC(nullptr);
      damage_spectre_ok[gate] = 1;
      last_col_drawn[gate] = -1;  // a new sweep: nothing to catch up
    }
    drawLiveColumns(gate, origin);
  }
  PtClipRemove();
}

void rawDrawSpectrePrev(PtWidget_t*, PhTile_t*) {}

void drawSpectre(int c, int gate) {
  if (gate < 0 || gate > 3 || ptRawSpectre[gate] == nullptr) return;
  PhRect_t canvas;
  PtCalcCanvas(ptRawSpectre[gate], &canvas);
  drawSpectreInCanvas(c, gate, {canvas.ul.x, canvas.ul.y});
}

void damageSpectreWidget(int gate) {
  if (gate < 0 || gate > 3 || ptRawSpectre[gate] == nullptr) return;
  PtDamageWidget(ptRawSpectre[gate]);
}

void drawSpectreAcq() {
  for (int g = 0; g < 4; ++g) {
    if (!gateInUse(g)) continue;
    damageSpectreWidget(g);
    // There is one M-mode widget for each pair of gates: gate 0 damages widget 0 and gate 2
    // damages widget 1.
    if (CurrentParamSpectre.modeM == 1 && (g == 0 || g == 2)) damageModeMWidget(g / 2);
  }
}

void drawSpectreInCanvas(int c, int gate, DrawPoint canvas) { drawSpectreAt(c, gate, canvas, pos_col_aff); }

void drawLiveColumnsInCanvas(int gate, DrawPoint canvas) {
  if (gate >= 0 && gate < 4) drawLiveColumns(gate, canvas);
}

namespace {

void drawSpectreAt(int c, int gate, DrawPoint canvas, int pos) {
  if (gate < 0 || gate > 3) return;
  ColonneSpectre* const* table;
  int length = kRingLength;
  if (fftTimerStarted == 1) {
    table = flag_event == 1 ? eventWindow(gate) : orderedRing(gate);
    if (flag_event == 1) length = kEventWindowLength;
  } else {
    table = tab_ech_FFT + gate * kRingLength;
  }
  if (c < 0 || c >= length || table[c] == nullptr) return;
  const int n = columnsPerPixel();
  // Fixed before gate 0 moves the sweep below, so the column lands on the old position and
  // pos_col_aff already names the next one.
  const DrawPoint at{canvas.x + pos, canvas.y};
  // Only columns divisible by n get a pixel column. With n = 3, columns 0, 3 and 6 are drawn and
  // move the sweep three places, while the markers below are traced for each column, so a beat
  // between them is not lost.
  if (c % n == 0) {
    if (gate == 0) pos_col_aff = nextSweepPos(pos_col_aff, raw_w);
    const ColonneSpectre* col = table[c];
    const uint16_t resol = col->w(colw::kResolution);
    traceSpectre(col->bins, resol, at, pCurrentDopp[gate]->baseline, gate, halfHeight());
    if (fftTimerStarted == 1 && resol != resol_M1[gate]) affResolution(pCurrentDopp[gate]->resolution);
    resol_M1[gate] = resol;
    traceCurves(table, length, gate, c, at, n);
  }
  traceMarkers(table, length, gate, c, at, n);
}

// Rounds down where C++ division rounds towards zero, because a count reaching back past column 0
// makes the dividend negative. With n = 3, target 10 and count 12, columns -1 to 10 hold four
// multiples of 3: 3 - floorDiv(-2, 3) = 4, where plain division would give 3.
int floorDiv(int a, int n) { return a >= 0 ? a / n : -((-a + n - 1) / n); }

bool drawingWasHeld(int lastDrawn, int target, int length) {
  if (lastDrawn < 0 || length <= 0) return false;
  // Distance forward round the ring, kept positive across its end: from 11990 to 10 in a ring of
  // 12000 it is 20.
  return ((target - lastDrawn) % length + length) % length > kMaxLiveCatchUp;
}

// The live columns of a gate from the one after the last drawn up to
// num_col_aff_acq. Pulses that came faster than the window was drawn leave
// several columns to draw at once: gate 0 moves the sweep for each; the
// other gates put each column where the sweep stood when gate 0 drew it.
void drawLiveColumns(int gate, DrawPoint origin) {
  const int length = fftTimerStarted == 1 && flag_event == 1 ? kEventWindowLength : kRingLength;
  // Read once, so the loop and last_col_drawn end on the same column.
  const int target = num_col_aff_acq;
  const int n = columnsPerPixel();
  int count = liveColumnsBehind(last_col_drawn[gate], target, length);
  // Live acquisition only: a replay's ring still holds the recording's
  // columns from before the replay's start, which the sweep must not show.
  if (fftTimerStarted != 1 && drawingWasHeld(last_col_drawn[gate], target, length)) {
    // A dialog, a menu or a stall held the drawing past what a draw catches
    // up: the pane still shows the sweep of before, without the beats marked
    // meanwhile. The whole sweep is drawn again as it stands now, spectra,
    // envelopes and markers, the sweep's head where it was.
    const int sweep = (raw_w + 1) * n;
    // Until the ring has filled once, only columns 0 to target hold data. With 335 places and n =
    // 3 a sweep is 1005 columns, but at target 600 only 601 are drawn.
    const int received = bufferFill.load() == 1 || length != kRingLength ? length : target + 1;
    count = std::min(sweep, received);
    // Gate 0 moves the sweep as it draws: it starts as many places back.
    if (gate == 0) {
      const int places = raw_w + 1, back = floorDiv(target, n) - floorDiv(target - count, n);
      pos_col_aff = ((pos_col_aff - back) % places + places) % places;
    }
  }
  // Goes from oldest to newest, so the sweep ends at its head and newer columns are drawn over
  // older ones.
  for (int i = count - 1; i >= 0; --i) {
    const int k = ringColumnBefore(target, i, length);
    if (gate == 0) {
      drawSpectreAt(k, 0, origin, pos_col_aff);
      continue;
    }
    // Sweep moves gate 0 made after column k, taken back from where it stands now.
    const int places = raw_w + 1, moves = floorDiv(target, n) - floorDiv(target - i, n);
    // Relies on gate 0 having already drawn up to the same target. With n = 3, target 10 and i =
    // 5, gate 0 has moved twice since column 5, at 6 and 9; from position 1 of 801 places this
    // gives -1, which wraps to 800.
    drawSpectreAt(k, gate, origin, ((pos_col_aff - moves) % places + places) % places);
  }
  last_col_drawn[gate] = target;
}

}  // namespace

int displayData(int c, int gate, DrawPoint origin) {
  setPaletteSpectre(0);
  const int n = columnsPerPixel();
  // Clamped before anything else, so that c can index the ring and the page start is returned even
  // for a gate out of range.
  c = getNumColBeginPage(c);
  if (gate < 0 || gate > 3) return c;
  ColonneSpectre* const* table = orderedRing(gate);
  if (table[c] != nullptr) resol_M1[gate] = table[c]->w(colw::kResolution);
  traceSpectreImg(table, c, gate, n, kRingLength, origin, raw_w, halfHeight());
  tracePageCurves(table, kRingLength, gate, c, c + n * raw_w, n, origin);
  // Markers visit each column of the page, unlike the curves, which step by n; (k - c) / n puts n
  // neighbouring columns on one pixel.
  const int end = c / n * n + n * raw_w;
  for (int k = c; k < end && k < kRingLength; ++k)
    traceMarkers(table, kRingLength, gate, k, {origin.x + (k - c) / n, origin.y}, n);
  drawPageOverlays(origin);
  return c;
}

// Neither the event nor the column argument is read: the spectra come from the gate's event window
// and the arrow from num_current_event, so both must be set beforehand.
void displayDataEvent(EventRecord*, int, int gate, DrawPoint origin) {
  if (flag_record_full_spectre || gate < 0 || gate > 3) return;
  ColonneSpectre* const* table = eventWindow(gate);
  if (table[0] != nullptr) resol_M1[gate] = table[0]->w(colw::kResolution);
  // The step is fixed at 1 whatever speedDopp says, which keeps the event's centre at raw_w / 2.
  traceSpectreImg(table, 0, gate, 1, kEventWindowLength, origin, raw_w, halfHeight());
  const int count = raw_w;  // one column a pixel
  tracePageCurves(table, kEventWindowLength, gate, 0, count, 1, origin);
  std::printf("\ndisplayDataEvent");
  const int f = pCurrentDopp[gate]->freqCode;
  for (int k = 0; k < count && k < kEventWindowLength; ++k) {
    const DrawPoint at{origin.x + k, origin.y};
    traceMarkers(table, kEventWindowLength, gate, k, at, 1);
    if (f == 1 || f == 2) traceMarkerEvent(table, kEventWindowLength, gate, k, at);
  }
  drawPageOverlays(origin);
}

void displayMarkerEventFullSpectre(EventRecord*, int gate, DrawPoint origin) {
  if (gate < 0 || gate > 3) return;
  const int f = pCurrentDopp[gate]->freqCode;
  if (f != 1 && f != 2) return;
  for (int k = 0; k < raw_w && k < kEventWindowLength; ++k)
    traceMarkerEvent(eventWindow(gate), kEventWindowLength, gate, k, {origin.x + k, origin.y});
}

void traceMarkerEvent(ColonneSpectre* const*, int, int gate, int k, DrawPoint p) {
  // Callers offer every column of the window and this test lets one through: column 400 of an
  // 800-pixel pane.
  if (flag_event != 1 || k != raw_w / 2) return;
  if (num_current_event < 0 || num_current_event >= nb_event || num_current_event >= 1000) return;
  const EventRecord* ev = tab_event[num_current_event];
  const EmboleEvent* emb = emboleOf(ev);
  if (emb == nullptr || !gateOfSide(emb->side, gate)) return;

  EventArrowInput in{};
  in.px = p.x;
  in.k = k;
  in.w = raw_w;
  in.f = mode_widget == 1 ? 2 : 1;
  in.modeRecordEvent = mode_record_event;
  in.e = int(emb->openedAt);
  in.h = emb->columnsFollowed;
  in.nbColEnv = nb_col_env;
  in.eventColumn = ev->time;
  // The last event has no successor to compare with; a null entry after it is treated the same
  // way.
  in.last = num_current_event + 1 >= nb_event;
  if (!in.last) {
    const EventRecord* next = tab_event[num_current_event + 1];
    if (next == nullptr) {
      in.last = true;
    } else {
      in.nextColumn = next->time;
      const EmboleEvent* nextEmb = emboleOf(next);
      in.nextEmbolus = nextEmb != nullptr;
      in.nextH = nextEmb ? nextEmb->columnsFollowed : 0;
    }
  }
  int x;
  // When no position can be given, x is left unset and must not be used.
  if (!eventArrowX(in, x)) return;
  // The arrow sits 18 pixels above the image's bottom: with the canvas top at 28 and a height of
  // 256, y is 266.
  const int y = p.y + (mode_widget == 1 ? 256 : 128) - 18;
  traceFleche({x, y}, 0xFFFF00, 4, 1);
}

// Overlays run in the order they were registered, and the table holds four different ones.
void addPageOverlay(PageOverlay overlay) {
  for (int i = 0; i < nb_page_overlays; ++i)
    if (page_overlays[i] == overlay) return;
  assert(nb_page_overlays < kMaxPageOverlays);
  page_overlays[nb_page_overlays++] = overlay;
}
