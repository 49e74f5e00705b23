/*
 * Turns button, progress bar and key events into one command and carries it out on the examination
 * in use. on_commandDopp reads the event with readTrigger and hands it to run, which stores a
 * frozen vessel where needed and moves on through launchVessel; afterLaunch reacts to the result
 * and may launch again. The state is global: index_exam_current selects the vessel, fftStarted
 * marks a live acquisition, fftTimerStarted a replay, and addV_HP with index_restoreHP keep the
 * way back after an added vessel. Storing must come before a move, since storeCurrent works on the
 * current index.
 */
#include "diag/flow/examination_flow.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/dialogs/widget_flags.h"
#include "devlib/key_symbols.h"
#include "diag/acquisition/fft_control.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/dialogs/add_same_next_dialog.h"
#include "diag/dialogs/menu_actions.h"
#include "diag/dialogs/vessel_dialog.h"
#include "diag/exam/proto_model.h"
#include "diag/files/load_protocol.h"
#include "diag/files/settings.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/flow_messages.h"
#include "diag/labels/param_labels.h"
#include "diag/menu/menu_items.h"
#include "diag/panes/spectre_pane.h"
#include "diag/replay/sound_track_pane.h"
#include "diag/replay/sound_track_player.h"
#include "diag/review/review_remove.h"
#include "diag/review/review_window.h"
#include "diag/save/exit_diag.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/state/replay_state.h"
#include "diag/vessels/vessel_list.h"
#include "diag/window/command_buttons.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_types.h"
#include "platform/kernel/thread.h"

namespace {

constexpr uint32_t kKeyMenu = 0xF067;

enum class Command {
  None, Progress, Menu, Help, Config, Next, Previous, FreezeSave, SignRedo, Redo, AddRename, Preview, Quit,
  ShiftLeft, ShiftRight, ShiftHome, ShiftEnd, AddSame,
};

// Only keys can set repeat, so a button press is never taken for a held key.
struct Trigger {
  Command command = Command::None;
  bool repeat = false;
  long value = 0;  // progress bar: 1-based vessel number
};

Command buttonCommand(const char* name) {
  struct Button {
    const char* name;
    Command command;
  };
  static const Button buttons[] = {
      {"PtButtonNextDopp", Command::Next},           {"PtButtonPreviousDopp", Command::Previous},
      {"PtButtonFreezeSaveDopp", Command::FreezeSave}, {"PtButtonSigneDopp", Command::SignRedo},
      {"PtButtonRenameDopp", Command::AddRename},     {"PtButtonPreviewDopp", Command::Preview},
      {"PtButtonQuit", Command::Quit},                {"PtButtonShiftLeft", Command::ShiftLeft},
      {"PtButtonShiftRight", Command::ShiftRight},    {"PtButtonShiftHome", Command::ShiftHome},
      {"PtButtonShiftEnd", Command::ShiftEnd},        {"PtButtonAddSameVessel", Command::AddSame},
  };
  for (const Button& b : buttons)
    if (std::strcmp(name, b.name) == 0) return b.command;
  return Command::None;
}

Command keyCommand(uint32_t sym, uint32_t mods) {
  // Tested before the switch because it needs the modifier: P without Ctrl matches no case below.
  if ((mods & Pk_KM_Ctrl) && (sym == 'p' || sym == 'P')) return Command::Preview;
  switch (sym) {
    case kKeyMenu: return Command::Menu;
    case 'h': case 'H': return Command::Help;
    case 'c': case 'C': return Command::Config;
    case Pk_F6: return Command::Next;
    case Pk_F5: return Command::Previous;
    case ' ': case kKeyF25: return Command::FreezeSave;
    case kKeyF26: return Command::SignRedo;
    case Pk_F1: case 'R': return Command::Redo;
    case Pk_Return: return Command::AddRename;
    case kKeyF30: return Command::Preview;
    case Pk_Escape: return Command::Quit;
    case Pk_Insert: return Command::AddSame;
    default: return Command::None;
  }
}

// Keys act on key-down only; the progress bar on its release (subtype 8).
Trigger readTrigger(PtWidget_t* widget, PtCallbackInfo_t* cbinfo) {
  Trigger t;
  const char* name = widget ? ApName(widget) : nullptr;
  if (name && std::strcmp(name, "PtProgressProto") == 0) {
    if (cbinfo && cbinfo->reason_subtype == 8) {
      t.command = Command::Progress;
      t.value = PtGetLong(widget, Pt_ARG_GAUGE_VALUE);
    }
    // Returns even without a command, so other events of the bar are not read as keys.
    return t;
  }
  if (name && buttonCommand(name) != Command::None) {
    t.command = buttonCommand(name);
    return t;
  }
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!ev || ev->type != Ph_EV_KEY) return t;
  const PhKeyEvent_t& key = ev->data.key;
  if (!PkIsKeyDown(key.key_flags)) return t;
  // key_sym is meaningful only when its flag is set; otherwise the key cap is used.
  const uint32_t sym = (key.key_flags & Pk_KF_Sym_Valid) ? key.key_sym : key.key_cap;
  t.command = keyCommand(sym, key.key_mods);
  t.repeat = (key.key_flags & Pk_KF_Key_Repeat) != 0;
  return t;
}

