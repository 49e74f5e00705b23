/*
 * Keeps the scale, alarm limits and followed direction of the four trend slots in step with the
 * scale dialog, the top field of each scale and the index definitions. Accepted edits are made on
 * copies of the slots and go through takeSlots, which replaces the slots and writes their values
 * back to the definitions. fillScaleIndex has to run before the dialog is read, since it looks up
 * the widgets that the preview and the save use; closing empties those tables again. flag_window
 * stays 1 while the dialog is open and holds off edits from the top fields.
 */
#include "monitor/state/window_block.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/state/replay_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "monitor/archive/config_preset.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/gate_globals.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/labels/message_texts.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/trend_slots.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/window_tables.h"
#include "platform/gui/contrast.h"
#include "platform/gui/pt_list.h"
#include "platform/gui/pt_resources.h"

namespace {

// These hold widgets of the scale dialog, so they are filled when it opens and set back to null
// before it is destroyed.
PtWidget_t* ptNumericFloatAlarmMin[4];
PtWidget_t* ptNumericFloatAlarmMax[4];
PtWidget_t* ptToggleButtonUp[4];
PtWidget_t* ptToggleButtonDown[4];

// Slot widgets share a stem and end in the slot number: "PtNumericFloatMin" with 2 finds
// "PtNumericFloatMin2".
PtWidget_t* numbered(const char* stem, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%d", stem, n);
  return ApWidget(name);
}

// With no widget the caller's fallback comes back, so a save or preview keeps the stored value
// instead of taking 0.
double fieldValue(PtWidget_t* w, double fallback) { return w ? PtGetDouble(w, Pt_ARG_NUMERIC_VALUE) : fallback; }

void setField(PtWidget_t* w, long type, double v) {
  if (w) PtSetResource(w, type, &v, 0);
}

bool isSet(PtWidget_t* w) { return w && (PtWidgetFlags(w) & Pt_SET) != 0; }

// The last argument is a mask: only Pt_SET changes and the widget's other flags stay as they are.
void setToggle(PtWidget_t* w, bool on) {
  if (w) PtSetResource(w, Pt_ARG_FLAGS, on ? Pt_SET : 0L, Pt_SET);
}

// The definition a slot shows: its catalogue row, or the entry of its
// analog input; nullptr for an id or input outside the tables.
StructIndice* definitionOf(const TrendIndex& t) {
  // An id of -1 marks an analog input, whose entry picks the row. The result points into the
  // shared table, not at a copy, so writeDefinition changes the definition itself.
  if (t.id == -1) {
    if (!monitorProcessing.analog || t.entry < 0 || t.entry >= kNbInputEntries) return nullptr;
    return &monitorProcessing.analog->TabInputIndice[t.entry];
  }
  if (t.id < 0 || t.id >= kNbIndices) return nullptr;
  return &TabIndiceSRC[t.id];
}

// The low alarm is stored twice, in full in scaleMin and cut toward zero in trendCode: 12.7 gives
// 12 there.
void writeDefinition(StructIndice& e, const TrendIndex& t) {
  e.trendMin = float(t.scaleMin);
  e.trendMax = float(t.scaleMax);
  e.trendRef = float(t.alarmMax);
  e.scaleMin = float(t.alarmMin);
  e.trendCode = int16_t(std::trunc(t.alarmMin));
}

void fillDialogTables() {
  for (int s = 0; s < 4; ++s) {
    ptNumericFloatMin[s] = numbered("PtNumericFloatMin", s);
    ptNumericFloatMax[s] = numbered("PtNumericFloatMax", s);
    ptNumericFloatAlarmMin[s] = numbered("PtNumericFloatAlarmMin", s);
    ptNumericFloatAlarmMax[s] = numbered("PtNumericFloatAlarmMax", s);
    ptToggleButtonUp[s] = numbered("PtToggleButtonUp", s);
    ptToggleButtonDown[s] = numbered("PtToggleButtonDown", s);
  }
}

// Has to run before the dialog is destroyed, or the tables would keep pointers to dead widgets.
// The null entries then make fieldValue and setField fall back or do nothing.
void forgetDialogTables() {
  for (int s = 0; s < 4; ++s)
    ptNumericFloatMin[s] = ptNumericFloatMax[s] = ptNumericFloatAlarmMin[s] = ptNumericFloatAlarmMax[s] =
        ptToggleButtonUp[s] = ptToggleButtonDown[s] = nullptr;
}

void markChangedSinceSaved() {
  // Only state 2 drops to 1; in another state there is nothing to downgrade and the display is
  // left alone.
  if (flag_monitoring_saved != 2) return;
  flag_monitoring_saved = 1;
  showMonitoringSaveState();
}

// Slots edited by the dialog or a scale's top field take effect: the
// directions shown, and the index definitions and input records that keep
// their scales for the next time they are trended.
void takeSlots(const TrendIndex (&slots)[kNbTrendSlots]) {
  // The old slots are copied before the replacement, because clearTrendsOfChangedSlots needs both
  // sets to tell which slots differ.
  TrendIndex before[kNbTrendSlots];
  for (int s = 0; s < kNbTrendSlots; ++s) before[s] = trendSlotCopy(s);
  replaceTrendSlots(slots);
  clearTrendsOfChangedSlots(before, slots);
  // This and the calls after it read the slots afresh, so they have to follow replaceTrendSlots to
  // see the new values.
  showSideTrendIndex();
  setCurrentScaleTabIndiceSRC();
  if (mode_module_Q7 == 1) {
    setCurrentScaleTabInputIndice();
    for (int n = 0; n < kNbInputEntries; ++n) fillStructInputIndex(n);
  }
}

// A value label in its own font, or in the bold of it.
void setBold(PtWidget_t* w, bool bold) {
  // Bold is a trailing "b" on the font name: "helv14" becomes "helv14b" and back. Stripping it
  // first keeps repeated calls from adding a second one, and the resource is written only when the
  // name changes.
  if (!w) return;
  const char* font = PtGetString(w, Pt_ARG_TEXT_FONT);
  std::string base = font ? font : "";
  if (base.empty()) return;
  if (base.back() == 'b') base.pop_back();
  const std::string want = bold ? base + "b" : base;
  if (want != font) PtSetResource(w, Pt_ARG_TEXT_FONT, want.c_str(), 0);
}

// What both buttons do once the dialog's values are taken (or not).
void closeScaleDialog() {
  // Labels and curves are drawn from the stored slots, so after a cancel they drop whatever scale
  // a preview had put on screen.
  for (int s = 0; s < 4; ++s) affScaleTrendIndex(s);
  redrawTrendZone();
  flag_window = 0;
  redrawPaneSpectre();
  dialogBlock().end();
  forgetDialogTables();
}

}  // namespace

