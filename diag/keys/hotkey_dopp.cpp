/*
 * Turns a key event into a change of the current vessel's record. hotkeyDopp reduces the event to
 * a DopplerKey; applyDopplerKey then copies the record and the window's globals into a
 * DopplerKeyState, lets dopplerKey decide on that copy, and writes the result back. Last, apply
 * runs the follow-ups named by the outcome's effect bits. The write-back has to come first,
 * because those follow-ups read the record and the globals rather than the outcome's state.
 */
#include "diag/keys/hotkey_dopp.h"

#include <optional>

#include "common/display/modem_image.h"
#include "common/display/transfer_tables.h"
#include "common/records/device_options.h"
#include "devlib/board_commands.h"
#include "devlib/command_group.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/cursors/cursors.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/files/load_protocol.h"
#include "diag/files/probe_file.h"
#include "diag/files/settings.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/keys/speed_baseline_view.h"
#include "diag/labels/index_labels.h"
#include "diag/labels/param_labels.h"
#include "diag/modem/modem_module.h"
#include "diag/panes/spectre_pane.h"
#include "diag/processing/column_processing.h"
#include "diag/review/review_keys.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/state/window_state.h"
#include "platform/gui/photon.h"
#include "platform/kernel/thread.h"

namespace {

// Must stay in step with writeBack: a field gathered here but not written back loses whatever the
// key changed in it. modeM is the one field that is only read, so the state cannot switch it.
DopplerKeyState gather(const ParamDop& p) {
  DopplerKeyState s;
  s.param = p;
  s.modeM = CurrentParamSpectre.modeM;
  s.depthModeM = CurrentParamSpectre.modeMValue[0];
  s.gainModeM = CurrentParamSpectre.modeMGain[0];
  s.soundState = soundState;
  s.soundValue = soundValue;
  s.gainValue = gainValue;
  s.modeBoost = mode_boost;
  s.cmptModeBoost = cmpt_mode_boost;
  s.currentDecalage = current_decalage;
  s.activeCursorH = num_active_curseur_H;
  s.focus = mode_focus_doppler;
  s.zoomModeM = flag_visu_modeM;
  s.speedDopp = speedDopp;
  return s;
}

void writeBack(const DopplerKeyState& s, ParamDop* p) {
  *p = s.param;
  // The state holds this value in another type than the global; the cast keeps the low eight bits,
  // so 256 would be stored as 0.
  CurrentParamSpectre.modeMValue[0] = static_cast<uint8_t>(s.depthModeM);
  CurrentParamSpectre.modeMGain[0] = static_cast<uint8_t>(s.gainModeM);
  soundState = s.soundState;
  soundValue = s.soundValue;
  gainValue = s.gainValue;
  mode_boost = s.modeBoost;
  cmpt_mode_boost = s.cmptModeBoost;
  current_decalage = s.currentDecalage;
  num_active_curseur_H = s.activeCursorH;
  mode_focus_doppler = s.focus;
  flag_visu_modeM = s.zoomModeM;
  speedDopp = s.speedDopp;
}

DopplerKeyFlags currentFlags() {
  DopplerKeyFlags f;
  f.live = fftStarted.load() == 1;
  f.replay = fftTimerStarted.load() == 1;
  f.digital = true;  // both examination programs drive only the digital board
  f.externalInput = externalInput == 1;
  f.has1M = flag_1M == 1;
  f.has2M = flag_2M == 1;
  f.has16M = flag_16M == 1;
  return f;
}

// The remembered record of a probe code whose gain the gain keys keep.
ParamDop& penOfCode(int code) {
  switch (code) {
    case 1: return CurrentPen1M;
    case 2: return CurrentPen2M;
    case 8: return CurrentPen8M;
    case 16: return CurrentPen16M;
    // Code 4 and every code without a case of its own land here, so callers get a reference to a
    // real record whatever the code.
    default: return CurrentPen4M;
  }
}

void scroll(const DopplerKeyOutcome& o) {
  switch (o.scroll) {
    case ScrollKind::Left: scrollLeft(o.scrollBy); break;
    case ScrollKind::Right: scrollRight(o.scrollBy); break;
    case ScrollKind::Home: scrollHome(); break;
    case ScrollKind::End: scrollEnd(); break;
    case ScrollKind::None: break;
  }
}

// The whole record of the new probe, and acquisition started again with it.
void changeProbe(ParamDop* p, int code) {
  // Runs while *p still holds the outgoing probe's settings; the assignment after it overwrites
  // the whole record.
  saveParamCurrentProbe(p);
  *p = penOfCode(code);
  initCurrentPowerHP(p);
  // Without an examination the record still changes, but no acquisition is started.
  if (Exam* exam = currentExam()) startAcquisition(exam, index_exam_current);
}

void switchModule(ParamDop* p, int on) {
  setModuleVaVModeM(on);
  if (on == 0) showFocusWindow(0);
  // The settings are sent and Doppler started again only when acquisition is live; on a frozen
  // page only the module changes.
  if (fftStarted.load() == 1) {
    setParamDopp(p, 0);
    startDoppler();
  }
}

void apply(const DopplerKeyOutcome& o, ParamDop* p) {
  const uint32_t e = o.effects;
  // Every value but 1 selects cursor 0, so pos_curseur is indexed with 0 or 1 only. It is read
  // after writeBack and therefore names the cursor the key has just chosen.
  const int active = num_active_curseur_H == 1 ? 1 : 0;
  // Here the position comes from getCurrentSliderPosH, whereas kFxCursorMoved below takes it from
  // the record, which the key has just changed.
  if (e & kFxActiveCursor) {
    moveSliderSpeedValue(active, p, getCurrentSliderPosH(p, active));
    showActiveCurseurSpeedValue(p->mode_curseur);
  }
  if (e & kFxFocus) showFocusWindow(mode_focus_doppler);
  if (e & kFxShowModeM) showAffModeM();
  if (e & kFxSound) affSound();
  if (e & kFxSaveVolume) writeSoundValueInFile();
  if (e & kFxScroll) scroll(o);
  if (e & kFxCursorMoved) {
    moveSliderSpeedValue(active, p, p->pos_curseur[active]);
    // The indices are computed from the cursors in mode 1 only, so a moved cursor makes them stale
    // in that mode alone.
    if (p->mode_curseur == 1) displayIndicePN(num_col_aff);
  }
  if (e & kFxSpeed) showSpeedDopp(p);
  if (e & kFxSwitchModule) switchModule(p, o.module);
  if (e & kFxBaseline) showBaseLine(p);
  // Replaces *p, so it has to precede the gain, filter, resolution and parameter steps; after
  // them, the window would keep the old probe's values.
  if (e & kFxProbe) changeProbe(p, o.probe);
  if (e & kFxGainTable) {
    setParamAffineSpectre(0, p->gain, CurrentParamSpectre.threshold);
    penOfCode(p->probefrequency).gain = p->gain;
  }
  if (e & kFxModeMGainTable) {
    setParamAffineModeM(CurrentParamSpectre.modeMGain[0], CurrentParamSpectre.modeMThreshold);
    affSeuilAffineModeM();
  }
  if (e & kFxFilter) affFiltre(p->filtre);
  if (e & kFxResolution) {
    affResolDopp2(p);
    affFiltre(p->filtre);
  }
  if (e & kFxParams) {
    affParamDopp(p, 0);
    affParamModeM(p);
  }
  if (e & kFxParamsAll) affParamDopp(p, 1);
  if (e & kFxModified) setModifiedState();
}

}  // namespace

