/*
 * Moves the operator through a recording's event list and puts index alarms on the event queue.
 * The search turns the displayed time in val_time_current into a list index in num_current_event,
 * or a step moves that index; showing the event loads its window and turns its time back into a
 * displayed time centred on the page. Both conversions go through displayOffset() and must keep
 * using the same offset. Captions and counters read the chosen index, so it has to be settled
 * before they are drawn.
 */
#include "monitor/recording/event_navigation.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/processing/index_names.h"
#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/gate_globals.h"
#include "monitor/intake/column_processing.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/trend_slots.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"
#include "platform/kernel/channel.h"


namespace {

// The index is not checked here: callers keep it within 0 to nb_event - 1.
bool skipped(int i) { return flagDontScrollOnArtefact == 1 && tab_event[i] && isArtefact(*tab_event[i]); }

// How far the display's time runs ahead of the recording's columns: a
// stopped recording shorter than the ring lies at the end of the ordered
// ring, from num_last_colonne on; a longer one keeps its own columns.
long displayOffset() { return nb_col_env > kRingLength ? 0 : num_last_colonne; }

void setLabel(const char* name, const char* text) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_TEXT_STRING, text, 0);
}

void enableSpeedButton(bool on) {
  // The last argument is a mask, so only the blocked and ghost bits change and the button's other
  // flags stay.
  if (PtWidget_t* w = ApWidget("PtButtonSpeed"))
    PtSetResource(w, Pt_ARG_FLAGS, on ? 0L : (Pt_BLOCKED | Pt_GHOST), Pt_BLOCKED | Pt_GHOST);
}

}  // namespace

IndexEvent save_alarm{};

// The first slot in alarm ends the scan, so one call raises at most one alarm, and later slots are
// reached only when no earlier one is in alarm.
int detectAlarmIndex() {
  for (int k = 0; k < kNbTrendSlots; ++k) {
    const TrendIndex s = trendSlotCopy(k);
    if (s.inUse != 1) continue;
    const StructIndice* e = nullptr;
    if (s.entry < 0 || s.entry >= kMaxIndexEntries) continue;
    // Gates 0 to 3 read one of two tables by direction; any other num_spectre means an analog
    // input, which has its own bound on the entry.
    if (s.num_spectre >= 0 && s.num_spectre <= 3)
      e = s.direction == 1 ? &getTabIndice(s.num_spectre, s.entry) : &getTabIndiceN(s.num_spectre, s.entry);
    else if (monitorProcessing.analog && s.entry < kNbInputEntries)
      e = &monitorProcessing.analog->TabInputIndice[s.entry];
    if (!e) continue;
    const float v = e->value;
    // An invalid entry is an alarm whatever its value. A value equal to a limit is still in range:
    // with limits 20 and 80, 80 passes and 80.5 alarms.
    const bool alarm = e->valid == 0 || v < s.alarmMin || v > s.alarmMax;  // NaN compares false
    if (!alarm) continue;
    IndexEvent d{};
    // 255 marks an analog input; eventCaption() tests it to pick the table the name comes from.
    d.spectrum = s.num_spectre >= 0 && s.num_spectre <= 3 ? uint8_t(s.num_spectre) : 255;
    d.entry = uint8_t(s.entry);
    d.identifier = uint32_t(s.entry);  // the slot's identifier word (byte 4 of its record)
    // Truncation goes towards zero, so 80.9 is kept as 80 and -3.7 as -3; NaN and infinity have no
    // integer form and become 0.
    d.value = std::isfinite(v) ? int32_t(std::trunc(v)) : 0;
    d.column = int32_t(val_time_current);
    // Stored before the node is requested, so the alarm is remembered even when it cannot be
    // queued.
    save_alarm = d;
    uint32_t words[9];
    std::memcpy(words, &d, sizeof d);
    TransportEvent* node = createTransportEvent(EVENT_ALARM, words);
    if (!node) return 1;
    // Queued before the pulse is sent, so the event is already in the queue when the pulse
    // arrives.
    enfileStockEvent(node);
    MsgSendPulse(coid, -1, 0, -3);
    return 1;
  }
  return 0;
}

