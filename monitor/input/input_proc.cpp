/*
 * Turns a pulse value into drawing, storing and playback work. Pulses come in through input_proc
 * or the replay column step, and both lead to inputPulse, which snapshots the program's globals,
 * asks planInputPulse for a list of steps and runs them in order. The plan therefore rests on the
 * state before the first step, even where a step changes a global. Just the last column index is
 * written back for the next pulse.
 */
#include "monitor/input/input_proc.h"
#include "monitor/state/replay_state.h"

#include <cstdio>
#include <cstdlib>

#include "common/processing/live_indices.h"
#include "devlib/board_commands.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/controls/buzzer_alarm.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/modem_controls.h"
#include "monitor/display/modem_draw.h"
#include "monitor/state/pane_layout.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/intake/column_processing.h"
#include "monitor/state/intake_state.h"
#include "platform/kernel/channel.h"
#include "monitor/state/rings.h"
#include "monitor/archive/config_preset.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/trends/trend_curves.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/window/archive_presentation.h"
#include "monitor/state/start_globals.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/window_tables.h"
#include "monitor/controls/label_dialog.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/recording/writer_thread.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"
#include "monitor/labels/time_axis.h"

namespace {

input::InputState input_state;  // keeps the last column index across pulses

void setTimeLabel(const char* name, double seconds) {
  if (PtWidget_t* w = ApWidget(name)) setTimeHMS(w, seconds);
}

// Once a second: the trend speed, the trend points and the time labels.
void trendSecond(int v) {
  // Doubles the speed when trend_time reaches a multiple of 300 times it: from 1 it becomes 2 at
  // 300, 4 at 600 and 8 at 1200. The older curves are redrawn before the new points are added.
  if (trend_time % (long(trend_speed) * 300) == 0) {
    trend_speed *= 2;
    if (CurrentParamSpectre.modeM == 0) {
      redrawTrendIndex();
      redrawTrendEmbole();
    }
  }
  for (int k = 0; k < 4; ++k) drawTrendIndex(k, v);
  drawTrendEmbole(v);
  // At 200 columns a second and 0.005 s a column this comes to trend_time - 1 seconds: a
  // trend_time of 13 shows 12 s.
  setTimeLabel("PtLabelTrendTime", (trend_time * 200 - 200) * 0.005);
  // A second still queued when the board stopped must not put the live time
  // over the page the stop shows.
  if (fftStarted == 1) setTimeLabel("PtLabelCurrentTime", (current_time * 200 - 200) * 0.005);
  affSpeedTrend(current_time * 200);
}

// The name of the alarm's index while the buzzer sounds.
void showAlarmName() {
  PtWidget_t* label = ApWidget("PtLabelNameEvent");
  if (!label) return;
  char text[80];
  snprintf(text, sizeof text, "Alarm %s !!\n", alarmIndexShortName());
  PtSetResource(label, Pt_ARG_TEXT_STRING, text, 0);
}

// Hands one event from the stock queue to the event table and to saveBufferEvent. It is freed
// after both have used it and must not be touched afterwards. A null result is logged and changes
// nothing else.
void storeOldestStockEvent(int last) {
  TransportEvent* e = recupStockEvent();
  if (!e) {
    puts("!!!!!!!! recup_event == NULL !!!!!!!");
    return;
  }
  addRecupEventInTabEvent(e);
  saveBufferEvent(e, last);
  freeStockEvent(e);
  showNbEvent();
}

void nextPlaybackBuffer() {
  setModePlaybackSoundTrack(0);
  // The position moves on by 10 columns, 50 ms at 5 ms each, before num_colonne is derived from
  // it; deriving it earlier would give the column of the previous position.
  val_time_current += 10;
  scrollTrend();
  num_colonne = getNumColAff(val_time_current);
  playSoundTrack(0);
}

// The meaning of p.arg depends on the step: a column, a gate or an M-mode unit. There is no
// default case, so a step added to the enum does nothing until it is handled here.
void run(const input::PlanStep& p) {
  using input::Step;
  switch (p.step) {
    case Step::SaveRemainingStockEvents: saveRemainingStockEvents(p.arg); break;
    case Step::SaveCurrentMonitoring: saveCurrentMonitoringInFile(); break;
    case Step::RedrawHistogram: redrawHistogram(); break;
    case Step::ShowNbEvent: showNbEvent(); break;
    case Step::StopPlayback:
      puts("stop playback");
      stopSoundTrack();
      break;
    case Step::NextPlaybackBuffer: nextPlaybackBuffer(); break;
    case Step::SetDrawing:
      if (PtWidget_t* w = ApWidget("monitoring")) setDrawing(w);
      break;
    case Step::TrendSecond: trendSecond(p.arg); break;
    case Step::ShowAlarmName: showAlarmName(); break;
    case Step::BuzzerOn: setBuzzerAlarm(1); break;
    case Step::StoreStockEvent: storeOldestStockEvent(p.arg); break;
    case Step::SetLabelMarkerEvent: setLabelMarkerEvent(); break;
    case Step::WakeWriter: activateWritingThread(); break;
    case Step::DrawHistogram: drawHistogram(); break;
    case Step::DisplayIndicePane: displayIndicePane(); break;
    case Step::DisplayInputValue: displayInputValue(p.arg); break;
    case Step::OutOfRange: printf("nb_colonne out of range = %d\n", p.arg); break;
    case Step::FirstColumn:
      num_col_aff = p.arg;
      affSpeed();
      break;
    case Step::FirstColumnFromTime:
      num_col_aff = getNumColAff(val_time_current);
      affSpeed();
      break;
    case Step::LastReceived: num_col_aff_acq = p.arg; break;
    case Step::DamageSpectrum: damageSpectreWidget(p.arg); break;
    case Step::DamageModeM: damageModeMWidget(p.arg); break;
    case Step::AdjustParamModeM: adjustParamModeM(p.arg); break;
    case Step::MoveCursors:
      moveCursorZoom();
      moveCursorTrend();
      break;
    case Step::ScrollEmboliZoom:
      // Both forms are a position in seconds: buffers of 30 s, or columns at 200 a second. Buffer
      // 4 gives 120 and column 2040 gives 10.
      scrollTrendEmboleZoom(trend_flag ? num_current_buffer * 30 : int(val_time_current / 200));
      break;
    case Step::PlaybackTime:
      showCurrentTime();
      break;
  }
}

}  // namespace

