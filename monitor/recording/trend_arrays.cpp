/*
 * Keeps one value a second for four trend slots and the emboli count, and turns a displayed column
 * into an index in the buffer that holds it. fillTrendArray stores at trend_time without advancing
 * it, so readers take only the seconds below trend_time as filled. scrollTrend clamps
 * val_time_current, picks the ordered ring or a half-ring pair from the files, sets trend_flag,
 * num_current_buffer and num_col_aff to match, then calls the scroll followers; getNumColAff
 * relies on the first two. initParamTrend resets the shared counters before its own followers run.
 */
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/replay_state.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "monitor/state/draw_state.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/intake/column_processing.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/pending_events.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/trend_slots.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_trend.h"

float tab_trend[4][kTrendSeconds];
uint32_t tab_embole[kTrendSeconds];
int trend_speed = 1;

namespace {

// Registered views, told in the order they registered.
struct TrendFollowers {
  static constexpr int kMax = 4;
  TrendFollower list[kMax] = {};
  int count = 0;
  void add(TrendFollower f) {
    for (int i = 0; i < count; ++i)
      if (list[i] == f) return;
    assert(count < kMax);
    list[count++] = f;
  }
  void tell() const {
    for (int i = 0; i < count; ++i) list[i]();
  }
};

TrendFollowers scrollFollowers;
TrendFollowers resetFollowers;

}  // namespace

// A spectrum outside 0 to 3 selects the analog inputs, whose table has its own bound on entry.
// Direction 1 reads one flow table, any other value the N table.
float getIndiceTrend(int spectrum, int entry, int direction) {
  if (entry < 0 || entry >= kMaxIndexEntries) return 0.0f;
  const StructIndice* e = nullptr;
  if (spectrum >= 0 && spectrum <= 3)
    e = direction == 1 ? &getTabIndice(spectrum, entry) : &getTabIndiceN(spectrum, entry);
  else if (monitorProcessing.analog && entry < kNbInputEntries)
    e = &monitorProcessing.analog->TabInputIndice[entry];
  if (!e || e->valid == 0) return 0.0f;
  return e->value;
}

void fillTrendArray() {
  const long t = trend_time;
  // The recording stops at 6 hours; never write past the arrays.
  if (t < 0 || t >= kTrendSeconds) return;
  for (int k = 0; k < 4; ++k) {
    const TrendIndex s = trendSlotCopy(k);
    tab_trend[k][t] = s.inUse == 1 ? getIndiceTrend(s.num_spectre, s.entry, s.direction) : 0.0f;
  }
  tab_embole[t] = uint32_t(monitorEmboli.counts.nb_tot_embole);
}

namespace {

bool sameValueFollowed(const TrendIndex& a, const TrendIndex& b) {
  // Directions are compared as 1 or not 1, as getIndiceTrend reads them: a change from 0 to -1
  // keeps the stored seconds.
  return a.id == b.id && a.num_spectre == b.num_spectre && a.entry == b.entry && (a.direction == 1) == (b.direction == 1);
}

}  // namespace

void clearTrendsOfChangedSlots(const TrendIndex (&before)[kNbTrendSlots], const TrendIndex (&after)[kNbTrendSlots]) {
  const long stored = trend_time;
  const long end = stored < 0 ? 0 : stored < kTrendSeconds ? stored : kTrendSeconds;
  for (int k = 0; k < kNbTrendSlots && k < 4; ++k)
    if (after[k].inUse == 1 && !sameValueFollowed(before[k], after[k]))
      for (long t = 0; t < end; ++t) tab_trend[k][t] = 0.0f;
}

// Clamps before scaling, then truncates: on a scale of 0 to 200, a value of 50 gives 63.75 and
// returns 63, and 250 returns 255.
double normalizeTrendIndex(int slot, double value) {
  if (slot < 0 || slot > 3) return 0;
  const float lo = float(TrendIndexList[slot].scaleMin);
  const float hi = float(TrendIndexList[slot].scaleMax);
  if (hi == lo) return 0;
  float v = float(value);
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return double(int16_t(std::trunc((v - lo) * 255.0f / (hi - lo))));
}