Exam* exam() { return currentExam(); }
// Gives -1 both without an examination and for an empty list, so the range checks in current and
// launchVessel refuse every index.
int lastIndex() { return exam() ? static_cast<int>(exam()->vessels.size()) - 1 : -1; }
bool explorer() { return exam() && exam()->head.flag_explorer == 1; }
bool archiveWithFiles() { return flag_archive == 2; }
Vessel* current() {
  Exam* e = exam();
  if (!e || index_exam_current < 0 || index_exam_current > lastIndex()) return nullptr;
  return e->vessels[static_cast<size_t>(index_exam_current)].get();
}

// Stops a running board before a question or a change of the list.
void stopDopplerIfRunning() {
  if (fftStarted.load() == 1) stopFFT();
}

// A confirmed vessel still counts as unnamed while it carries the placeholder label. The
// comparison is bounded by the size of the name field.
bool needsName(const Vessel& v) {
  return flag_name_vessel == 1 &&
         (v.v.name_confirmed == 0 || std::strncmp(v.v.name, label_no_name_vessel, sizeof v.v.name) == 0);
}

enum class Naming { None, UnlessArchive, Always };

// The frozen vessel is stored before any move; an unnamed one may be named.
void storeCurrent(Naming naming) {
  Vessel* v = current();
  if (!v) return;
  v->v.first_displayed_col = num_col_aff;
  saveAcquisition(exam(), index_exam_current);
  const bool ask = naming == Naming::Always || (naming == Naming::UnlessArchive && !archiveWithFiles());
  if (ask && needsName(*v)) {
    flag_rename_vessel = 0;
    openDialogVessel();
    // Set whatever the dialog brought, so a vessel with a name of its own is not asked about
    // again.
    v->v.name_confirmed = 1;
  }
}

bool frozenVessel() { return fftStarted.load() == 0 && state_instrument == 0; }

void storeWhenFrozen(Naming naming) {
  if (frozenVessel()) storeCurrent(naming);
}

// The mask limits the change to Pt_BLOCKED and leaves the widget's other flags as they are.
void setBlocked(const char* name, bool on) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_FLAGS, on ? Pt_BLOCKED : 0L, Pt_BLOCKED);
}

// The Add button while acquiring: a vessel outside the protocol, acquired at
// once; Next comes back to where it was added.
void addOutside() {
  stopDopplerIfRunning();
  if (PtWidget_t* bar = ApWidget("PtProgressProto"))
    PtSetResource(bar, Pt_ARG_FLAGS, Pt_BLOCKED | Pt_GHOST, Pt_SELECTABLE | Pt_BLOCKED | Pt_GHOST);
  if (addVaisseauHP(exam(), index_exam_current) == 0) {
    // The return index is kept before index_exam_current moves. With five vessels and index 2,
    // index_restoreHP becomes 2, the current index becomes 5 once the list has grown by one, and
    // launchNextVessel later goes back to 2.
    index_restoreHP = index_exam_current;
    index_exam_current = lastIndex();
    addV_HP = 1;
  } else {
    alertNbMaxVessel();
  }
  // Runs after a refusal too: the index is then unchanged and the vessel stopped above is launched
  // again.
  launchVessel(index_exam_current);
}

// Past the last vessel of a live closed protocol.
void endOfProtocol() {
  switch (launchMsgEndExam()) {
    case 1:
      setTextButtonDopp();
      setBlocked("doppler", true);
      openPresentation();
      break;
    case 2:
      launchVessel(lastIndex());
      break;
    case 3:
      if (addVaisseauHP(exam(), lastIndex()) != 0) alertNbMaxVessel();
      // Clears the return mark, so launchNextVessel does not jump back to index_restoreHP from
      // here.
      addV_HP = 0;
      launchVessel(lastIndex());
      break;
    default:
      setTextButtonDopp();
      break;
  }
}

