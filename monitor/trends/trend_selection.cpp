/*
 * Keeps the choice of indices drawn as trends, with a pane's fill colour as the record of that
 * choice: each slot colour stands for one trend slot. A click on a pane takes a colour from the
 * stack in current_color or gives it back, then setTrendIndices reads the colours of the panes and
 * rebuilds the slot list from them. setColorTrendIndices goes the other way and paints the panes
 * from the slots. trend_index counts the colours taken, so it must move together with the pane
 * colours.
 */
#include "monitor/trends/trend_selection.h"
#include "monitor/state/replay_state.h"

#include <cstdio>
#include <cstring>

#include "common/processing/index_names.h"
#include "common/records/gate_records.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/intake/column_processing.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/trends/click_events.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/state/trend_slots.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/state/draw_state.h"
#include "platform/gui/contrast.h"
#include "monitor/state/window_tables.h"
#include "platform/gui/pt_resources.h"

namespace {

// The position of a colour is its slot number. The colours must differ, because trendSlotOfColor
// returns the first match.
const uint32_t kSlotColors[kNbTrendSlots] = {Pg_blue, Pg_red, Pg_green, Pg_purple};

// The arrays go by entry first and gate second, so entry 2 of gate 1 is paneArray(2)[1]. k is not
// checked here; callers keep it within 0 to 3.
PtWidget_t** paneArray(int k) {
  static PtWidget_t** const arrays[4] = {ptPaneIndexName0, ptPaneIndexName1, ptPaneIndexName2, ptPaneIndexName3};
  return arrays[k];
}

bool gateInUse(int g) { return g >= 0 && g < 4 && pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }

uint32_t paneColor(PtWidget_t* pane) { return pane ? uint32_t(PtGetLong(pane, Pt_ARG_FILL_COLOR)) & 0xFFFFFF : kPaneFree; }

// Zeroes the whole buffer first, so no tail of an older text remains. A text of size characters or
// more fills it without a closing zero, so a reader must bound its read as affTrendIndices does.
void copyText(char* out, size_t size, const char* text) {
  std::memset(out, 0, size);
  if (text) std::strncpy(out, text, size);
}

InputIndex* inputRecord(int n) {
  if (!monitorProcessing.analog || n < 0 || n >= kNbInputEntries) return nullptr;
  return &monitorProcessing.analog->InputIndexList[n];
}

// Every pane that can carry a trend colour: the index panes of the gates
// in use and, with the analog-input module, the four input panes.
template <class F>
void forEachSelectablePane(F f) {
  for (int g = 0; g < 4; ++g)
    if (gateInUse(g))
      for (int k = 0; k < 4; ++k)
        if (PtWidget_t* p = paneArray(k)[g]) f(p);
  if (mode_module_Q7 == 1)
    for (PtWidget_t* p : ptPaneInputIndex)
      if (p) f(p);
}

// The count says fewer panes are coloured than there are: count them
// again and put the colours not in use back on the free stack.
void recountTrendColours() {
  bool used[kNbTrendSlots] = {};
  int count = 0;
  forEachSelectablePane([&](PtWidget_t* p) {
    const int s = trendSlotOfColor(paneColor(p));
    if (s < 0) return;
    ++count;
    used[s] = true;
  });
  // Entries of current_color from trend_index upward are the free colours. With red and purple on
  // panes, trend_index becomes 2 and the array reads red, purple, blue, green, so the next pane
  // chosen turns blue.
  trend_index = count > kNbTrendSlots ? kNbTrendSlots : count;
  int top = 0;
  for (int s = 0; s < kNbTrendSlots; ++s)
    if (used[s] && top < trend_index) current_color[top++] = kSlotColors[s];
  for (int s = 0; s < kNbTrendSlots; ++s)
    if (!used[s] && top < kNbTrendSlots) current_color[top++] = kSlotColors[s];
}


// Slot filled from index entry `e` of a gate's table (into `slot`).
void fillFromEntry(TrendIndex& t, int slot, const StructIndice& e, int entry, int gate) {
  const int name = e.nameNo, unit = e.unitNo;
  copyText(t.name, sizeof t.name, name >= 0 && name < kNbIndices && pStr_IndiceShort ? pStr_IndiceShort[name] : "");
  copyText(t.unit, sizeof t.unit, unit >= 0 && unit < kNbIndexUnits ? list_unit[unit] : "");
  copyText(t.format, sizeof t.format, unit >= 0 && unit < kNbIndexUnits ? list_prec[unit] : "%1.1f");
  t.id = e.id;
  t.entry = entry;
  // A gate number of 0 or more marks a slot fed by a gate; fillFromInput stores -1 here, and
  // setColorTrendIndices tells the two kinds apart by it.
  t.num_spectre = gate;
  t.rangeMin = e.clampMin;
  t.rangeMax = e.clampMax;
  t.scaleMin = e.trendMin;
  t.scaleMax = e.trendMax;
  // The alarm limits come from the entry's scaleMin and trendRef, while the drawn scale comes from
  // trendMin and trendMax. The scale dialog's OK writes them back to the same fields.
  t.alarmMin = e.scaleMin;
  t.alarmMax = e.trendRef;
  // The direction belongs to the slot and not to the index, so it stays when another index takes
  // this colour.
  t.direction = TrendIndexPos[slot];
  t.inUse = 1;
}

// Slot filled from analog input n; the input record is marked as in it.
void fillFromInput(TrendIndex& t, int slot, int n) {
  InputIndex* in = inputRecord(n);
  if (!in) return;
  char name[61] = {}, unit[21] = {};
  std::memcpy(name, in->name, 60);
  std::memcpy(unit, in->unit, 20);
  copyText(t.name, sizeof t.name, name);
  copyText(t.unit, sizeof t.unit, unit);
  char format[16];
  std::snprintf(format, sizeof format, "%%2.%d", int(in->decimals));
  copyText(t.format, sizeof t.format, format);
  t.id = -1;
  t.entry = n;
  t.num_spectre = -1;
  t.rangeMin = in->clampMin;
  t.rangeMax = in->clampMax;
  // The slot's previous scale decides here, so t must arrive holding the old slot values. With a
  // clampMin of 0, an old minimum of -10 gives 0 and an old minimum of 5 gives the input's
  // trendMin; the maximum mirrors this.
  t.scaleMin = in->clampMin > t.scaleMin ? in->clampMin : in->trendMin;
  t.scaleMax = t.scaleMax > in->clampMax ? in->clampMax : in->trendMax;
  t.alarmMin = in->displayMin;
  t.alarmMax = in->displayMax;
  t.inUse = 1;
  (void)slot;
}

// word160 is the in-trend flag and word0 the slot number. setTrendIndices clears only the flag, so
// word0 means something only while word160 is 1.
void markInputInTrend(int slot, int n) {
  if (InputIndex* in = inputRecord(n)) {
    in->word160 = 1;
    in->word0 = slot;
  }
}

}  // namespace