// The flags are compared with 1, so another non-zero value counts as off. lastColumn comes in with
// the copy of input_state, not from a global.
input::InputState currentInputState() {
  input::InputState s = input_state;
  s.fftStarted = fftStarted == 1;
  s.playback = fftTimerStarted == 1;
  s.recording = flag_monitoring == 1;
  s.emboli = flag_embole == 1;
  s.eventShown = flag_event == 1;
  s.drawingSuspended = flag_window == 1;
  s.markerLabelWaiting = recup_label.flag == 1;
  s.buzzerOn = buzzer_alarm == 1;
  s.analogModule = mode_module_Q7 == 1;
  s.modeM = mode_doppler == 1 && CurrentParamSpectre.modeM == 1;
  s.ringWrapped = bufferFill.load() == 1;
  s.stockQueueEmpty = stockEventNodesInUse() == 0;
  s.page = int(int8_t(speedDopp)) * raw_w;
  s.firstReplayColumn = num_last_colonne;
  // One bit a gate, set for gates with a record and a non-zero probeType: gates 0 and 2 give 0x5.
  s.gatesInUse = 0;
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0) s.gatesInUse |= uint8_t(1u << g);
  return s;
}

void inputPulse(int value) {
  input::InputState s = currentInputState();
  input::InputPlan plan = input::planInputPulse(value, s);
  // Written back before the steps run; the flags in s are read afresh from the globals at the next
  // pulse.
  input_state.lastColumn = s.lastColumn;
  for (int i = 0; i < plan.count; ++i) run(plan.steps[i]);
}

void registerReplayColumnStep() { setReplayColumnStep(inputPulse); }

void dropQueuedPulses() {
  Pulse p;
  while (platform::channelTryReceive(chid, p)) {
  }
}

int input_proc(void*, int, void* message, size_t) {
  if (message) inputPulse(static_cast<const _pulse*>(message)->value.sival_int);
  return 0;
}

void displayInputValue(int column) {
  if (column < 0 || column >= kRingLength) return;
  displayInputIndices();
  for (int i = 0; i < 4; ++i) {
    // The sign picks the gauge: 37 gives plus 37 and moins 0, -12 gives 0 and 12. Setting both
    // clears the one used before a change of sign.
    const int v = tab_input[column]->input[i];
    const int plus = v >= 1 ? v : 0;
    const int moins = v >= 1 ? 0 : -v;
    if (ptProgressInputPlus[i]) PtSetResource(ptProgressInputPlus[i], Pt_ARG_GAUGE_VALUE, plus, 0);
    if (ptProgressInputMoins[i]) PtSetResource(ptProgressInputMoins[i], Pt_ARG_GAUGE_VALUE, moins, 0);
  }
}

// Makes the window holding the widget the parent of widgets created next and the region of the
// current draw context. Without such a window the widget itself is used. It has to run before the
// drawing that is meant for that window.
void setDrawing(PtWidget_t* widget) {
  PtWidget_t* window = PtGetParent(widget, PtWindow);
  if (!window) window = widget;
  PtSetParentWidget(window);
  PgSetRegionCx(PhDCGetCurrent(), PtWidgetRid(window));
}
