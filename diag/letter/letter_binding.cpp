/*
 * Supplies the hooks through which the shared letter window works on this program's examination:
 * at opening, for its header, after a save and for printing.
 */
#include "diag/letter/letter_binding.h"

#include "common/display/palette.h"
#include "common/report/letter_window.h"
#include "diag/exam/proto_model.h"
#include "diag/files/exam_file.h"
#include "diag/pages/exam_header.h"
#include "diag/print/print_jobs.h"
#include "diag/save/save_names.h"
#include "platform/gui/photon.h"

namespace {

void fillHeader() {
  setInfoPres(currentExam(), ApWidget("PtLabelExamByLetter_Pres1"), ApWidget("PtLabelReferedByLetter_Pres1"),
              ApWidget("PtLabelNamePatientLetter_Pres1"), ApWidget("PtLabelAdressUserLetter_Pres"),
              ApWidget("PtLabelDateLetter_Pres"), ApWidget("PtLabelProtocolNameLetter_Pres1"));
  setReviewClock(ApWidget("PtClockCurrentTimeMonitLetter_Pres"), ApWidget("PtLabelHideClockLetter_Pres"),
                 timeOfReview());
}

}  // namespace

void initLetterSavedState() {
  mode_save_exam = readModeSaveExamInFile();
  // Only raises the flag; in any other state it keeps its value, so a letter changed earlier stays
  // changed.
  if (getSavedState(mode_save_exam) == STATE_SAVED) flag_letter_saved = 1;
}

void openReportLetter() { on_letter(nullptr, nullptr, nullptr); }

namespace {

// A saved letter is the examination's: its restore copy keeps it too.
void afterLetterSave() {
  // Marks the examination modified even when none is current; the restore copy needs one.
  setModifiedState();
  if (proto_current) saveRestoreProto(proto_current);
}

}  // namespace

void registerDiagLetterCallbacks() {
  // Starts from defaults, so no setting of an earlier registration remains, and is filled
  // completely before the callbacks are registered.
  letterProgram = LetterProgram{};
  letterProgram.saved = 1;
  letterProgram.changed = 0;
  letterProgram.atOpen = initLetterSavedState;
  letterProgram.fillHeader = fillHeader;
  letterProgram.afterSave = afterLetterSave;
  letterProgram.print = launchMsgPrintLetter;
  letterProgram.fontColor = getColorRed;
  letterProgram.editLine = "text letter modified...";
  registerLetterCallbacks();
}
