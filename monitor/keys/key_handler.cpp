/*
 * Turns a key event of the monitoring window into control steps. hotkeyDopp4 first drops what a
 * preview or a replay forbids, then asks matchKeyRow for the first row that fits the key and a
 * snapshot of the window's state. runAction carries out the row's action, on the active gate where
 * the action concerns a gate, and a row that passes the key on lets the search resume below it.
 * The ranges of the values are left to the controls called here. The state read and changed is
 * global and shared with the rest of the monitor.
 */
#include "monitor/keys/key_handler.h"

#include <atomic>
#include <cstdio>

#include "common/processing/param_spectre.h"
#include "common/records/gate_records.h"
#include "devlib/board_channel.h"
#include "devlib/command_group.h"
#include "devlib/key_symbols.h"
#include "monitor/controls/buzzer_alarm.h"
#include "monitor/controls/display_steps.h"
#include "monitor/controls/gate_steps.h"
#include "monitor/controls/key_table.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/keys/preview_keys.h"
#include "monitor/keys/scroll_controls.h"
#include "monitor/controls/sound_dialog.h"
#include "monitor/controls/sound_keys.h"
#include "monitor/controls/sweep_controls.h"
#include "monitor/display/active_gate.h"
#include "monitor/display/audiogram.h"
#include "monitor/display/modem_controls.h"
#include "monitor/state/pane_layout.h"
#include "monitor/display/presentation_return.h"
#include "monitor/acquisition/acquisition_start.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/event_stepping.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/acquisition/sign_redo.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/session/save_dialogs.h"
#include "monitor/state/save_state.h"
#include "monitor/state/window_block.h"
#include "platform/gui/pt_loop.h"
#include "platform/kernel/thread.h"
#include "platform/proc/pt_spawn.h"

namespace {

// Snapshot of the state the key table decides on. With no gate in the active slot, pulsed,
// fixedFilter and baseline keep the defaults of KeyContext.
KeyContext currentContext() {
  KeyContext c;
  c.live = fftStarted == 1;
  c.replay = fftTimerStarted == 1;
  c.modeM = CurrentParamSpectre.modeM == 1;
  c.modeFocus = mode_focus == 1;
  if (const DoppGate* d = pCurrentDopp[num_spectre_actif]) {
    c.pulsed = d->depthGated == 1;
    c.fixedFilter = isTOProbe(d->probeType);
    c.baseline = d->baseline;
  }
  return c;
}

// One column at a time with the audiogram shown, otherwise 20.
int stepColumns() { return flag_audiogramme == 1 ? 1 : 20; }

// Carries out one action for the gate that is active at the call. Key repeat is looked at for the
// speed cursor only; the other actions take a repeated key like a first press if the table lets it
// through.
void runAction(KeyAction action, const PhKeyEvent_t& key) {
  const int g = num_spectre_actif;
  const bool repeat = (key.key_flags & Pk_KF_Key_Repeat) != 0;
  switch (action) {
    case KeyAction::Pass: break;
    case KeyAction::Pedal: activateButtonPedale(); break;
    case KeyAction::PrintPage: activateButtonPrintPage(); break;
    case KeyAction::SaveMonitoring: activateButtonSaveMonit(); break;
    case KeyAction::ExitMonitoring: activateButtonExitMonitoring(); break;
    case KeyAction::Audiogram:
      // The flag changes first, so the module is shown or hidden by its new value; any value but 1
      // counts as off and turns it on.
      flag_audiogramme = flag_audiogramme == 1 ? 0 : 1;
      showModuleAudiogramme(flag_audiogramme);
      break;
    case KeyAction::SignRedo: activateButtonSigneRedo(); break;
    case KeyAction::Help: runKeyboardShortcuts(); break;
    case KeyAction::SoundTrack:
      mode_sound_track = mode_sound_track == 1 ? 0 : 1;
      showModuleSoundTrack(mode_sound_track);
      break;
    case KeyAction::SoundOnOff: toggleGateSound(g); break;
    // The step may ask for a value outside the range, and setSoundVolume holds it: from 16 a step
    // up stays at 16, from 0 a step down stays at 0.
    case KeyAction::VolumeUp: setSoundVolume(soundValue + 1); break;
    case KeyAction::VolumeDown: setSoundVolume(soundValue - 1); break;
    case KeyAction::NextGate: changeActiveSpectre(); break;
    case KeyAction::ModeMView: toggleModeMView(); break;
    case KeyAction::StartAcquisition:
      // Only when nothing recorded is lost: no recording, or one of this
      // run saved as it stands (the Redo's own rule).
      if (flag_monitoring != 1 || (flag_monitoring_saved == 2 && !reviewingArchive())) startAcquisition();
      break;
    // Scrolling only looks through the recording: a saved one stays saved.
    case KeyAction::PageLeft: scrollLeft(raw_w / 2); break;
    // Half of raw_w in either direction: 167 for a raw_w of 334.
    case KeyAction::PageRight: scrollRight(raw_w / 2); break;
    case KeyAction::StepLeft: scrollLeft(stepColumns()); break;
    case KeyAction::StepRight: scrollRight(stepColumns()); break;
    case KeyAction::End: scrollEnd(); break;
    case KeyAction::FullEnd: scrollFullEnd(); break;
    case KeyAction::Home: scrollHome(); break;
    case KeyAction::FullHome: scrollFullHome(); break;
    // A held key moves the cursor by 2 per event, a single press by 1.
    case KeyAction::CursorUp: stepSpeedCursor(g, repeat ? 2 : 1); break;
    case KeyAction::CursorDown: stepSpeedCursor(g, repeat ? -2 : -1); break;
    case KeyAction::BuzzerOff: setBuzzerAlarm(0); break;
    case KeyAction::BaselineUp: stepBaseline(g, +1); break;
    case KeyAction::BaselineDown: stepBaseline(g, -1); break;
    case KeyAction::GainUp: stepGain(g, +1); break;
    case KeyAction::GainDown: stepGain(g, -1); break;
    case KeyAction::Speed: changeSpeedDopp(); break;
    case KeyAction::ModeMSwitch: setModuleTrendModeM(CurrentParamSpectre.modeM == 1 ? 0 : 1); break;
    // Stepping from event to event is looking through too.
    case KeyAction::F5: activateButtonF5(); break;
    case KeyAction::F6: activateButtonF6(); break;
    case KeyAction::ResolutionUp: stepResolution(g, +1); break;
    case KeyAction::ResolutionDown: stepResolution(g, -1); break;
    case KeyAction::ProbeNext: stepProbe(g, +1); break;
    case KeyAction::ProbePrevious: stepProbe(g, -1); break;
    case KeyAction::FilterCycle: cycleFilter(g); break;
    case KeyAction::FilterUp: stepFilter(g, +1); break;
    case KeyAction::FilterDown: stepFilter(g, -1); break;
    case KeyAction::ModeMDepthUp: stepDepthModeM(g, +1); break;
    case KeyAction::ModeMDepthDown: stepDepthModeM(g, -1); break;
    case KeyAction::DepthUp: stepDepth(g, +1); break;
    case KeyAction::DepthDown: stepDepth(g, -1); break;
    case KeyAction::GateUp: stepGateLength(g, +1); break;
    case KeyAction::GateDown: stepGateLength(g, -1); break;
    case KeyAction::PowerUp: stepPower(g, +1); break;
    case KeyAction::PowerDown: stepPower(g, -1); break;
  }
}

}  // namespace