// What a launch result asks for; `was_acquiring` is the state before it.
void afterLaunch(int result, bool was_acquiring) {
  if (result == 2) {
    index_exam_current = 0;
    stopDopplerIfRunning();
    launchMsgFirstVessel();
    // launchVessel and afterLaunch call each other: this nested launch handles its own result,
    // hence the return right after it.
    launchVessel(0);
    return;
  }
  if (result != 1) {
    setTextButtonDopp();
    return;
  }
  // launchVessel leaves the index alone for a k past the end, so it is set to the last vessel
  // here.
  index_exam_current = lastIndex();
  stopDopplerIfRunning();
  if (!explorer()) {
    if (flag_archive != 0) {
      std::printf("Last vessel in protocol...\n");
      launchMsgLastVessel();
      setTextButtonDopp();
      return;
    }
    endOfProtocol();
    return;
  }
  // An explorer protocol grows past its last vessel once that one is stored.
  if (!was_acquiring) {
    if (addVaisseauHP(exam(), lastIndex()) != 0) alertNbMaxVessel();
    index_exam_current = lastIndex();
    addV_HP = 0;
  }
  // If the board was acquiring, or the addition was refused, this launches the same last vessel
  // again.
  launchVessel(index_exam_current);
}

int move(int k) {
  // Must precede launchVessel, which changes index_exam_current; afterwards storeCurrent would
  // save another vessel.
  storeWhenFrozen(Naming::UnlessArchive);
  return launchVessel(k);
}

void redo() {
  if (archiveWithFiles()) {
    playSoundTrack(0);
  } else if (mode_sound_track == 1) {
    showModuleSoundTrack(0);
  } else {
    std::printf("button NextRedo start acq\n");
    if (current()) startAcquisition(exam(), index_exam_current);
    setTextButtonDopp();
  }
}

void gotoReview(bool acquiring) {
  if (acquiring) {
    flag_snapshot = 0;
    stopFFT();
    delay(10);
    std::printf("ESC to preview\n");
    openPresentation();
    return;
  }
  std::printf("ESC to preview spectre gele\n");
  std::printf("token_end_job = 1 --> debut tache en cours\n");
  // While this is 1, on_commandDopp turns every event away, so it is set before the storing and
  // the opening of the review.
  token_end_job = 1;
  flag_snapshot = 0;
  if (state_instrument != 2) storeCurrent(Naming::None);
  setTextButtonDopp();
  openPresentation();
}

// The frozen Save & Next: store, then the next or a same vessel.
void saveAndNext() {
  // Stored here because launchNextVessel and launchSameVessel make no storeCurrent call
  // themselves.
  storeCurrent(Naming::UnlessArchive);
  if (flag_ask_next_vessel == 1) {
    flag_add_vessel_real = 1;
    openDialogAddNextVessel();
  } else if (mode_next_vessel == 1) {
    launchNextVessel();
  } else {
    launchSameVessel();
  }
}

// Carries out one command; true when it was taken.
bool run(const Trigger& t) {
  // Both states are read once, so the choices below do not shift when a called function stops the
  // board.
  const bool replay = fftTimerStarted.load() == 1;
  const bool acquiring = fftStarted.load() == 1;
  // During a replay only the freeze-and-save command acts.
  if (replay && t.command != Command::FreezeSave) return false;
  switch (t.command) {
    case Command::None: return false;
    case Command::Progress:
      storeWhenFrozen(Naming::None);
      // The gauge counts from 1: value 3 launches index 2. A value of 0 gives -1, for which
      // launchVessel keeps the current index.
      launchVessel(static_cast<int>(t.value) - 1);
      setTextButtonDopp();
      return true;
    case Command::Menu: openMenuDialog(); return true;
    case Command::Help: openDialogKeyboardShortcuts(); return true;
    case Command::Config:
      flag_add_vessel_real = 0;
      openDialogAddNextVessel();
      return true;
    case Command::Next:
      // Repeats are consumed without effect, so a held key does not run through the vessels.
      if (t.repeat) return true;
      move(index_exam_current + 1);
      return true;
    case Command::Previous:
      if (t.repeat) return true;
      move(index_exam_current - 1);
      return true;
    case Command::FreezeSave:
      if (t.repeat) return true;
      // One key does whatever is due: it freezes a live acquisition, ends a replay, or stores a
      // frozen vessel and moves on. With flag_archive at 2 there is nothing to store, and only the
      // replay is stopped.
      if (acquiring) {
        if (archiveWithFiles() && !replay) return true;
        stopAcquisition();
        setTextButtonDopp();
      } else if (replay) {
        stopSoundTrack();
      } else if (!archiveWithFiles()) {
        saveAndNext();
      }
      return true;
    case Command::SignRedo:
      if (t.repeat) return true;
      if (acquiring) {
        if (Vessel* v = current()) {
          v->param.signe = v->param.signe ? 0 : 1;
          affParamDopp(&v->param, 0);
        }
      } else {
        redo();
      }
      return true;
    case Command::Redo:
      if (acquiring) return false;
      if (!t.repeat) redo();
      return true;
    case Command::AddRename:
      if (t.repeat) return true;
      if (acquiring) {
        // One outside vessel at a time: a second would overwrite index_restoreHP and lose the way
        // back.
        if (modeProto == 1 && !explorer() && addV_HP == 0) addOutside();
      } else {
        flag_rename_vessel = 1;
        openDialogVessel();
      }
      return true;
    case Command::Preview:
      gotoReview(acquiring);
      return true;
    case Command::Quit:
      // exitDIAG is reached only during a live acquisition, with no examination or with
      // testExamEmpty at 0 or below; otherwise the review opens.
      if (!acquiring || (exam() && testExamEmpty(exam()) > 0)) {
        gotoReview(acquiring);
      } else {
        std::printf("ESC = EXIT\n");
        exitDIAG();
      }
      return true;
    case Command::ShiftLeft:
    case Command::ShiftRight:
    case Command::ShiftHome:
    case Command::ShiftEnd:
      if (t.repeat || acquiring) return true;
      // Home and End scroll by a larger step, 400 against 20, and do not jump to a fixed position.
      if (t.command == Command::ShiftLeft) scrollLeft(20);
      if (t.command == Command::ShiftRight) scrollRight(20);
      if (t.command == Command::ShiftHome) scrollLeft(400);
      if (t.command == Command::ShiftEnd) scrollRight(400);
      return true;
    case Command::AddSame:
      storeWhenFrozen(Naming::Always);
      if (launchSameVessel() == -1) std::printf("add same vessel not possible !!\n");
      return true;
  }
  return false;
}

}  // namespace

