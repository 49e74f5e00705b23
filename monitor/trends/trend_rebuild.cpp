#include "monitor/trends/trend_rebuild.h"

#include <algorithm>

#include "monitor/intake/column_processing.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/labels/message_texts.h"
#include "monitor/state/start_globals.h"
#include "monitor/trends/click_events.h"
#include "monitor/trends/trend_curves.h"
#include "monitor/state/trend_slots.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/state/window_tables.h"
#include "platform/gui/pt_dialogs.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_trend.h"

int flag_redraw = 0;
PtModalCtrl_t modalctrl{};

namespace {

constexpr int kColumnsPerSecond = 200;


// The rebuilt trend seconds: a row at each column whose recording time is a
// whole second, as the live intake filled them (the ring of the last minute
// starts at a recording time that is not one: counted from its own first
// position, its seconds fell between the recorded ones and the trend ended a
// second short).
class SecondWriter {
 public:
  void column(int c, long time) {
    processTrendColumn(c);
    if (time % kColumnsPerSecond != 0) return;
    const long k = time / kColumnsPerSecond;
    if (k < kTrendSeconds) {
      for (int s = 0; s < 4; ++s) {
        const TrendIndex& t = TrendIndexList[s];
        tab_trend[s][k] = t.inUse == 1 ? getIndiceTrend(t.num_spectre, t.entry, t.direction) : 0.0f;
      }
    }
    seconds_ = std::max(seconds_, k + 1);
  }
  int seconds() const { return int(seconds_); }

 private:
  long seconds_ = 0;
};

void setProgress(PtWidget_t* bar, int value) {
  if (!bar) return;
  PtSetResource(bar, Pt_ARG_GAUGE_VALUE, value, 0);
  PtFlush();
}

}  // namespace

int getTrendSpeed(int seconds) { return seconds / 300 + 1; }

int redrawTrendGlobalSpectrumFrozen(PtWidget_t* parent) {
  const int files = nb_buffer_file;
  PtWidget_t* dialog = ApCreateModule("DialogWaitTrendUpgrade", parent, nullptr);
  PtWidget_t* bar = ApWidget("PtProgressTrendUpgrade");
  if (bar) {
    PtSetResource(bar, Pt_ARG_GAUGE_MINIMUM, 0, 0);
    PtSetResource(bar, Pt_ARG_GAUGE_MAXIMUM, files, 0);
  }
  setProgress(bar, 0);
  PtBkgdHandlerProcess();
  for (int s = 0; s < 4; ++s)
    if (ptTrendIndex[s]) PtTrendClear(ptTrendIndex[s]);

  // Each load is a run of its own (its spectra processed again from its
  // first column, its beats flagged where that run finds them): the beats
  // start afresh at the first column each walk takes from it, armed on the
  // load's columns before it. (The beats of whatever ran before, or of the
  // load before, measured across the jump: the first row held the value
  // shown last, and the first beat after a jump HR 266 and Vm 122 for 71
  // and 33.)
  const long env = nb_col_env;
  SecondWriter writer;
  int failed = 0;
  int b = 0;
  if (files >= 1 && env > kRingLength) {
    for (;;) {
      setProgress(bar, b);
      // A pair that cannot be read leaves empty rows: the rebuild goes on
      // over the gap and says so once at the end.
      if (loadBufferInFile(b, false) == -1) ++failed;
      const int from = b == 0 ? 0 : kHalfRing;
      restartStoredBeats(0, from, processTrendColumn);
      for (int c = from; c < kRingLength; ++c) writer.column(c, long(kHalfRing) * b + c);
      ++b;
      if (b >= files || env <= 18000L + long(kHalfRing) * (b - 1)) break;
    }
  }
  loadBufferOrderInFile();
  long r = 0;
  if (env > kRingLength - 1) {
    r = (b >= 1 ? long(kHalfRing) * (b + 1) : 0) - (env - kRingLength);
    if (r < 0) r = 0;
    if (r > kRingLength) r = kRingLength;
  }
  // The ring's position p is recording time p - num_last_colonne of a
  // recording shorter than the ring, p + nb_col_env - 12000 of a longer one.
  const long timeOfPosition = env > kRingLength ? env - kRingLength : -long(num_last_colonne);
  const int from = int(r + num_last_colonne);
  restartStoredBeats(num_last_colonne, from, processTrendColumn);
  for (int c = from; c < kRingLength; ++c) writer.column(c, c + timeOfPosition);

  trend_time = writer.seconds();
  trend_speed = getTrendSpeed(writer.seconds());
  redrawTrendIndex();
  if (dialog) PtDestroyWidget(dialog);
  if (failed > 0) launchMsgErrorLoadBuffer();
  return failed;
}