void formatTimeHMS(char* out, int size, double s) {
  // Written as a negation so that NaN also gives "0s" and never reaches the int conversions.
  if (!(s >= 0)) {
    std::snprintf(out, size_t(size), "0s");
    return;
  }
  const int h = int(std::floor(s / 3600));
  const int m = int(std::floor((s - 3600.0 * h) / 60));
  const int sec = int(std::floor(s - 3600.0 * h - 60.0 * m));
  if (h != 0) {
    std::snprintf(out, size_t(size), "%02d:%02d:%02d", h, m, sec);
  } else if (m != 0) {
    std::snprintf(out, size_t(size), "%02d:%02d", m, sec);
  } else {
    // Tenths appear only under a minute and are cut, not rounded: 12.59 leaves f = 590 and prints
    // "12,5s".
    const int f = int(std::trunc(s * 1000 - sec * 1000.0));
    if (f != 0)
      std::snprintf(out, size_t(size), "%d,%ds", sec, f / 100);
    else
      std::snprintf(out, size_t(size), "%ds", sec);
  }
}

void setTimeHMS(PtWidget_t* label, double seconds) {
  if (!label) return;
  char text[32];
  formatTimeHMS(text, sizeof text, seconds);
  PtSetResource(label, Pt_ARG_TEXT_STRING, text, 0);
}

void affSpeedTrend(long c) {
  static const char* const kLabels[5] = {"PtLabelTrendTimeZoom4", "PtLabelTrendTimeZoom3", "PtLabelTrendTimeZoom2",
                                         "PtLabelTrendTimeZoom1", "PtLabelTrendTimeZoom0"};
  const long env = nb_col_env;
  // At 200 columns a second, c = 18000 with at least as many recorded gives t = 90 and labels of
  // 90, 75, 60, 45 and 30 s. Up to a ring's length they stay at 60 down to 0.
  const double t = c <= kRingLength ? 60 : std::trunc(0.005 * double(c < env ? c : env));
  for (int i = 0; i < 5; ++i) {
    const double v = c <= kRingLength ? 60 - 15 * i : t - 15 * i;
    setTimeHMS(ApWidget(kLabels[i]), v);
  }
}

void initParamTrend() {
  // Empties the widgets only: tab_trend and tab_embole keep their old values, which trend_time = 0
  // puts out of the readers' range.
  clearAllTrend();
  trend_time = 0;
  current_time = 0;
  nb_col_env = 0;
  val_time_current = 0;
  pos_col_aff = 0;
  pos_col_aff_modeM = 0;
  setTimeHMS(ApWidget("PtLabelTrendTime"), 0);
  setTimeHMS(ApWidget("PtLabelCurrentTime"), 0);
  clearStockEvents();
  clearEventList();
  // A label still waiting named a marker of the list just freed: its detail
  // goes to the next recording's first events.
  recup_label = RecupLabel{};
  dropPendingEventWindows();
  showNbEvent();
  // The writer's serve() skips halves numbered below this count, so without the reset the new
  // recording's first halves would stay unwritten.
  nb_buffer_file = 0;
  // Comes last so that the followers read counters already reset.
  resetFollowers.tell();
}

void clearAllTrend() {
  static const char* const kTrends[] = {"PtTrendIndex0", "PtTrendIndex1", "PtTrendIndex2", "PtTrendIndex3",
                                        "PtTrendZoom0",  "PtTrendZoom1",  "PtTrendZoom2",  "PtTrendZoom3",
                                        "PtTrendCursor", "PtTrendCursorZoom", "PtTrendEmbole", "PtTrendEmboleZoom"};
  for (const char* name : kTrends)
    if (PtWidget_t* w = ApWidget(name)) PtTrendClear(w);
  trend_speed = 1;
}