// Narrower scales get more decimals: 0 to 0.4 shows two, 0 to 4 shows one, 0 to 200 shows none.
const char* scaleTickFormat(double lo, double hi) {
  const double span = hi - lo;
  if (span < 0.5) return "%1.2f";
  // The test on hi also catches wide scales that end below 1: -50 to 0 gets one decimal.
  if (span < 5 || hi < 1.0) return "%1.1f";
  return "%1.0f";
}

// The limits are exclusive: a span of 255 steps by 10, one of exactly 100 by 1, and one of exactly
// 1 by 0.1.
double scaleFieldStep(double span) {
  if (span > 500) return 50;
  if (span > 100) return 10;
  if (span > 1) return 1;
  return 0.1;
}

void affScaleTrendIndex(int s) {
  if (s < 0 || s > 3) return;
  const TrendIndex t = trendSlotCopy(s);
  if (t.inUse != 1 || !ptNumericFloatIndex[s]) return;
  PtWidget_t* top = ptNumericFloatIndex[s];
  // A maximum of 1 or less would lose its fraction without a decimal, 0.8 showing as 1.
  const long precision = t.scaleMax <= 1.0 ? 1 : 0;
  PtSetResource(top, Pt_ARG_NUMERIC_PRECISION, precision, 0);
  // A maximum typed into the top field lies within the index's range, as in
  // the dialog's Max field; the field still shows a maximum stored outside it.
  setField(top, Pt_ARG_NUMERIC_MIN, std::min(t.rangeMin, t.scaleMax));
  setField(top, Pt_ARG_NUMERIC_MAX, std::max(t.rangeMax, t.scaleMax));
  setField(top, Pt_ARG_NUMERIC_VALUE, t.scaleMax);
  const double span = t.scaleMax - t.scaleMin;
  const char* format = scaleTickFormat(t.scaleMin, t.scaleMax);
  for (int i = 0; i < 5; ++i) {
    PtWidget_t* label = ptLabelTrendIndexScale[s * 5 + i];
    if (!label) continue;
    char text[32];
    // Five labels mark the fifths from the bottom up: a scale of 0 to 200 reads 0, 40, 80, 120,
    // 160. The maximum itself is shown by the top field.
    std::snprintf(text, sizeof text, format, t.scaleMin + i * span / 5);
    PtSetResource(label, Pt_ARG_TEXT_STRING, text, 0);
  }
}

