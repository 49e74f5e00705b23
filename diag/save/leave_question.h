// The question the review asks when its work is not saved (save_exam):
// Yes saves the kind of mode_save_exam, No goes on without saving, Cancel
// stays; after Yes or No the program ends when the question came from
// quitting.
#pragma once
#include "platform/gui/ap_runtime.h"

// 1: the question was raised by quitting.
extern int flag_exit;
// Which question: never saved, or modified since saved.
extern int flag_exam_not_saved;
extern int flag_exam_modified;
// 1: the operator cancelled the quit.
extern int flag_cancel_exit;

// Set-up of save_exam: title and message by the flags, which it clears.
int fillLabelsSaveExam(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Yes, No and Cancel of save_exam.
int on_exitDialogSaveExam(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// The review's openers of the question, modal over the review window.
void launchMsgExamNotSaved();
void launchMsgExamModified();