bool emboleZoomPoints(int s, short out[60]) {
  if (monitorEmboli.counts.nb_tot_embole == 0) return false;
  const long t = trend_time;
  // With t = 90, s = 10 shows seconds 10 to 69; s = 40 would run past the end, so the last branch
  // shows 30 to 89, as it does for a negative s. With t = 20, 40 zeros come first and seconds 0 to
  // 19 follow.
  if (s >= 0 && s + 59 < t) {
    for (int i = 0; i < 60; ++i) out[i] = short(tab_embole[s + i]);
  } else if (t <= 60) {
    const int zeros = int(60 - t);
    for (int i = 0; i < 60; ++i) out[i] = i < zeros ? 0 : short(tab_embole[i - zeros]);
  } else {
    for (int i = 0; i < 60; ++i) out[i] = short(tab_embole[t - 60 + i]);
  }
  return true;
}

void scrollTrendEmboleZoom(int s) {
  short points[60];
  if (!emboleZoomPoints(s, points)) return;
  if (PtWidget_t* w = ApWidget("PtTrendEmboleZoom")) {
    PtTrendClear(w);
    PtTrendAppend(w, points, 60);
  }
}

int getLimitValTimeMin() { return num_last_colonne; }

int getLimitValTimeMax() {
  const long env = nb_col_env;
  return int((env > kRingLength ? env : kRingLength) - long(speedDopp) * raw_w);
}

int getValTimeInitBuffOrder() {
  const long env = nb_col_env;
  return env > kRingLength ? int(env - kRingLength) : num_last_colonne;
}

namespace {

// A stopped recording shorter than the ring lies at the end of the ordered
// ring, from num_last_colonne on; live, or longer, it keeps its columns.
long recordingOffset() {
  return flag_monitoring == 1 && fftStarted != 1 && nb_col_env <= kRingLength ? num_last_colonne : 0;
}

}  // namespace

// With 3000 columns stopped at num_last_colonne 9000 in a ring of 12000, column 9500 becomes 500;
// columns before the recording become 0.
long recordingColumn(long column) {
  column -= recordingOffset();
  return column > 0 ? column : 0;
}

long displayColumn(long recordingTime) { return (recordingTime > 0 ? recordingTime : 0) + recordingOffset(); }

int getNumColAff(long column) {
  // Buffer n of the files starts at column kHalfRing * n: with halves of 6000, column 15000 in
  // buffer 1 is index 9000.
  if (trend_flag == 1) return int(column - long(kHalfRing) * num_current_buffer);
  const long env = nb_col_env;
  return env <= kRingLength ? int(column) : int(column - env + kRingLength);
}

void clampDisplayedPosition() {
  const long env = nb_col_env;
  const long w = long(speedDopp) * raw_w;
  const long top = (env <= kRingLength ? kRingLength : env) - w;
  if (val_time_current > top) val_time_current = top;
  // The lower limit is applied last and so wins when the recording is shorter than a page: 500
  // columns in a ring of 12000 start at 11500, past top = 11200 for a page of 800.
  if (val_time_current < num_last_colonne) val_time_current = num_last_colonne;
}

void scrollTrend() {
  clampDisplayedPosition();
  const long env = nb_col_env;
  const long ringStart = env <= kRingLength ? num_last_colonne : env - kRingLength;
  bool fromFiles = val_time_current < ringStart;
  bool alerted = false;
  if (!fromFiles && trend_flag == 1) {
    trend_flag = 0;
    // Forgets the loaded pair, so that a return to the files, even to the same pair, loads it
    // again.
    num_current_buffer = -1;
    // Without an ordered ring (a recording that was never stopped) the
    // half-ring files stay the source: the ring's positions would not match.
    // A crash restore that found nothing has said so already: one alert.
    if (loadBufferOrderInFile() == -1) {
      fromFiles = true;
      alerted = flag_restore == 1;
    }
  }
  if (fromFiles) {
    trend_flag = 1;
    const int n = getRecupBuffer(int(val_time_current));
    num_col_aff = int(val_time_current - long(kHalfRing) * n);
    if (n != num_current_buffer) {
      num_current_buffer = n;
      loadBufferInFile(n, !alerted);
    }
  } else {
    num_col_aff = int(env > kRingLength ? val_time_current - (env - kRingLength) : val_time_current);
  }
  scrollFollowers.tell();
}

void addTrendScrollFollower(TrendFollower follower) { scrollFollowers.add(follower); }
void addTrendResetFollower(TrendFollower follower) { resetFollowers.add(follower); }