void showSideTrendIndex() {
  // The followed value stands out in bold; both keep the ink that reads on
  // their pane's trend colour (white on some of the colours would not).
  for (int k = 0; k < 16; ++k)
    for (PtWidget_t* w : {ptLabelIndice[k], ptLabelIndiceN[k]}) setBold(w, false);
  // All labels were set to plain above, so one that a slot no longer follows does not stay bold.
  for (int s = 0; s < 4; ++s) {
    const TrendIndex t = trendSlotCopy(s);
    if (t.inUse != 1 || t.num_spectre < 0 || t.num_spectre > 3 || t.entry < 0 || t.entry > 3) continue;
    // Four entries per gate: entry 1 of gate 2 is label 9. Analog slots carry gate -1 and were
    // skipped by the range test.
    const int k = t.entry + 4 * t.num_spectre;
    setBold(t.direction == 1 ? ptLabelIndice[k] : ptLabelIndiceN[k], true);
  }
}

void openDialogScaleIndex() {
  if (fftTimerStarted == 1) return;
  bool any = false;
  for (int s = 0; s < 4; ++s) any = any || trendSlotCopy(s).inUse == 1;
  if (!any) {
    // Raised around the alert so that other handlers see an open window, and lowered again before
    // the pane is redrawn.
    flag_window = 1;
    showAlert(ApWidget("monitoring"), "PtLabelMsgBeCareful", "PtLabelNoTrendIndexSelected", "PtButtonOK", Pt_MODAL);
    flag_window = 0;
    redrawPaneSpectre();
    return;
  }
  ApCreateModule("echelle_indices", ApWidget("monitoring"), nullptr);
}

int on_dialogScaleIndex(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  openDialogScaleIndex();
  return Pt_CONTINUE;
}

// The field that fired is matched against the table to find its slot; a widget that is not in the
// table changes nothing.
int on_changeTrendScaleTop(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  int s = 0;
  while (s < 4 && (widget == nullptr || ptNumericFloatIndex[s] != widget)) ++s;
  if (s == 4) return Pt_CONTINUE;
  // Taken where the scale dialog would be: not during a replay, nor while a
  // dialog is open (the press on the field's arrows opened the scale
  // dialog). Otherwise the field shows the scale as it stands again.
  TrendIndex slots[kNbTrendSlots];
  // The whole set is copied although one slot changes, because takeSlots replaces all of them
  // together.
  for (int k = 0; k < kNbTrendSlots; ++k) slots[k] = trendSlotCopy(k);
  const double typed = fieldValue(widget, slots[s].scaleMax);
  // A value equal to the stored maximum goes to the refresh branch, so the monitoring is not
  // marked as changed for nothing.
  if (slots[s].inUse == 1 && fftTimerStarted != 1 && flag_window != 1 && typed != slots[s].scaleMax) {
    slots[s].scaleMax = typed;
    markChangedSinceSaved();
    takeSlots(slots);
    affScaleTrendIndex(s);
    redrawTrendZone();
  } else {
    affScaleTrendIndex(s);
  }
  return Pt_CONTINUE;
}

