#include "monitor/session/save_dialogs.h"
#include "monitor/state/replay_state.h"

#include <cstdio>
#include <cstring>

#include "common/archive/archive_file.h"
#include "common/dialogs/widget_text.h"
#include "common/records/exam_date.h"
#include "common/records/fiche_patient.h"
#include "monitor/archive/config_preset.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/controls/board_handback.h"
#include "monitor/display/presentation_return.h"
#include "monitor/state/gate_globals.h"
#include "monitor/recording/crash_restore.h"
#include "monitor/recording/pending_events.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/preview/preview_window.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/archive/config_preset.h"
#include "monitor/controls/label_dialog.h"
#include "monitor/session/cards.h"
#include "monitor/labels/message_texts.h"
#include "monitor/state/save_state.h"
#include "monitor/controls/label_dialog.h"
#include "monitor/state/window_block.h"
#include "platform/kernel/thread.h"

namespace {

constexpr const char* kSaveMonitoring = "Save_monitoring";
constexpr const char* kSavePreview = "Save_preview";

// Set by the acquisition at start-up.
void (*redoAcquisition)() = nullptr;

PtWidget_t* mainWindow() { return ApWidget(flag_preview == 1 ? "presentation" : "monitoring"); }

void ghost(const char* widget) {
  if (PtWidget_t* w = ApWidget(widget)) PtSetResource(w, Pt_ARG_FLAGS, Pt_GHOST | Pt_BLOCKED, Pt_GHOST | Pt_BLOCKED);
}

void closeQuestion(const char* module) {
  if (PtWidget_t* d = ApWidget(module)) PtDestroyWidget(d);
  dialogBlock().end();
}

const char* pressed(PtWidget_t* widget) {
  const char* name = widget ? ApName(widget) : nullptr;
  return name ? name : "";
}

ExitState currentState() {
  return {fftTimerStarted, flag_monitoring, fftStarted.load(), flag_monitoring_saved, flag_preview_saved};
}

void openQuestion(const char* module, PtWidget_t* parent) {
  if (!ApCreateModule(module, parent, nullptr)) std::printf("error opening %s\n", module);
}

// The card is filled through the patient card program; the operator then
// saves again, so nothing is written this time.
void fillPatientCardFirst() {
  sendMsgValidPatient(ApWidget(kSaveMonitoring), ApWidget("PtButtonSaveMonitoringYes"));
  if (runCardProgram("/home/fiche_patient", "fiche_patient", "2") == -1) return;
  if (readFichePatient() == 0) {
    CurrentPatient.dateExam = getDateExam();
    refreshInfoLabels();
    std::printf("read fiche patient OK\n");
  } else {
    std::printf("error reading fiche patient \n");
  }
  if (PtWidget_t* w = mainWindow()) PtWindowFocus(w);
}

// A monitoring is saved with both cards filled: false, with the card run or
// the operator told, when one is missing.
bool cardsReadyToSave() {
  if (!patientCardFilled()) {
    fillPatientCardFirst();
    return false;
  }
  if (CurrentUser.Name[0] == 0) {
    sendMsgValidUser(ApWidget(kSaveMonitoring), ApWidget("PtButtonSaveMonitoringYes"));
    return false;
  }
  return true;
}

// A question's title and text: rows by what follows the answer (exit,
// redo, save only), columns title, text, text once the archive was saved
// and modified since.
using Wording = const char* const[3][3];

constexpr Wording kMonitoringWording = {
    {"PtLabelMsgExitMonitoringTitle", "PtLabelMsgSaveMonitoringExit", "PtLabelMsgSaveMonitoringExitModif"},
    {"PtLabelMsgRedoMonitoringTitle", "PtLabelMsgSaveMonitoringRedo", "PtLabelMsgSaveMonitoringRedoModif"},
    {"PtLabelMsgSaveMonitoringTitle", "PtLabelMsgSaveMonitoringOnly", "PtLabelMsgSaveMonitoringOnlyModif"}};
constexpr Wording kPreviewWording = {
    {"PtLabelMsgExitPreviewTitle", "PtLabelMsgSavePreviewExit", "PtLabelMsgSavePreviewExitModif"},
    {"PtLabelMsgRedoPreviewTitle", "PtLabelMsgSavePreviewRedo", "PtLabelMsgSavePreviewRedoModif"},
    {"PtLabelMsgSavePreviewTitle", "PtLabelMsgSavePreviewOnly", "PtLabelMsgSavePreviewOnlyModif"}};

QuestionLabels wordingFor(const Wording& w, int exit, int redo, int saved) {
  const char* const* row = w[exit == 1 ? 0 : redo == 1 ? 1 : 2];
  return {row[0], row[saved == 1 ? 2 : 1]};
}

// The widgets a question fills before it shows.
struct QuestionWidgets {
  const char* pane;      // titled with the kind of archive it saves
  const char* kind;      // the kind's two message texts
  const char* kindType;
  const char* message;   // the label that asks
};
constexpr QuestionWidgets kMonitoringQuestion{"PtPaneSaveMonitoring", "PtLabelMonitoringFull",
                                              "PtLabelMonitoringFullType", "PtLabelMsgSaveMonitoring"};
constexpr QuestionWidgets kPreviewQuestion{"PtPaneSavePreview", "PtLabelPreviewOnly", "PtLabelPreviewOnlyType",
                                           "PtLabelMsgSavePreview"};

// Titles the question's pane with the kind of archive, words the question
// and blocks the window it stands over until it is answered.
void fillQuestion(PtWidget_t* dialog, const QuestionWidgets& q, const QuestionLabels& labels) {
  char title[200];
  std::snprintf(title, sizeof title, "%s %s", msgText(q.kind).c_str(), msgText(q.kindType).c_str());
  if (PtWidget_t* pane = ApWidget(q.pane)) PtSetResource(pane, Pt_ARG_TITLE, title, 0);
  dialogBlock().block(Ph_CURSOR_INHERIT, mainWindow());
  if (dialog) PtSetResource(dialog, Pt_ARG_WINDOW_TITLE, msgText(labels.title).c_str(), 0);
  setText(q.message, msgText(labels.text));
}

// The save questions asked for a quit (exit 1: the program leaves once
// it is answered) or for a save alone (exit 0); never for a redo.
void askSaveMonitoring(int exit) {
  flag_redo = 0;
  flag_exit = exit;
  launchMsgSaveMonitoring();
}

void askSavePreview(int exit) {
  flag_redo = 0;
  flag_exit = exit;
  launchMsgSavePreview();
}

// A quit, from the monitoring window or the report page: what is unsaved
// is asked for first; the report's question from the monitoring window is
// asked over the report page.
void quit(ExitStep step, bool fromMonitoringWindow) {
  switch (step) {
    case ExitStep::Nothing:
      return;
    case ExitStep::Leave:
      leaveMonitoring();
    case ExitStep::AskSaveMonitoring:
      askSaveMonitoring(1);
      return;
    case ExitStep::AskSavePreview:
      if (fromMonitoringWindow) gotoPreview();
      askSavePreview(1);
      return;
  }
}

}  // namespace