int trendSlotOfColor(uint32_t color) {
  for (int s = 0; s < kNbTrendSlots; ++s)
    if (kSlotColors[s] == (color & 0xFFFFFF)) return s;
  return -1;
}

// White text on a slot colour, unless white reads below 4.5:1 there and
// black reads better: three of the four slot colours are light, and the
// index names and values on them must read.
static uint32_t readableTextOn(uint32_t color) {
  const double onWhite = contrastRatio(color, 0xFFFFFF), onBlack = contrastRatio(color, 0x000000);
  return onWhite >= 4.5 || onWhite >= onBlack ? 0xFFFFFF : 0x000000;
}

// Painting the fill also changes what the next setTrendIndices will read from the pane. The direct
// children get the same text colour so that they stay readable on the new fill.
void setTextColorIndice(PtWidget_t* pane, uint32_t color) {
  if (!pane) return;
  PtSetResource(pane, Pt_ARG_FILL_COLOR, color, 0);
  const uint32_t text = color == kPaneFree ? 0x000000 : readableTextOn(color);
  PtSetResource(pane, Pt_ARG_COLOR, text, 0);
  for (PtWidget_t* c = PtWidgetChildFront(pane); c; c = PtWidgetBrotherBehind(c)) PtSetResource(c, Pt_ARG_COLOR, text, 0);
}