int fillScaleIndex(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (widget) PtWindowToFront(widget);
  // Blocks only when no block is held, so filling the dialog a second time does not stack another
  // that closeScaleDialog would not end.
  if (!dialogBlock().holds()) dialogBlock().block(Ph_CURSOR_INHERIT);
  flag_window = 1;
  fillDialogTables();
  for (int s = 0; s < 4; ++s) {
    const TrendIndex t = trendSlotCopy(s);
    // One byte longer than what is copied and zeroed first, so the text ends even if the slot's
    // field is full.
    char name[61] = {}, unit[21] = {};
    std::memcpy(name, t.name, 60);
    std::memcpy(unit, t.unit, 20);
    if (PtWidget_t* w = numbered("PtLabelTrendIndexScale", s)) {
      PtSetResource(w, Pt_ARG_TEXT_STRING, name, 0);
      // The name reads on its slot's colour.
      PtSetResource(w, Pt_ARG_COLOR, long(readableInkOn(uint32_t(PtGetLong(w, Pt_ARG_FILL_COLOR)) & 0xFFFFFF)), 0);
    }
    if (PtWidget_t* w = numbered("PtLabelTrendIndexUnit", s)) PtSetResource(w, Pt_ARG_TEXT_STRING, unit, 0);
    const double step = scaleFieldStep(t.scaleMax - t.scaleMin);
    // A slot not in use has no definition to look up: its fields show no decimals.
    int d = 0;
    if (t.inUse == 1) {
      if (const StructIndice* e = definitionOf(t)) d = e->decimals;
      else std::printf("trend slot %d names unknown index %d: skipped\n", s, int(t.id));
    }
    const long alarmPrecision = d < 0 ? 0 : d;
    // The scale fields show one decimal fewer than the alarm fields: 2 decimals in the definition
    // give 1 here, while 1 or 0 give none.
    const long scalePrecision = d >= 2 ? d - 1 : 0;
    for (PtWidget_t* w : {ptNumericFloatMin[s], ptNumericFloatMax[s]}) {
      if (!w) continue;
      setField(w, Pt_ARG_NUMERIC_INCREMENT, step);
      PtSetResource(w, Pt_ARG_NUMERIC_PRECISION, scalePrecision, 0);
      setField(w, Pt_ARG_NUMERIC_MIN, t.rangeMin);
      setField(w, Pt_ARG_NUMERIC_MAX, t.rangeMax);
    }
    setField(ptNumericFloatMin[s], Pt_ARG_NUMERIC_VALUE, t.scaleMin);
    setField(ptNumericFloatMax[s], Pt_ARG_NUMERIC_VALUE, t.scaleMax);
    for (PtWidget_t* w : {ptNumericFloatAlarmMin[s], ptNumericFloatAlarmMax[s]})
      if (w) PtSetResource(w, Pt_ARG_NUMERIC_PRECISION, alarmPrecision, 0);
    setField(ptNumericFloatAlarmMin[s], Pt_ARG_NUMERIC_VALUE, t.alarmMin);
    setField(ptNumericFloatAlarmMax[s], Pt_ARG_NUMERIC_VALUE, t.alarmMax);
    setToggle(ptToggleButtonUp[s], t.direction == 1);
    setToggle(ptToggleButtonDown[s], t.direction != 1);
  }
  if (PtWidget_t* combo = ApWidget("PtComboBoxSelectFilter")) {
    // A filter number outside 1 to 5 shows the first item; num_filter itself changes only when the
    // dialog is saved.
    const long pos = num_filter >= 1 && num_filter <= 5 ? num_filter : 1;
    PtSetResource(combo, Pt_ARG_SELECTION_INDEXES, &pos, 1);
  }
  if (PtWidget_t* alarm = ApWidget("PtToggleButtonAlarm")) {
    setToggle(alarm, flag_alarm == 1);
    // Alarms act only while a monitoring is recorded live: before, the tick
    // would show an alarm that is not on.
    const bool recordingLive = flag_monitoring == 1 && fftStarted == 1;
    PtSetResource(alarm, Pt_ARG_FLAGS, recordingLive ? 0L : (Pt_BLOCKED | Pt_GHOST), Pt_BLOCKED | Pt_GHOST);
  }
  return Pt_CONTINUE;
}

// Previews the typed scale: the fields go into the live slots for one redraw, then the saved scale
// returns. Nothing is marked as changed or written to the definitions.
int on_changeScaleIndex(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  TrendIndex saved[4];
  {
    std::lock_guard<std::mutex> lock(trend_slots_mutex);
    for (int s = 0; s < 4; ++s) {
      saved[s] = TrendIndexList[s];
      if (TrendIndexList[s].inUse != 1) continue;
      TrendIndexList[s].scaleMin = fieldValue(ptNumericFloatMin[s], saved[s].scaleMin);
      TrendIndexList[s].scaleMax = fieldValue(ptNumericFloatMax[s], saved[s].scaleMax);
    }
  }
  // Drawn with the mutex released: std::mutex is not recursive, so a lock taken on this thread
  // during the redraw would otherwise hang.
  redrawTrendZone();
  std::lock_guard<std::mutex> lock(trend_slots_mutex);
  for (int s = 0; s < 4; ++s)
    if (TrendIndexList[s].inUse == 1) {
      TrendIndexList[s].scaleMin = saved[s].scaleMin;
      TrendIndexList[s].scaleMax = saved[s].scaleMax;
    }
  return Pt_CONTINUE;
}

