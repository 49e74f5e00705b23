/*
 * Fills the home window and reacts to its buttons and panes. At set-up addProtoinList loads the
 * patient, the user, the mode and its list index into globals, corrects the mode by the programs
 * present, and lets showModeOndix draw the result. Later mode changes go through setMode, which
 * must load the new mode's index before drawing, because the list highlight uses
 * num_proto_current. The card programs run as separate processes; what they changed comes back by
 * reading the records again into CurrentPatient and CurrentUser.
 */
#include "home/base1.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/dialogs/widget_text.h"
#include "common/records/device_options.h"
#include "devlib/board_fifo.h"
#include "home/board_interrupts.h"
#include "home/home_globals.h"
#include "home/mode_lists.h"
#include "home/mode_settings.h"
#include "home/program_presence.h"
#include "platform/proc/pt_spawn.h"

namespace {

// How long the window's set-up waits for the interrupt thread's board attach.
constexpr int kAttachWaitMs = 3000;

PtWidget_t* W(const char* name) { return ApWidget(name); }

// The last argument is a mask: only the blocked and ghost bits change and the widget's other flags
// stay.
void setBlocked(const char* name, bool blocked) {
  if (PtWidget_t* w = W(name)) PtSetResource(w, Pt_ARG_FLAGS, blocked ? Pt_BLOCKED | Pt_GHOST : 0, Pt_BLOCKED | Pt_GHOST);
}

// Also the way to hide a widget here: x = -500 puts it off the left edge.
void moveTo(const char* name, short x, short y) {
  PhPoint_t p{x, y};
  if (PtWidget_t* w = W(name)) PtSetResource(w, Pt_ARG_POS, &p, 0);
}

// Record fields may fill their whole width without a terminator; strnlen keeps the read inside the
// field.
std::string field(const char* f, size_t width) { return std::string(f, strnlen(f, width)); }

// Accepts press and release alike; the pane callbacks narrow it to the press, so one double click
// starts a card program once.
bool isDoubleClick(PtCallbackInfo_t* cb) {
  return cb && cb->event && (cb->event->type & (Ph_EV_BUT_PRESS | Ph_EV_BUT_RELEASE)) &&
         cb->event->data.ptr.click_count >= 2;
}

// Runs a card program with every window blocked; its exit status, -1 when
// it could not start.
int runCardProgram(const char* path, const char* name, const char* arg) {
  const char* argv[] = {name, arg, nullptr};
  PtBlockedList_t* blocked = PtBlockAllWindows(nullptr, Ph_CURSOR_WAIT, Pg_BLACK);
  int status = PtSpawnWait(path, argv, nullptr, nullptr, nullptr);
  // Unblocked whatever the status, so a program that could not start does not leave the windows
  // locked.
  PtUnblockWindows(blocked);
  return status;
}

void readAndShowPatient() {
  // A failed read is only logged; the pane is then drawn from what CurrentPatient holds.
  if (readFichePatient() == -1) std::printf("error reading fiche patient\n");
  setFichePatient(&CurrentPatient);
}

void setMode(int mode) {
  // Pressing the active mode's button again neither refills the list nor rewrites the mode file.
  if (mode_ondix == mode) return;
  mode_ondix = mode;
  readNumCurrentProtoInFile(mode_ondix, &num_proto_current);
  showModeOndix();
}

void fillList(const std::vector<std::string>& names) {
  PtWidget_t* list = W("PtList_Protocol");
  if (!list) return;
  // The old entries go even when there are no new ones, so an empty mode does not show the
  // previous mode's list.
  PtListDeleteAllItems(list);
  // These pointers borrow the strings in `names`, which must stay unchanged until the list call is
  // done.
  std::vector<const char*> items;
  for (auto& n : names) items.push_back(n.c_str());
  if (!items.empty()) PtListAddItems(list, items.data(), int(items.size()), 0);
}

}  // namespace

void focusList() {
  if (PtWidget_t* list = ApWidget("PtList_Protocol")) {
    // The window holding the list gets the focus first, then the list inside it.
    PtWindowFocus(PtFindDisjoint(list));
    PtContainerGiveFocus(list, nullptr);
  }
}

// ---- patient and user panes ----

void setFichePatient(const FichePatient* p) {
  setText("PtLabel_patient_name", field(p->Name, sizeof p->Name) + " " + field(p->FirstName, sizeof p->FirstName));
  const char* ablang = std::getenv("ABLANG");
  bool us = ablang && std::strcmp(ablang, "en_US") == 0;
  char date[40];
  // Month first only for en_US: 7 March 1960 gives "03/07/1960" there and "07/03/1960" for any
  // other or unset ABLANG.
  std::snprintf(date, sizeof date, "%02d/%02d/%d", us ? p->BirthMonth : p->BirthDay, us ? p->BirthDay : p->BirthMonth,
                int(p->BirthYear));
  setText("PtLabel_patient_birthdate", date);
}