// The spawn waits for the viewer, so flag_window stays 1 and the windows stay blocked for as long
// as it is open. A viewer that cannot start only prints a line and takes the same way out; an
// early return there would leave the windows blocked.
void runKeyboardShortcuts() {
  flag_window = 1;
  WindowBlock blocked = WindowBlock::allWindows(Ph_CURSOR_INHERIT);
  const char* const argv[] = {"keyboard_shortcut", nullptr};
  if (PtSpawnWait("/home/keyboard_shortcut", argv, nullptr, nullptr, nullptr) == -1)
    std::printf("Error open keyboard_shortcut!!!\n");
  blocked.end();
  flag_window = 0;
  damageWindowDoppler();
}

// The order of the checks matters. A preview swallows everything, key releases and events without
// data included; a replay swallows releases too, except those of the volume keys; only after that
// does a release go on unused.
int hotkeyDopp4(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // Board commands are port accesses.
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  if (flag_preview == 1) return Pt_CONSUME;
  if (cbinfo == nullptr || cbinfo->event == nullptr) return Pt_CONTINUE;
  // A copy, so the loop below does not depend on the event's storage while the actions run.
  const PhKeyEvent_t key = *static_cast<const PhKeyEvent_t*>(PhGetData(cbinfo->event));
  // A replay takes no control but the loudspeaker volume.
  if (fftTimerStarted == 1 && key.key_sym != kKeySoundPlus && key.key_sym != kKeySoundMinus) return Pt_CONSUME;
  if (!PkIsKeyDown(key.key_flags)) return Pt_CONTINUE;
  // One press may run several rows. 'H' matches row 9, opens the help and is passed on; the search
  // resumes at row 10, finds nothing and the key goes on. Starting past the matched row is what
  // ends the loop, since the same row would otherwise match again.
  for (int from = 1;;) {
    // The context is taken anew each turn, because the action just run may have changed the state
    // the next row depends on.
    const KeyRow row = matchKeyRow(key.key_sym, key.key_mods, key.key_flags, currentContext(), from);
    if (row.action == KeyAction::Pass) return Pt_CONTINUE;
    if (isLockedAction(row.action)) {
      // Lives for this block only, so it spans the whole action and is gone before the search goes
      // on.
      CommandGroup group;
      runAction(row.action, key);
    } else {
      runAction(row.action, key);
    }
    if (!row.passOn) return Pt_CONSUME;
    from = row.row + 1;
  }
}

void registerKeyHandlerCallbacks() {
  ApRegisterCallback("hotkeyDopp4", hotkeyDopp4);
  ApRegisterCallback("hotkeyButtonDopp", hotkeyButtonDopp);
}