void leaveMonitoring() {
  // A restored recording left on purpose is no longer an interrupted one:
  // its files stay, offered at the next restore as an unsaved monitoring.
  if (file_mode == 2 && std::strcmp(file_name, RESTORE_ARCHIVE_NAME) == 0) removeRestoreMarker();
  // Event windows of a re-detection not saved are not kept.
  dropPendingEventWindows();
  setParamOndixTCD();
  PtExit(0);
}

QuestionLabels saveMonitoringLabels(int exit, int redo, int saved) {
  return wordingFor(kMonitoringWording, exit, redo, saved);
}

QuestionLabels savePreviewLabels(int exit, int redo, int saved) {
  return wordingFor(kPreviewWording, exit, redo, saved);
}

int launchMsgSaveMonitoring() {
  if (flag_preview == 0) saveImageSnapshot();
  openQuestion(kSaveMonitoring, mainWindow());
  return 0;
}

int launchMsgExitMonitoring() { return launchMsgSaveMonitoring(); }

int launchMsgSavePreview() {
  openQuestion(kSavePreview, mainWindow());
  return 0;
}

int fillMsgSaveMonit(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (!apinfo || apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  fillQuestion(widget, kMonitoringQuestion, saveMonitoringLabels(flag_exit, flag_redo, flag_monitoring_saved));
  return Pt_CONTINUE;
}

int fillMsgSavePreview(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (!apinfo || apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  fillQuestion(widget, kPreviewQuestion, savePreviewLabels(flag_exit, flag_redo, flag_preview_saved));
  return Pt_CONTINUE;
}

int on_SaveMonitoring(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = pressed(widget);
  SaveAnswer answer = SaveAnswer::Return;
  int saved = 0;
  if (std::strcmp(name, "PtButtonSaveMonitoringYes") == 0) {
    answer = SaveAnswer::Yes;
    setText("PtLabelMsgSaveMonitoring", msgText("PtLabelWaitSaveMonitoring"));
    for (const char* b : {"PtButtonSaveMonitoringYes", "PtButtonSaveMonitoringNo", "PtButtonCancelSaveMonitoring"})
      ghost(b);
    PtFlush();
    delay(20);
    saved = cardsReadyToSave() ? saveMonitoring(ARCHIVE_TYPE_MONITORING) : -1;
    if (saved != -1) {
      flag_monitoring_saved = 2;
      showMonitoringSaveState();
    }
    freeBufferImage();
  } else if (std::strcmp(name, "PtButtonSaveMonitoringNo") == 0) {
    answer = SaveAnswer::No;
    freeBufferImage();
  }
  switch (afterSaveMonitoring(answer, saved, flag_exit, flag_redo)) {
    case AfterAnswer::Leave:
      leaveMonitoring();
    case AfterAnswer::Redo:
      initParamTrend();
      flag_monitoring = 0;
      closeQuestion(kSaveMonitoring);
      if (redoAcquisition) redoAcquisition();
      break;
    case AfterAnswer::Close:
      closeQuestion(kSaveMonitoring);
      break;
  }
  return Pt_CONSUME;
}

void setRedoAcquisition(void (*start)()) { redoAcquisition = start; }

void showWaitSavePreview() { ghost("PtButtonSavePreviewYes"); }

int on_SavePreviewOK(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = pressed(widget);
  SaveAnswer answer = SaveAnswer::Return;
  int saved = 0;
  if (std::strcmp(name, "PtButtonSavePreviewNo") == 0) {
    answer = SaveAnswer::No;
  } else if (std::strcmp(name, "PtButtonSavePreviewYes") == 0) {
    if (!patientCardFilled()) {
      // The operator fills the card, then answers again: nothing is saved now.
      ghost("PtLabelMsgSavePreview");
      sendMsgValidPatient(ApWidget(kSavePreview), nullptr);
      const int ret = runCardProgram("/home/fiche_patient", "fiche_patient", "2");
      if (ret != -1) {
        if (readFichePatient() == 0)
          std::printf("read fiche patient OK\n");
        else
          std::printf("error reading fiche patient \n");
        CurrentPatient.dateExam = getDateExam();
        refreshInfoLabels();
      }
      closeQuestion(kSavePreview);
      if (PtWidget_t* w = mainWindow()) PtWindowFocus(w);
      return Pt_CONSUME;
    }
    if (CurrentUser.Name[0] == 0) {
      sendMsgValidUser(ApWidget(kSavePreview), ApWidget("PtButtonSavePreviewYes"));
      closeQuestion(kSavePreview);
      return Pt_CONSUME;
    }
    answer = SaveAnswer::Yes;
    showWaitSavePreview();
    saved = saveMonitoring(ARCHIVE_TYPE_SNAPSHOT);
    if (saved != -1) {
      flag_preview_saved = 2;
      showMonitoringSaveState();
    }
  }
  if (afterSavePreview(answer, saved, flag_exit) == AfterAnswer::Leave) leaveMonitoring();
  closeQuestion(kSavePreview);
  return Pt_CONSUME;
}

void activateButtonExitMonitoring() { quit(exitMonitoringStep(currentState()), true); }

int on_exitMonitoring(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  activateButtonExitMonitoring();
  return Pt_CONSUME;
}

void quitPreviewMONIT() { quit(quitPreviewStep(currentState(), file_mode == 3), false); }

int on_quitPreview(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  quitPreviewMONIT();
  return Pt_CONSUME;
}

void activateButtonSavePreview() {
  if (flag_preview_saved == 2) return;
  askSavePreview(0);
}

int on_savePreview(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  activateButtonSavePreview();
  return Pt_CONSUME;
}

void activateButtonSaveMonit() {
  if (fftTimerStarted == 1 || flag_monitoring_saved == 2) return;
  const bool live = fftStarted == 1;
  if (flag_monitoring != 0 && live) {
    saveMarkerEvent();
  } else if (flag_monitoring != 0) {
    askSaveMonitoring(0);
  } else if (live) {
    openDialogSaveConfig();
  } else {
    gotoPreview();
    askSavePreview(0);
  }
}

int on_saveMonitEvent(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  activateButtonSaveMonit();
  return Pt_CONSUME;
}