// Relies on the list being in time order. With events at 1000, 2000 and 3000 and t = 2100, the
// last one before t is index 1, and distances of 100 and 900 keep it. At t = 1500 the distances
// are equal and the earlier event wins.
void searchCurrentEvent() {
  if (nb_event <= 0) return;
  const long t = val_time_current - displayOffset();
  int chosen = 0;
  // A time before the recording's first column or before the first event keeps index 0.
  if (t >= 1 && t >= tab_event[0]->time) {
    int before = -1;
    for (int i = 0; i < nb_event; ++i)
      if (tab_event[i]->time < t) before = i;
    if (before < 0) {
      chosen = 0;
    } else if (before == nb_event - 1) {
      chosen = before;
    } else {
      const long dBefore = t - tab_event[before]->time;
      const long dAfter = tab_event[before + 1]->time - t;
      chosen = dAfter < dBefore ? before + 1 : before;
    }
  }
  // An artefact gives way to the next event that may be shown, looking backwards only from the end
  // of the list. When that side holds nothing but artefacts, the nearest event stays chosen.
  if (skipped(chosen)) {
    const bool last = chosen == nb_event - 1;
    int i = chosen;
    while (i >= 0 && i < nb_event && skipped(i)) i += last ? -1 : 1;
    if (i >= 0 && i < nb_event) chosen = i;
  }
  num_current_event = chosen;
}

// Needs a non-empty list, since an empty one can give -1; stepEvent() checks this first.
int adjustCurrentEvent(int index, int backward) {
  // Running off an end turns the search inwards. With three events, index 3 becomes 2 searched
  // backwards, so if event 2 is a skipped artefact the result can be 1.
  if (index >= nb_event) {
    index = nb_event - 1;
    backward = 1;
  } else if (index < 0) {
    index = 0;
    backward = 0;
  }
  if (flagDontScrollOnArtefact != 1) return index;
  for (int i = index; i >= 0 && i < nb_event; i += backward ? -1 : 1)
    if (!skipped(i)) return i;
  // Nothing to show on that side: the current event stays.
  return num_current_event;
}

void gotoCurrentEvent() {
  flag_event = 1;
  if (nb_event <= 0) {
    std::printf("no bufferEvent accessible!!!\n");
    return;
  }
  // The list may have become shorter since the index was set, so it is brought back into range
  // before use.
  if (num_current_event >= nb_event) num_current_event = nb_event - 1;
  if (num_current_event < 0) num_current_event = 0;
  // The window is found by the record's own number, which is not necessarily its index in the
  // list.
  loadBufferEventInFile(int(tab_event[num_current_event]->number));
  speedDopp = 1;
  // Half a page before the event puts it in the middle: with offset 0, time 2000 and raw_w 600,
  // the page starts at 1700.
  val_time_current = displayOffset() + tab_event[num_current_event]->time - raw_w / 2;
  if (fftStarted == 0) {
    enableSpeedButton(false);
    showNbEvent();
    showTypeEvent(tab_event[num_current_event]);
  }
  scrollTrend();
}

// Selects and loads like gotoCurrentEvent(), but leaves val_time_current, the labels and the
// trends alone.
EventRecord* getInfoEvent() {
  if (nb_event <= 0) return nullptr;
  if (num_current_event >= nb_event) num_current_event = nb_event - 1;
  if (num_current_event < 0) num_current_event = 0;
  flag_event = 1;
  speedDopp = 1;  // the event window shows one column a pixel
  EventRecord* ev = tab_event[num_current_event];
  loadBufferEventInFile(int(ev->number));
  return ev;
}

