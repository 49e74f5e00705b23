/*
 * Decides what must be asked before the review closes, and takes the window down. The quit key or
 * button runs the question sequence through an actions object, so the order of questions stays
 * apart from the dialogs and globals that carry them out. Going back to the examination and
 * playback share one tear-down, which also resets the snapshot state.
 */
#include "diag/review/review_quit.h"

#include <cstdio>

#include "common/display/print_background.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/exam/proto_model.h"
#include "diag/panes/spectre_pane.h"
#include "diag/replay/sound_track_pane.h"
#include "diag/review/recap_page.h"
#include "diag/review/review_keys.h"
#include "diag/review/review_open.h"
#include "diag/review/review_snapshot.h"
#include "diag/review/review_window.h"
#include "diag/save/exit_diag.h"
#include "diag/save/leave_question.h"
#include "diag/save/save_names.h"
#include "diag/state/diag_globals.h"
#include "diag/state/walk_state.h"
#include "diag/window/command_buttons.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_types.h"
#include "platform/gui/pt_window_event.h"

namespace {

// Asks about a state: the modified question for 3, the not-saved one for 2.
bool askAbout(QuitActions& a, int mode, int exit, int state) {
  // Any other state asks nothing and counts as not cancelled, so the sequence goes on.
  if (state != STATE_MODIFIED && state != STATE_NEVER_SAVED) return false;
  return a.ask(mode, exit, state);
}

class ProgramQuit final : public QuitActions {
 public:
  int state(int kind) override { return getSavedState(kind); }
  bool ask(int mode, int exit, int state) override {
    flag_exit = exit;
    mode_save_exam = mode;
    // Cleared before the dialog, since it is read after it as the answer: a cancel left from an
    // earlier question would otherwise count again.
    flag_cancel_exit = 0;
    if (state == STATE_MODIFIED) launchMsgExamModified();
    else launchMsgExamNotSaved();
    return flag_cancel_exit == 1;
  }
  void reopenReview() override {
    returnToExam();
    // Must be 0 before the window opens, because the set-up chooses between snapshot and vessel
    // panes by this flag.
    flag_snapshot = 0;
    openPresentation();
  }
  void endProgram() override { exitDIAG(); }
};

bool isArchiveOpened() { return flag_archive == 1; }

}  // namespace

void runQuitSequence(int snapshot, int opened, QuitActions& a) {
  if (snapshot == 1) {
    const int s = a.state(KIND_SNAPSHOT);
    if (s != STATE_SAVED) askAbout(a, KIND_SNAPSHOT, 0, s);
    if (opened == 1) {
      a.endProgram();
      return;
    }
    // No return here: once the vessel review is open again, the sequence goes on to the
    // examination's own questions.
    a.reopenReview();
  }
  const int e = a.state(KIND_EXAM);
  if (opened == 1) {
    // For an opened file the full examination is not looked at: with it unsaved but the
    // examination saved, the program ends without a question.
    if (e == STATE_SAVED) a.endProgram();
    else askAbout(a, KIND_EXAM, 1, e);
    return;
  }
  const int p = a.state(KIND_FULL);
  if (p == STATE_SAVED) {
    // The full examination holds the review pages too: nothing is left unsaved.
    a.endProgram();
  } else if (e == STATE_SAVED) {
    askAbout(a, KIND_FULL, 1, p);
  } else {
    // Asked with exit 0 because the question about the full examination still has to follow; a
    // cancel drops that one too.
    if (askAbout(a, KIND_EXAM, 0, e)) {
      std::printf("cancel exit DIAG...\n");
      return;
    }
    // Read again instead of using p, as the question in between may have changed it.
    askAbout(a, KIND_FULL, 1, a.state(KIND_FULL));
  }
}

void returnToExam() {
  leaveReviewTextField();
  flag_preview = 0;
  if (isArchiveOpened()) return;
  if (PtWidget_t* doppler = ApWidget("doppler")) PtSetResource(doppler, Pt_ARG_FLAGS, 0L, Pt_BLOCKED);
  if (PtWidget_t* top = ApWidget("PtRawTopDopp")) PtContainerGiveFocus(top, nullptr);
  if (proto_current) lancerVaisseau(proto_current, index_exam_current);
  setTextButtonDopp();
  if (PtWidget_t* review = ApWidget("presentation")) {
    const PhPoint_t away{-5000, -3000};
    PtSetResource(review, Pt_ARG_POS, &away, 0);
    // Handles pending events while the window is already off screen, before its panes are
    // destroyed.
    PtBkgdHandlerProcess();
    unsetAllWidgetPresentation();
    removeTabIndexRecap();
    PtUnrealizeWidget(review);
    PtDestroyWidget(review);
  }
  snapshotSaved = STATE_NEVER_SAVED;
  dropSnapshot();
  flag_snapshot = 0;
}

void quitPreviewDIAG() {
  std::printf("Quit preview diag\n");
  leaveReviewTextField();
  readPrintFlagInFile();
  ProgramQuit actions;
  runQuitSequence(flag_snapshot, isArchiveOpened() ? 1 : 0, actions);
}

int on_quit_pres(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // The window manager's events arrive here as well as the button; of those, only a close may
  // start the quit.
  if (cbinfo && cbinfo->reason == Pt_CB_WINDOW && cbinfo->cbdata) {
    constexpr unsigned long kWindowClose = 0x0001;
    const auto* event = static_cast<const PhWindowEvent_t*>(cbinfo->cbdata);
    if (event->event_f != kWindowClose) return Pt_CONTINUE;
  }
  std::printf("on_quit_pres\n");
  quitPreviewDIAG();
  return Pt_CONTINUE;
}

int on_Pres_returnDopp(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  returnToExam();
  return Pt_CONTINUE;
}

void launchPlaybackFromPreview() {
  if (isArchiveOpened()) return;
  Exam* exam = reviewedExam();
  if (!exam || index_exam_current < 0 || index_exam_current >= static_cast<int>(exam->vessels.size())) return;
  // The checks come before the review is torn down, so a vessel without an acquisition leaves the
  // window as it was.
  if (exam->vessels[static_cast<size_t>(index_exam_current)]->v.acquired != 1) return;
  returnToExam();
  // The Doppler window redraws from the replayed columns.
  damageWindowDoppler();
  on_activateSoundTrack(nullptr, nullptr, nullptr);
  setTextButtonDopp();
}

int on_Playback_returnDopp(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  launchPlaybackFromPreview();
  return Pt_CONTINUE;
}
