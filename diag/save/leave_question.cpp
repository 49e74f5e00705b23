/*
 * Asks whether unsaved work should be saved, and acts on the answer. A launcher raises one of the
 * two question flags and opens the modal dialog; the dialog's set-up turns the flags into title
 * and message, then clears them. The answer handler saves through the save dialog's routine,
 * closes the question, and ends the program when flag_exit is 1.
 */
#include "diag/save/leave_question.h"

#include <cstdio>
#include <string>

#include "common/dialogs/text_wrap.h"
#include "common/dialogs/widget_text.h"
#include "common/records/fiche_patient.h"
#include "diag/exam/proto_model.h"
#include "diag/save/exit_diag.h"
#include "diag/save/save_dialog.h"
#include "diag/save/save_names.h"
#include "diag/save/save_windows.h"
#include "platform/gui/photon.h"

int flag_exit = 0;
int flag_exam_not_saved = 0;
int flag_exam_modified = 0;
int flag_cancel_exit = 0;

namespace {

void closeQuestion() {
  if (PtWidget_t* dialog = ApWidget("save_exam")) PtDestroyWidget(dialog);
}

void openQuestion() {
  PtWidget_t* dialog = ApCreateModule("save_exam", saveParentWindow(), nullptr);
  if (!dialog) return;
  PtMakeModal(dialog, Ph_CURSOR_INHERIT, 0);
  ApModalWait(dialog, 0);
}

}  // namespace

// Works only at the pre-realize stage, before the dialog is shown. Never saved is tested before
// modified, so it wins if both flags are up; with neither, the general question stands.
int fillLabelsSaveExam(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  std::string title = "Save exam", message = "Do you want to save current exam ?";
  if (flag_exam_not_saved == 1) {
    title = msgText("PtLabelMsg1_title", "Current exam not saved");
    message = flag_exit == 1 ? msgText("PtLabelMsg1", "not saved. Would you like to save it before closing ?")
                             : msgText("PtLabelMsg1_bis", "not saved. Would you like to save it ?");
  } else if (flag_exam_modified == 1) {
    title = msgText("PtLabelMsg6_title", "Current exam modified & not saved");
    message = flag_exit == 1
                  ? msgText("PtLabelMsg6", "has been modified. Would you like to save it again before closing ?")
                  : msgText("PtLabelMsg6_bis", "has been modified. Would you like to save it again ?");
  }
  if (PtWidget_t* dialog = ApWidget("save_exam")) PtSetResource(dialog, Pt_ARG_WINDOW_TITLE, title.c_str(), 0);
  setText("PtLabelSaveExamKind", kindLabel(mode_save_exam));
  if (PtWidget_t* w = ApWidget("PtLabelSaveExamMessage")) {
    // The longer questions take two lines rather than being cut.
    PtSetResource(w, Pt_ARG_TEXT_FONT, "helv14", 0);
    PhDim_t dim{0, 0};
    PtWidgetDim(w, &dim);
    // The margin is taken off both sides: a label 400 wide with margins of 10 leaves 380 for the
    // text.
    const int room = dim.w - 2 * int(PtGetLong(w, Pt_ARG_MARGIN_WIDTH));
    setText("PtLabelSaveExamMessage", wrapText(kindName(mode_save_exam) + " " + message, "helv14", room));
  }
  // Cleared once used, so the next opening does not repeat this question.
  flag_exam_not_saved = 0;
  flag_exam_modified = 0;
  return Pt_CONTINUE;
}

int on_exitDialogSaveExam(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const bool yes = widget && widget == ApWidget("PtButtonSaveExamYes");
  const bool no = widget && widget == ApWidget("PtButtonSaveExamNo");
  // Whatever is neither Yes nor No, a null widget included, counts as Cancel.
  if (!yes && !no) {
    closeQuestion();
    flag_cancel_exit = 1;
    return Pt_CONSUME;
  }
  flag_cancel_exit = 0;
  // Only 1 means written; both -1 (write failed) and 2 (patient or user not ready) end here, so
  // quitting never follows an unsuccessful save.
  if (yes && saveExamWithWait(mode_save_exam) != 1) {
    // Not saved: the operator stays with the work.
    closeQuestion();
    return Pt_CONSUME;
  }
  closeQuestion();
  readFichePatient();
  // exitDIAG does not return, so the dialog is closed and the patient card read before it.
  if (flag_exit == 1) exitDIAG();
  return Pt_CONSUME;
}

void launchMsgExamNotSaved() {
  flag_exam_not_saved = 1;
  openQuestion();
}

void launchMsgExamModified() {
  flag_exam_modified = 1;
  openQuestion();
}