std::string eventCaption(const EventRecord& ev) {
  const bool fr = std::strcmp(ApLanguage(), "fr") == 0;
  // Stays empty for an event without detail or of another type, which clears the label when shown.
  // Longer text is cut to fit.
  char text[96] = "";
  const int number = int(ev.number) + 1;
  if (ev.type <= EVENT_EMBOLE && ev.detail) {
    const EmboleEvent& e = *static_cast<const EmboleEvent*>(ev.detail);
    const char* side = e.side != 0 ? (fr ? "G" : "L") : (fr ? "D" : "R");
    const char* cls = e.embolus == 0 ? "Artefact" : "Embole";
    // The class shown comes from the detail, and a star marks that it differs from the record's
    // type: number 4 with embolus 0 and a nonzero type reads "Evt 5: *Artefact".
    const bool changed = e.embolus != ev.type;
    std::snprintf(text, sizeof text, changed ? "Evt %d: *%s %s (%d dB)\n" : "Evt %d: %s %s (%d dB)\n", number, cls,
                  side, int(e.peakDb));
  } else if (ev.type == EVENT_ALARM && ev.detail) {
    const IndexEvent& a = *static_cast<const IndexEvent*>(ev.detail);
    const char* name = "";
    if (a.spectrum < 255) {
      if (a.identifier < uint32_t(kNbIndices) && pStr_IndiceShort)
        name = pStr_IndiceShort[TabIndiceSRC[a.identifier].nameNo];
    } else if (monitorProcessing.analog && a.entry < kNbInputEntries) {
      name = monitorProcessing.analog->InputIndexList[a.entry].name;
    }
    std::snprintf(text, sizeof text, "Evt %d: %s %s\n", number, "Alarm", name ? name : "");
  } else if (ev.type == EVENT_MARKER && ev.detail) {
    std::snprintf(text, sizeof text, "Evt %d: %s", number, static_cast<const MarkerEvent*>(ev.detail)->label);
  }
  return text;
}

void showTypeEvent(const EventRecord* ev) {
  if (!ev) return;
  setLabel("PtLabelNameEvent", eventCaption(*ev).c_str());
}

void showModeEvent() {
  if (flag_event == 1) {
    enableSpeedButton(false);
  } else {
    setLabel("PtLabelNameEvent", "");
    enableSpeedButton(true);
  }
}

int affSpectreEvent(int, int value) {
  showModeEvent();
  speedDopp = 1;
  return flag_record_full_spectre ? 0 : value;
}

void showNbEvent() {
  // Opened for this look-up: resources loaded again since would leave a
  // kept handle pointing at the old ones.
  ApDBase_t* db = ApOpenDBase("msgdbase");
  const char* word = db ? ApGetTextRes(db, "PtLabelEvent") : nullptr;
  if (db) ApCloseDBase(db);
  if (!word || !*word) {
    std::printf("error ApGetTextRes label_event\n");
    word = "Event";
  }
  char text[64];
  std::snprintf(text, sizeof text, "Nb %s : %d\n", word, nb_event);
  setLabel("PtLabelNbEventTot", text);
  // The operator counts from 1, so index 0 of 3 reads 1/3, and an empty list reads 0/0.
  std::snprintf(text, sizeof text, "Event  %d/%d\n", nb_event > 0 ? num_current_event + 1 : 0, nb_event);
  setLabel("PtLabelNbEvent", text);
  if (fftStarted == 0 && nb_event > 0) {
    if (PtWidget_t* w = ApWidget("PtProgressCurrentEvent")) {
      PtSetResource(w, Pt_ARG_GAUGE_MAXIMUM, long(nb_event), 0);
      PtSetResource(w, Pt_ARG_GAUGE_VALUE, long(num_current_event + 1), 0);
    }
  } else {
    setLabel("PtLabelNameEvent", "");
    // No event browsed: the bar is empty (a new recording starts it anew).
    if (PtWidget_t* w = ApWidget("PtProgressCurrentEvent")) PtSetResource(w, Pt_ARG_GAUGE_VALUE, 0L, 0);
  }
}