// Reads the fields while the dialog's tables are still filled, so it has to run before
// closeScaleDialog. Slots not in use pass through unchanged.
void saveParamScaleIndex() {
  TrendIndex slots[4];
  for (int s = 0; s < 4; ++s) {
    slots[s] = trendSlotCopy(s);
    TrendIndex& t = slots[s];
    if (t.inUse != 1) continue;
    t.scaleMin = fieldValue(ptNumericFloatMin[s], t.scaleMin);
    t.scaleMax = fieldValue(ptNumericFloatMax[s], t.scaleMax);
    t.alarmMin = fieldValue(ptNumericFloatAlarmMin[s], t.alarmMin);
    t.alarmMax = fieldValue(ptNumericFloatAlarmMax[s], t.alarmMax);
    // Only the up toggle is read; with it off the slot follows the other direction, -1, whatever
    // the down toggle shows.
    t.direction = isSet(ptToggleButtonUp[s]) ? 1 : -1;
    TrendIndexPos[s] = t.direction;
  }
  takeSlots(slots);
  if (PtWidget_t* combo = ApWidget("PtComboBoxSelectFilter")) {
    // A position outside 1 to 5 keeps the present filter, which is then activated again below.
    const int pos = PtListSelectedPos(combo);
    if (pos >= 1 && pos <= 5) num_filter = pos;
  }
  activateFilter(monitorProcessing.filter, num_filter);
}

// Slots run in order, so when two of them show the same index the later one's scale is kept.
// Analog slots, id -1, are left to setCurrentScaleTabInputIndice.
void setCurrentScaleTabIndiceSRC() {
  for (int s = 0; s < 4; ++s) {
    const TrendIndex t = trendSlotCopy(s);
    if (t.inUse != 1 || t.id == -1) continue;
    if (t.id < 0 || t.id >= kNbIndices) {
      std::printf("trend slot %d names unknown index %d: skipped\n", s, int(t.id));
      continue;
    }
    writeDefinition(TabIndiceSRC[t.id], t);
  }
}

void setCurrentScaleTabInputIndice() {
  for (int s = 0; s < 4; ++s) {
    const TrendIndex t = trendSlotCopy(s);
    if (t.inUse != 1 || t.id != -1) continue;
    if (StructIndice* e = definitionOf(t)) writeDefinition(*e, t);
    else std::printf("trend slot %d names unknown input %d: skipped\n", s, int(t.entry));
  }
}

// Copies into input record k the settings of the slot that trends it, known by gate -1 and entry
// k. If no slot matches, the record keeps its values; if several do, the last one stands.
void fillStructInputIndex(int k) {
  if (!monitorProcessing.analog || k < 0 || k >= kNbInputEntries) return;
  InputIndex& in = monitorProcessing.analog->InputIndexList[k];
  for (int s = 0; s < 4; ++s) {
    const TrendIndex t = trendSlotCopy(s);
    if (t.inUse != 1 || t.num_spectre != -1 || t.entry != k) continue;
    std::memcpy(in.name, t.name, sizeof in.name);
    std::memcpy(in.unit, t.unit, sizeof in.unit);
    in.clampMin = t.rangeMin;
    in.clampMax = t.rangeMax;
    in.trendMin = t.scaleMin;
    in.trendMax = t.scaleMax;
    in.displayMin = t.alarmMin;
    in.displayMax = t.alarmMax;
  }
}

int on_ScaleIndexOK(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // Any other button closes the dialog without taking its values.
  if (widget == ApWidget("PtButtonValidScaleIndex")) {
    markChangedSinceSaved();
    saveParamScaleIndex();
  }
  // Looked up first and destroyed last, once the widget tables no longer point into it.
  PtWidget_t* dialog = ApWidget("echelle_indices");
  closeScaleDialog();
  if (dialog) PtDestroyWidget(dialog);
  return Pt_CONTINUE;
}

// Return acts as the OK button by passing that button's widget on. Only the key going down counts,
// so its release does not confirm again.
int hotkeyScaleIndex(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!ev || ev->type != Ph_EV_KEY || !PkIsKeyDown(ev->data.key.key_flags) || ev->data.key.key_sym != Pk_Return)
    return Pt_CONTINUE;
  return on_ScaleIndexOK(ApWidget("PtButtonValidScaleIndex"), nullptr, nullptr);
}

// Pt_END is returned just for the end-of-click release of the select button; other events carry on
// as usual.
int stopEventPropagation(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (ev && ev->type == Ph_EV_BUT_RELEASE && ev->subtype == Ph_EV_RELEASE_ENDCLICK &&
      ev->data.ptr.buttons == Ph_BUTTON_SELECT)
    return Pt_END;
  return Pt_CONTINUE;
}
