/*
 * Switches the sound-track pane and the monitoring window's buttons between idle and replay.
 * Toolkit callbacks decide whether a request is allowed and hand starting and stopping to the
 * player, which calls showModeSoundTrack back once fftTimerStarted has changed. Register the
 * callbacks before the widgets that name them are used.
 */
#include "monitor/replay/sound_track_module.h"

#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/state/start_globals.h"
#include "platform/gui/photon.h"

namespace {

// The window's buttons a replay locks.
const char* const kLockedByReplay[] = {
    "PtButtonPrevious",  "PtButtonNext",    "PtButtonPedale1",   "PtButtonMarqueurEvt",
    "PtButtonPrintPage", "PtButtonExitMonitoring", "PtButtonModeM", "PtButtonShiftHome",
    "PtButtonShiftLeft", "PtButtonShiftRight",     "PtButtonShiftEnd"};

void usable(const char* name, bool on) {
  // The last argument is the mask: only the blocked and ghost bits change, and other flags of the
  // widget stay as they were. A name with no widget is skipped.
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_FLAGS, on ? 0L : long(Pt_BLOCKED | Pt_GHOST), long(Pt_BLOCKED | Pt_GHOST));
}

// Reads the state from the pane's actual position, so showModuleSoundTrack must place it at
// exactly kModuleSoundTrackShownY.
bool moduleShown() {
  PtWidget_t* pane = ApWidget("PtPaneSoundTrack");
  if (!pane) return false;
  PhArea_t area;
  PtWidgetArea(pane, &area);
  return area.pos.y == kModuleSoundTrackShownY;
}

// A paused replay leaves fftTimerStarted at 2, which does not count here, so the module can be
// toggled again.
bool liveOrReplaying() { return fftStarted == 1 || fftTimerStarted == 1; }

}  // namespace

void showModeSoundTrack() {
  const bool replaying = fftTimerStarted == 1;
  usable("PtButtonStartSoundTrack", !replaying);
  usable("PtButtonExportVideo", !replaying);
  for (const char* name : kLockedByReplay) usable(name, !replaying);
  // During a video capture pause and stop stay blocked too, so the buttons cannot cut the capture
  // short.
  const bool controls = replaying && mode_create_video != 1;
  usable("PtButtonPauseSoundTrack", controls);
  usable("PtButtonStopSoundTrack", controls);
  moveHorizontalCursorInOut(replaying ? 1 : 0);
}

void showModuleSoundTrack(int on) {
  // Pausing also refreshes the buttons, which is why the hide path needs no showModeSoundTrack
  // call below.
  if (on == 0 && fftTimerStarted == 1) pauseSoundTrack();
  mode_sound_track = on ? 1 : 0;
  if (PtWidget_t* pane = ApWidget("PtPaneSoundTrack")) {
    PhPoint_t pos{kModuleSoundTrackX, on ? kModuleSoundTrackShownY : kModuleSoundTrackHiddenY};
    PtSetResource(pane, Pt_ARG_POS, &pos, 0);
    if (on) PtWidgetToFront(pane);
  }
  if (on) showModeSoundTrack();
}

void setModuleSoundTrackON() {
  if (liveOrReplaying() || moduleShown()) return;
  showModuleSoundTrack(1);
}

void setModuleSoundTrackOFF() {
  if (liveOrReplaying() || !moduleShown()) return;
  showModuleSoundTrack(0);
}

int on_showModuleSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (liveOrReplaying()) return Pt_CONSUME;
  showModuleSoundTrack(moduleShown() ? 0 : 1);
  return Pt_CONSUME;
}

int on_paneSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  // Only the release of a double click hides the pane; other events pass on to the toolkit.
  if (!ev || ev->type != Ph_EV_BUT_RELEASE || ev->data.ptr.click_count < 2) return Pt_CONTINUE;
  if (fftTimerStarted != 1) showModuleSoundTrack(0);
  return Pt_CONSUME;
}

int on_activateSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // Cleared before the start because the player reads this flag to decide whether to capture
  // frames.
  mode_create_video = 0;
  // With mode_doppler at 1 the board is asked first (0); otherwise the timer steps the columns
  // (1).
  playSoundTrack(mode_doppler == 1 ? 0 : 1);
  return Pt_CONSUME;
}

int on_pauseSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // While a stored event is shown the pause button does nothing; stop still ends the replay.
  if (flag_event != 1) pauseSoundTrack();
  return Pt_CONSUME;
}

int on_stopSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  stopSoundTrack();
  return Pt_CONSUME;
}

void registerReplayCallbacks() {
  ApRegisterCallback("on_showModuleSoundTrack", on_showModuleSoundTrack);
  ApRegisterCallback("on_paneSoundTrack", on_paneSoundTrack);
  ApRegisterCallback("on_activateSoundTrack", on_activateSoundTrack);
  ApRegisterCallback("on_pauseSoundTrack", on_pauseSoundTrack);
  ApRegisterCallback("on_stopSoundTrack", on_stopSoundTrack);
}