int applyDopplerKey(const DopplerKey& key) {
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  // Front keys pressed while this key's commands run are dropped.
  std::optional<CommandGroup> group;
  // The optional is declared outside the if so that the group lasts until the function returns and
  // covers the commands of apply as well as those of dopplerKey.
  if (dopplerKeySendsCommands(key)) group.emplace();
  // dopplerKey works on a copy of the record; *p itself stays unchanged until writeBack.
  const DopplerKeyOutcome o = dopplerKey(key, currentFlags(), gather(*p), sendBoardCall);
  writeBack(o.state, p);
  apply(o, p);
  return o.result;
}

int hotkeyDopp(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // On QNX the I/O privilege belongs to a thread, so it is requested by the thread that runs this
  // callback.
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!ev || ev->type != Ph_EV_KEY) return Pt_CONTINUE;
  const PhKeyEvent_t& k = ev->data.key;
  if (!PkIsKeyDown(k.key_flags)) return Pt_CONTINUE;
  // While a text has the focus, keys go on untouched, so typing a letter such as B does not shift
  // the baseline.
  if (mode_focus_text == 1) return Pt_CONTINUE;
  DopplerKey key;
  // key_sym has a meaning only when its valid flag is set; otherwise the key cap identifies the
  // key.
  key.sym = (k.key_flags & Pk_KF_Sym_Valid) ? k.key_sym : k.key_cap;
  key.mods = k.key_mods;
  key.repeat = (k.key_flags & Pk_KF_Key_Repeat) != 0;
  return applyDopplerKey(key);
}

void registerHotkeyDoppCallbacks() { ApRegisterCallback("hotkeyDopp", hotkeyDopp); }
