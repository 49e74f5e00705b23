/*
 * Turns the previous and next keys and buttons into one action each, chosen from three shared
 * flags: replay running, monitoring, FFT started. The buttons call the key functions, so both
 * always behave alike. Stepping settles num_current_event first and then has gotoCurrentEvent()
 * show it.
 */
#include "monitor/recording/event_stepping.h"

#include "monitor/state/event_list.h"
#include "monitor/state/gate_globals.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/start_globals.h"

namespace {

RecordingKeys recordingKeys;

// Steps to the event next to the shown one, or to the one nearest the
// displayed time when none is shown.
void stepEvent(int direction) {
  if (nb_event <= 0) return;
  // The first press after leaving the event display only finds the nearest event; neighbours
  // follow from the second press on.
  if (flag_event == 1)
    num_current_event = adjustCurrentEvent(num_current_event + direction, direction < 0 ? 1 : 0);
  else
    searchCurrentEvent();
  gotoCurrentEvent();
}

}  // namespace

void activateButtonF5() {
  if (fftTimerStarted == 1) return;
  if (flag_monitoring != 1) {
    // The callbacks are null until registered, and the key then does nothing.
    if (fftStarted == 1 && recordingKeys.start) recordingKeys.start();
    return;
  }
  if (fftStarted == 1) return;
  stepEvent(-1);
}

int on_gotoPreviousEvent(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  activateButtonF5();
  return Pt_CONSUME;
}

void activateButtonF6() {
  if (fftTimerStarted == 1 || flag_monitoring != 1) return;
  if (fftStarted == 1) {
    if (recordingKeys.freeze) recordingKeys.freeze();
    return;
  }
  stepEvent(+1);
}

int on_gotoNextEvent(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  activateButtonF6();
  return Pt_CONSUME;
}

void setRecordingKeys(RecordingKeys keys) { recordingKeys = keys; }
