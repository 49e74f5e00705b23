/*
 * Edits the patient and user cards by running external programs and exchanging the records through
 * files. The current card is written out, the program is waited for, and its exit status decides
 * whether the earlier card is put back before the file is read again. Stored archives take a
 * separate path that leaves the records in memory alone.
 */
#include "monitor/session/cards.h"

#include <cstdio>
#include <cstring>

#include "common/records/exam_date.h"
#include "common/records/fiche_patient.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/display/presentation_return.h"
#include "monitor/state/gate_globals.h"
#include "monitor/preview/preview_window.h"
#include "monitor/labels/message_texts.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/proc/pt_spawn.h"

namespace {

void ghost(PtWidget_t* button) {
  if (button) PtSetResource(button, Pt_ARG_FLAGS, Pt_GHOST | Pt_BLOCKED, Pt_GHOST | Pt_BLOCKED);
}

void cardMessage(PtWidget_t* widget, PtWidget_t* button, const char* textLabel) {
  ghost(button);
  // The alert stands over the question's own window, so the question is destroyed only afterwards.
  showAlert(widget ? PtFindDisjoint(widget) : nullptr, "PtLabelMsgBeCareful", textLabel, "PtButtonOK", Pt_MODAL);
  if (widget) PtDestroyWidget(widget);
}

// An archive other than the crash-restore copy, or a snapshot archive.
bool storedArchive() {
  // Mode 2 with "saveMonitoring" gives false, so a restored recording is edited like a live one.
  return (file_mode == 2 && std::strcmp(file_name, "saveMonitoring") != 0) || file_mode == 3;
}

void focusMainWindow() {
  if (PtWidget_t* w = ApWidget(flag_preview == 1 ? "presentation" : "monitoring")) PtWindowFocus(w);
}

// Saved work becomes "changed since" after a card edit.
void markCardChange() {
  // Only 2 drops to 1; work never saved stays at 0.
  if (flag_monitoring_saved == 2) flag_monitoring_saved = 1;
  if (flag_preview_saved == 2) flag_preview_saved = 1;
  showMonitoringSaveState();
}

}  // namespace

int runCardProgram(const char* path, const char* name, const char* arg) {
  const char* argv[] = {name, arg, nullptr};
  // A named object keeps the windows blocked until the wait returns; an unnamed temporary would
  // end at once.
  const WindowBlock blocked = WindowBlock::allWindows(Ph_CURSOR_WAIT);
  return PtSpawnWait(path, argv, nullptr, nullptr, nullptr);
}

bool patientCardFilled() { return CurrentPatient.Name[0] != 0 && CurrentPatient.FirstName[0] != 0; }

void refreshInfoLabels() {
  if (flag_preview != 1) return;
  setInfoPres(ApWidget("PtLabelExamByPres"), ApWidget("PtLabelReferedByPres"), ApWidget("PtLabelNamePatientPres"),
              ApWidget("PtLabelAdressUserP"), ApWidget("PtLabelDatePres"));
}

void sendMsgValidPatient(PtWidget_t* widget, PtWidget_t* button) { cardMessage(widget, button, "PtLabelMsg3"); }
void sendMsgValidUser(PtWidget_t* widget, PtWidget_t* button) { cardMessage(widget, button, "PtLabelMsg7"); }

int on_fiche_patient(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (storedArchive()) {
    // The archive's card is edited through the patient file; it is not read back.
    writeFichePatient(&CurrentPatient);
    if (runCardProgram("/home/fiche_patient", "fiche_patient", "1") != 0) writeFichePatient(&Keep_CurrentPatient);
    return Pt_CONSUME;
  }
  const bool filled = patientCardFilled();
  // A cancelled edit puts back the card as this edit found it, earlier
  // accepted edits included.
  const FichePatient before = CurrentPatient;
  // An incomplete card is not written; the program gets "2" instead of "0".
  if (filled) writeFichePatient(&CurrentPatient);
  const int ret = runCardProgram("/home/fiche_patient", "fiche_patient", filled ? "0" : "2");
  if (ret == -1) {
    focusMainWindow();
    return Pt_CONSUME;
  }
  std::printf("ret = %d\n", ret);
  // Must precede the read below: after a cancel, that read then brings back the earlier card.
  if (ret != 0) writeFichePatient(&before);
  focusMainWindow();
  if (readFichePatient() == 0) {
    // The exam date is set anew after each successful read, replacing the one in the file.
    CurrentPatient.dateExam = getDateExam();
    refreshInfoLabels();
  }
  markCardChange();
  return Pt_CONSUME;
}

int on_fiche_user(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (storedArchive()) return Pt_CONSUME;
  // Nonzero covers both a cancel and a program that could not start (-1); the current user stays.
  if (runCardProgram("/home/fiche_user", "fiche_user", "0") != 0) {
    std::printf("cancel operation\n");
    return Pt_CONSUME;
  }
  readUserInFileInit();
  refreshInfoLabels();
  markCardChange();
  return Pt_CONSUME;
}