// An out-of-range k still reaches lancerVaisseau, but the index stays. With three vessels and
// index 2, Next gives k = 3, the index remains 2, and afterLaunch acts on the result. The value
// returned belongs to this launch, not to one nested in afterLaunch.
int launchVessel(int k) {
  const bool was_acquiring = fftStarted.load() == 1;
  // The acquisition thread reads the current vessel: it changes first.
  if (k >= 0 && k <= lastIndex()) index_exam_current = k;
  const int result = lancerVaisseau(exam(), k);
  afterLaunch(result, was_acquiring);
  return result;
}

int launchNextVessel() {
  int k = index_exam_current + 1;
  if (explorer()) {
    if (index_exam_current >= lastIndex()) {
      if (addVaisseauHP(exam(), lastIndex()) != 0) alertNbMaxVessel();
      // Read after the addition: it is the new vessel, or the old last one when the list could not
      // grow.
      k = lastIndex();
    }
  } else if (addV_HP == 1) {
    // The return mark serves once: index and flag are cleared together, and the following call
    // goes to index + 1 again.
    k = index_restoreHP;
    index_restoreHP = -1;
    addV_HP = 0;
  }
  return launchVessel(k);
}

int launchSameVessel() {
  if (archiveWithFiles()) return -1;
  if (addVaisseauIP(exam(), index_exam_current) != 0) {
    alertNbMaxVessel();
    launchVessel(index_exam_current);
    return -1;
  }
  // The repeat is launched from the place right after the current vessel: from index 2, index 3.
  // The launch result is dropped; 0 only says that the vessel was added.
  launchVessel(index_exam_current + 1);
  setTextButtonDopp();
  return 0;
}

int on_commandDopp(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (token_end_job == 1) {
    std::printf("token_end_job = 1 -->exit on_commandDOPP\n");
    return Pt_CONTINUE;
  }
  const Trigger t = readTrigger(widget, cbinfo);
  if (t.command == Command::None) return Pt_CONTINUE;
  return run(t) ? Pt_CONSUME : Pt_CONTINUE;
}

void registerNextVesselLaunch() {
  // mode_next_vessel is read when the dialog calls this, not at registration, so a later change of
  // the mode counts.
  setNextVesselLaunch([] {
    if (mode_next_vessel == 1)
      launchNextVessel();
    else
      launchSameVessel();
  });
}

void registerFlowCallbacks() {
  ApRegisterCallback("on_commandDopp", on_commandDopp);
  ApRegisterCallback("on_launchNextVessel", on_launchNextVessel);
  ApRegisterCallback("on_deleteSelectedSpectrum", on_deleteSelectedSpectrum);
  ApRegisterCallback("on_selectVesselPrint", on_selectVesselPrint);
  ApRegisterCallback("on_presentation", on_presentation);
}