void fillComboBoxUser(const FicheUser* u) {
  setText("PtLabelNameUser", field(u->Name, sizeof u->Name) + " " + field(u->FirstName, sizeof u->FirstName));
  setText("PtLabelL1User", field(u->AddressL1, sizeof u->AddressL1));
  setText("PtLabelL2User", field(u->AddressL2, sizeof u->AddressL2));
  setText("PtLabelL3User", field(u->AddressL3, sizeof u->AddressL3));
  setText("PtLabelL4User", field(u->AddressL4, sizeof u->AddressL4));
  setText("PtLabelL5User", field(u->AddressL5, sizeof u->AddressL5));
}

// ---- modes and lists ----

int addNameProtoInList() {
  std::vector<std::string> names;
  bool opened = readProtoNames(names);
  fillList(names);
  // The caller can tell a missing list file (-1) from an empty one (0); the list widget has been
  // cleared in both cases.
  return opened ? int(names.size()) : -1;
}

void highlightCurrentProtocol(int index, int count) {
  PtWidget_t* list = W("PtList_Protocol");
  // List positions count from 1 while the index counts from 0, which leaves 0 free to mean that
  // there is nothing to select.
  int pos = clampedListPosition(index, count);
  if (!list || pos == 0) return;
  PtListSelectPos(list, pos);
  PtListShowPos(list, pos);
}

void showModeDiagnostic() {
  int count = addNameProtoInList();
  setBlocked("PtButtonEditProto", false);
  setBlocked("PtButtonNewProto", false);
  // The -1 of a missing file is passed on as a count of 0, so nothing is highlighted.
  highlightCurrentProtocol(num_proto_current, count < 0 ? 0 : count);
}

void showModeMonitoring() {
  setBlocked("PtButtonEditProto", true);
  setBlocked("PtButtonNewProto", false);
  auto names = readDirectoryList(DIR_LIST_CONFIG, "config");
  fillList(names);
  highlightCurrentProtocol(num_proto_current, int(names.size()));
}

void showModeTestPhysio() {
  setBlocked("PtButtonEditProto", true);
  setBlocked("PtButtonNewProto", true);
  auto names = readDirectoryList(DIR_LIST_TESTS_PHYSIO, "test");
  fillList(names);
  highlightCurrentProtocol(num_proto_current, int(names.size()));
}

// Draws the whole state from mode_ondix, so the caller must set it and num_proto_current first.
// Each known mode also decides whether the edit and new buttons can be used.
void showModeOndix() {
  struct Button {
    int mode;
    const char* name;
    short markerY;
  };
  // The marker heights are 98 apart, one step per button; a button that moves needs its number
  // changed here too.
  const Button buttons[] = {{MODE_DIAGNOSTIC, "PtButtonDiagnostic", 340},
                            {MODE_MONITORING, "PtButtonMonitoring", 438},
                            {MODE_TESTS_PHYSIO, "PtButtonTestsPhysio", 536}};
  for (const Button& b : buttons) {
    if (PtWidget_t* w = W(b.name)) PtSetResource(w, Pt_ARG_COLOR, b.mode == mode_ondix ? Pg_WHITE : Pg_BLACK, 0);
    if (b.mode == mode_ondix) moveTo("PtLabelFondModuleActif", 16, b.markerY);
  }
  switch (mode_ondix) {
    case MODE_DIAGNOSTIC: showModeDiagnostic(); break;
    case MODE_MONITORING: showModeMonitoring(); break;
    case MODE_TESTS_PHYSIO: showModeTestPhysio(); break;
    default:
      // A fresh device has no mode yet: no list.
      if (PtWidget_t* list = W("PtList_Protocol")) PtListDeleteAllItems(list);
      moveTo("PtLabelFondModuleActif", -500, 340);
      break;
  }
  // Saved at each showing, also from set-up, so a mode corrected by applyProgramPresence replaces
  // the stored one.
  writeModeOndixInFile(mode_ondix);
}

int on_setModeDiagnostic(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setMode(MODE_DIAGNOSTIC);
  return Pt_CONSUME;
}

int on_setModeMonitoring(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setMode(MODE_MONITORING);
  return Pt_CONSUME;
}

int on_setModeTestsPhysio(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setMode(MODE_TESTS_PHYSIO);
  return Pt_CONSUME;
}

// ---- set-up ----

