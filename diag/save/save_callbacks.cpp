/*
 * Binds the handlers of the save dialog, the leave question and the quit to the names the resource
 * files call them by; a misspelt string is not caught by the compiler.
 */
#include "diag/save/save_callbacks.h"

#include "diag/save/exit_diag.h"
#include "diag/save/leave_question.h"
#include "diag/save/save_dialog.h"
#include "platform/gui/ap_runtime.h"

void registerSaveCallbacks() {
  ApRegisterCallback("on_savePresentation", on_savePresentation);
  ApRegisterCallback("setupDialogSaveExam", setupDialogSaveExam);
  ApRegisterCallback("hotkeyDialogSaveExam", hotkeyDialogSaveExam);
  ApRegisterCallback("on_validSaveExam", on_validSaveExam);
  ApRegisterCallback("fillLabelsSaveExam", fillLabelsSaveExam);
  ApRegisterCallback("on_exitDialogSaveExam", on_exitDialogSaveExam);
  ApRegisterCallback("on_quitDopp", on_quitDopp);
}
