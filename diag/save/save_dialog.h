// The save dialog of the review: the kind to save (full examination,
// preview only, snapshot only) with the saved state of each, the waiting
// window while the file is written.
#pragma once
#include <string>

#include "platform/gui/ap_runtime.h"

// The review's save button: the dialog, modal over the review window.
int on_savePresentation(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Set-up of Dialog_save_exam: the kinds' texts and states, the chosen kind.
int setupDialogSaveExam(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Keys of the dialog: Return OK, Escape or F26 Cancel, Up, Down and Tab
// move the choice.
int hotkeyDialogSaveExam(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// OK and Cancel.
int on_validSaveExam(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// OK saves the chosen kind unless it is saved, and remembers the kind;
// every button closes the dialog, except OK when the write failed: the
// dialog then stays open with its choice.
void exitDialogGetModeSaveExam(PtWidget_t* button);

// The waiting window, the save, and the kind's saved state when it
// succeeded (a failed save leaves the state as it was). saveExam's result.
int saveExamWithWait(int kind);

// A kind as the dialogs name it: "Full examination (FDIAG)", and without
// its type: "Full examination".
std::string kindLabel(int kind);
std::string kindName(int kind);