int addProtoinList(PtWidget_t*, ApInfo_t* info, PtCallbackInfo_t*) {
  // Called in two phases: after realizing only the focus is set, and all the loading below belongs
  // to the earlier call.
  if (info && info->reason == ABR_POST_REALIZE) {
    focusList();
    return Pt_CONTINUE;
  }
  // The FIFO is drained once the interrupt thread has the board, never without it.
  if (waitBoardAttach(kAttachWaitMs)) clearFIFO();
  // The default card replaces the stored patient at each opening and is then read back, so pane
  // and record start out alike.
  writeFichePatient(&DefaultPatient);
  readAndShowPatient();
  readUserInFileInit();
  fillComboBoxUser(&CurrentUser);
  // The mode comes first, because it selects which saved index is read.
  mode_ondix = readModeOndixInFile();
  readNumCurrentProtoInFile(mode_ondix, &num_proto_current);

  setText("PtLabelNameDevice", name_doppler[0] ? name_doppler : "Brix");
  if (PtWidget_t* w = W("PtLabelExposant"))
    PtSetResource(w, Pt_ARG_COLOR, std::strcmp(name_doppler, "Fenu") == 0 ? PgColor_t(0x3A98A1) : Pg_TRANSPARENT, 0);
  if (flag_2M || flag_1M)
    setText("PtLabelTranscranial", language && std::strcmp(language, "fr") == 0
                                       ? "D O P P L E R   T R A N S C R A N I E N"
                                       : "T R A N S C R A N I A L   D O P P L E R");
  else
    moveTo("PtLabelTranscranial", -500, 69);

  ModeButtons b = applyProgramPresence(findPrograms(std::strcmp(type_ondix, "TCD") == 0), mode_ondix);
  setBlocked("PtButtonDiagnostic", b.diagBlocked);
  setBlocked("PtButtonMonitoring", b.monitorBlocked);
  setBlocked("PtButtonTestsPhysio", b.testsBlocked);
  if (b.monitorOffScreen)
    for (const char* n : {"PtButtonMonitoring", "PtLabelFondMonitoring", "PtLabelF2"}) moveTo(n, -500, 69);
  if (b.testsOffScreen)
    for (const char* n : {"PtButtonTestsPhysio", "PtLabelFondTests", "PtLabelF3"}) moveTo(n, -500, 133);
  if (b.mode != mode_ondix) {
    // The saved index belongs to the saved mode.
    mode_ondix = b.mode;
    readNumCurrentProtoInFile(mode_ondix, &num_proto_current);
  }
  // Comes after the correction above, since it draws and saves the final mode and index.
  showModeOndix();
  if (language && std::strcmp(language, "zh") == 0)
    moveTo("PtLabelKeyboard", 985, 740);
  else
    moveTo("PtLabelKeyboard", 985, 1740);
  return Pt_CONTINUE;
}

// ---- card programs ----

int on_launchFichePatient(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // Only exit status 0 counts as a confirmed card; a cancel and a failed start both leave the pane
  // as it was.
  if (runCardProgram("/home/fiche_patient", "fiche_patient", "2") == 0) {
    readAndShowPatient();
  } else {
    std::printf("cancel operation\n");
    focusList();
  }
  return Pt_CONSUME;
}

int on_fiche_patient(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cb) {
  if (!isDoubleClick(cb) || cb->event->type != Ph_EV_BUT_PRESS) return Pt_CONTINUE;
  readFichePatient();
  // Both name parts are needed: a card with only one of them is opened with "2", as from the
  // patient button.
  bool named = CurrentPatient.Name[0] && CurrentPatient.FirstName[0];
  if (runCardProgram("/home/fiche_patient", "fiche_patient", named ? "0" : "2") == 0) readAndShowPatient();
  return Pt_CONSUME;
}

int on_launchFicheUser(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (runCardProgram("/home/fiche_user", "fiche_user", "0") == 0) {
    readUserInFileInit();
    fillComboBoxUser(&CurrentUser);
  } else {
    std::printf("cancel operation\n");
  }
  return Pt_CONSUME;
}

int on_fiche_user(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cb) {
  if (!isDoubleClick(cb) || cb->event->type != Ph_EV_BUT_PRESS) return Pt_CONTINUE;
  if (runCardProgram("/home/fiche_user", "fiche_user", "0") == 0) {
    readUserInFileInit();
    fillComboBoxUser(&CurrentUser);
  }
  return Pt_CONSUME;
}

int on_launchWinArchive(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cb) {
  // The second click of a double click is swallowed, so the archive does not open again.
  if (isDoubleClick(cb)) return Pt_CONSUME;
  runCardProgram("/home/win_archive", "win_archive", "0");
  if (PtWidget_t* base = W("base1")) PtWindowToFront(base);
  focusList();
  // The browser may have made another patient current.
  readAndShowPatient();
  return Pt_CONSUME;
}

int on_exit(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // The board is let go while the process still runs, before the window is destroyed and PtExit
  // ends the program.
  releaseBoardForGood();
  if (PtWidget_t* base = W("base1")) PtDestroyWidget(base);
  PtExit(0);
}