void gotoPointingTime(int x) {
  flag_event = 0;
  short gx = 0, gy = 0;
  if (PtWidget_t* group = ApWidget("PtGroupTrendIndex")) PtGetAbsPosition(group, &gx, &gy);
  const int d = x - gx;
  PhDim_t dim{300, 0};
  if (PtWidget_t* cursor = ApWidget("PtTrendCursor")) PtWidgetDim(cursor, &dim);
  const int w = dim.w > 0 ? dim.w : 300;
  const int speed = trend_speed > 0 ? trend_speed : 1;
  // The curve's points start at the left edge: the point under x is
  // second d x trend_speed (a full strip gives the same as counting back
  // from the right edge, the end of the recording).
  const long n = (nb_col_env / kColumnsPerSecond) / speed;
  const long point = n >= w ? n + d - w : d;
  val_time_current = displayColumn(long(speed) * kColumnsPerSecond * point);
  scrollTrend();
}

void launchMsgConfigRecordMonit() {
  if (fftStarted == 0 || flag_monitoring == 1) return;
  ApCreateModule("ConfigRecordMonit", ApWidget("monitoring"), nullptr);
}

int launchMsgRedrawTrendZone() {
  const std::string title = msgText("PtLabelRedrawTrendZoneTitle"), text = msgText("PtLabelRedrawTrendZone");
  const std::string yes = msgText("PtButtonYes"), no = msgText("PtButtonNo"), cancel = msgText("PtButtonCancel");
  const char* buttons[] = {yes.c_str(), no.c_str(), cancel.c_str()};
  return PtAlert(ApWidget("monitoring"), nullptr, title.c_str(), nullptr, text.c_str(), "helv14", 3, buttons,
                 nullptr, 1, 3, Pt_MODAL) == 1
             ? 1
             : 0;
}

int on_confirmTrendRedraw(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  flag_redraw = 1;
  if (modalctrl.active) PtModalUnblock(&modalctrl, nullptr);
  return Pt_CONTINUE;
}

int on_cancelTrendRedraw(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (modalctrl.active) PtModalUnblock(&modalctrl, nullptr);
  return Pt_CONTINUE;
}

int on_redrawTrendZone(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (flag_window == 1) return Pt_CONSUME;
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  const bool endOfClick = isEndOfClick(ev);
  if (fftStarted == 1) {
    if (flag_monitoring == 0 && endOfClick && ev->data.ptr.buttons == Ph_BUTTON_MENU &&
        ev->data.ptr.click_count == 2)
      launchMsgConfigRecordMonit();
    return Pt_CONSUME;
  }
  if (flag_monitoring == 0) return Pt_CONSUME;
  if (!endOfClick) return Pt_CONTINUE;
  if (ev->data.ptr.click_count != 2) {
    gotoPointingTime(ev->data.ptr.pos.x);
    return Pt_CONSUME;
  }
  flag_redraw = 0;
  PtWidget_t* window = ApWidget("monitoring");
  PtWidget_t* dialog = ApCreateModule("DialogRedrawTrendZone", window, nullptr);
  if (!dialog) return Pt_CONSUME;
  modalctrl = PtModalCtrl_t{};
  PtModalBlock(&modalctrl, 0);
  // Both buttons only end the wait; the dialog goes here.
  PtDestroyWidget(dialog);
  if (flag_redraw != 1) return Pt_CONSUME;
  PtFlush();
  PtBkgdHandlerProcess();
  redrawTrendGlobalSpectrumFrozen(window);
  moveCursorTrend();
  return Pt_CONTINUE;
}