void fillTrendList(int slot, const StructIndice* table, int entry, int gate) {
  if (slot < 0 || slot >= kNbTrendSlots || !table || entry < 0 || entry >= kMaxIndexEntries) return;
  // The slot is filled in a local copy and stored in one assignment under the mutex, so a reader
  // holding that mutex cannot meet a half-filled slot. An argument out of range leaves the slot as
  // it was.
  TrendIndex t = trendSlotCopy(slot);
  fillFromEntry(t, slot, table[entry], entry, gate);
  std::lock_guard<std::mutex> lock(trend_slots_mutex);
  TrendIndexList[slot] = t;
}

void getTrendIndexName(const StructIndice* table, uint32_t color, int entry, int gate) {
  const int slot = trendSlotOfColor(color);
  if (slot >= 0) fillTrendList(slot, table, entry, gate);
}

void fillInputTrendList(int slot, int input) {
  if (slot < 0 || slot >= kNbTrendSlots || !inputRecord(input)) return;
  TrendIndex t = trendSlotCopy(slot);
  fillFromInput(t, slot, input);
  std::lock_guard<std::mutex> lock(trend_slots_mutex);
  TrendIndexList[slot] = t;
}

void getInputIndexName(uint32_t color, int input) {
  const int slot = trendSlotOfColor(color);
  if (slot < 0) return;
  fillInputTrendList(slot, input);
  markInputInTrend(slot, input);
}

void setTrendIndices() {
  TrendIndex slots[kNbTrendSlots];
  for (int s = 0; s < kNbTrendSlots; ++s) slots[s] = trendSlotCopy(s);
  for (int g = 0; g < 4; ++g) setIndices(g, num_filter);
  // Only the texts and inUse are reset. The old scales stay in the copies because fillFromInput
  // compares against them.
  for (TrendIndex& t : slots) {
    copyText(t.name, sizeof t.name, " ");
    copyText(t.unit, sizeof t.unit, " ");
    t.inUse = 0;
  }
  for (int n = 0; n < kNbInputEntries; ++n)
    if (InputIndex* in = inputRecord(n)) in->word160 = 0;
  for (int g = 0; g < 4; ++g) {
    if (!gateInUse(g)) continue;
    for (int k = 0; k < 4; ++k) {
      // A missing pane reads as kPaneFree. If two panes carry the same colour, the one scanned
      // last fills the slot, and inputs come after gates.
      const int s = trendSlotOfColor(paneColor(paneArray(k)[g]));
      if (s >= 0) fillFromEntry(slots[s], s, getTabIndice(g, k), k, g);
    }
  }
  if (mode_module_Q7 == 1) {
    for (int n = 0; n < kNbInputEntries; ++n) {
      const int s = ptPaneInputIndex[n] ? trendSlotOfColor(paneColor(ptPaneInputIndex[n])) : -1;
      if (s < 0) continue;
      fillFromInput(slots[s], s, n);
      markInputInTrend(s, n);
    }
  }
  // The old slots must be copied before replaceTrendSlots overwrites them, since
  // clearTrendsOfChangedSlots compares both sets.
  TrendIndex before[kNbTrendSlots];
  for (int s = 0; s < kNbTrendSlots; ++s) before[s] = trendSlotCopy(s);
  replaceTrendSlots(slots);
  clearTrendsOfChangedSlots(before, slots);
  affTrendIndices();
  redrawTrendZone();
}

void setColorTrendIndices() {
  for (int s = 0; s < kNbTrendSlots; ++s) {
    const TrendIndex t = trendSlotCopy(s);
    if (t.inUse != 1) continue;
    if (t.num_spectre == -1) {
      if (t.entry >= 0 && t.entry < kNbInputEntries) setTextColorIndice(ptPaneInputIndex[t.entry], kSlotColors[s]);
    } else if (t.entry >= 0 && t.entry < 4 && t.num_spectre >= 0 && t.num_spectre < 4) {
      setTextColorIndice(paneArray(t.entry)[t.num_spectre], kSlotColors[s]);
    }
  }
}

void affTrendIndices() {
  for (int s = 0; s < kNbTrendSlots; ++s) {
    char name[32];
    std::snprintf(name, sizeof name, "PtLabelTrendIndex%d", s);
    const TrendIndex t = trendSlotCopy(s);
    // One byte more than is copied keeps the text terminated even when the name fills all 60
    // characters. Slots not in use hold a single space, which blanks their label.
    char text[61] = {};
    std::memcpy(text, t.name, 60);
    if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_TEXT_STRING, text, 0);
  }
  setColorTrendIndices();
  for (int s = 0; s < kNbTrendSlots; ++s)
    if (TrendIndexList[s].inUse == 1) affScaleTrendIndex(s);
  showSideTrendIndex();
}

void showTrendIndices() { affTrendIndices(); }

// Toggles a pane between free and coloured. With all slots taken, a click on a free pane changes
// nothing.
void showValidIndice(PtWidget_t* pane) {
  if (!pane) return;
  const uint32_t color = paneColor(pane);
  if (trendSlotOfColor(color) < 0) {
    if (trend_index >= kNbTrendSlots) return;
    setTextColorIndice(pane, current_color[trend_index]);
    ++trend_index;
    std::printf("trend_index=%d\n", trend_index);
    return;
  }
  if (trend_index - 1 < 0) {
    std::printf("compteur nb indices monitorés < 0!!\n");
    // The count is 0 although this pane is coloured, so it is rebuilt. This must happen before the
    // pane is painted free, or the pane would be missed and the decrement below would take off one
    // too many.
    recountTrendColours();
    if (trend_index < 1) return;
  }
  setTextColorIndice(pane, kPaneFree);
  // Decrement first, then store, so the released colour is the next one handed out. With three
  // taken and red released, trend_index becomes 2 and current_color[2] is red.
  --trend_index;
  current_color[trend_index] = color;
}

void openDialogSpectrum() {
  if (fftTimerStarted == 1 || flag_window == 1) return;
  if (flag_monitoring == 1 && fftStarted == 1) return;
  ApCreateModule("indices_courbe_aff", ApWidget("monitoring"), nullptr);
}

int on_paneIndice(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // The choice is frozen while a dialog is open, during a live recording and during a replay.
  if (flag_window == 1 || (flag_monitoring == 1 && fftStarted == 1) || fftTimerStarted == 1) return Pt_CONSUME;
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!isEndOfClick(ev)) return Pt_CONSUME;
  if (ev->data.ptr.click_count == 2) {
    openDialogSpectrum();
    return Pt_CONSUME;
  }
  if (ev->data.ptr.buttons != Ph_BUTTON_SELECT) return Pt_CONSUME;
  // The pane must change colour first, as setTrendIndices finds the chosen indices by reading pane
  // colours.
  showValidIndice(widget);
  setTrendIndices();
  return Pt_CONTINUE;
}

int on_paneInputIndice(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (flag_window == 1 || (flag_monitoring == 1 && fftStarted == 1) || fftTimerStarted == 1) return Pt_CONSUME;
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  // The second click of a double click belongs to the input dialog's opening.
  if (!isEndOfClick(ev) || ev->data.ptr.click_count != 1 || ev->data.ptr.buttons != Ph_BUTTON_SELECT)
    return Pt_CONSUME;
  showValidIndice(widget);
  setTrendIndices();
  return Pt_CONTINUE;
}

const char* alarmIndexShortName() {
  const IndexEvent a = save_alarm;
  // A spectrum of 255 means the alarm came from an analog input, and entry is then the input
  // number. The name goes into a static buffer that the next such call overwrites, so a caller
  // that keeps it must copy it.
  if (a.spectrum == 255) {
    static char name[61];
    const InputIndex* in = inputRecord(a.entry);
    std::memset(name, 0, sizeof name);
    if (in) std::memcpy(name, in->name, 60);
    return name;
  }
  if (a.spectrum > 3 || a.entry >= 4 || !pStr_IndiceShort) return "";
  const int row = getTabIndice(a.spectrum, a.entry).nameNo;
  return row >= 0 && row < kNbIndices ? pStr_IndiceShort[row] : "";
}
