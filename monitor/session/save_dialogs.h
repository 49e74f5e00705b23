// End, save and redo of a monitoring: the save questions of the monitoring
// (Save_monitoring) and of its report page (Save_preview), their buttons,
// the save dispatch of the save key and button, and leaving the program
// with the board handed back.
#pragma once
#include "platform/gui/photon.h"

// Hands the board back (neutral) and ends the program with status 0.
[[noreturn]] void leaveMonitoring();

// Open the questions over the monitoring window (or the preview).
int launchMsgSaveMonitoring();
int launchMsgExitMonitoring();
int launchMsgSavePreview();
// Set-up functions of the two questions: titles and texts by the state.
int fillMsgSaveMonit(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int fillMsgSavePreview(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The message labels of a question: title and text by flag_exit,
// flag_redo and the save state (1 selects the "modified" wording).
struct QuestionLabels {
  const char* title;
  const char* text;
};
QuestionLabels saveMonitoringLabels(int exit, int redo, int saved);
QuestionLabels savePreviewLabels(int exit, int redo, int saved);

// Buttons of the questions (the pressed widget tells which).
int on_SaveMonitoring(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The new acquisition a Redo starts once its question is answered: the
// acquisition above sets it at start-up.
void setRedoAcquisition(void (*start)());
int on_SavePreviewOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void showWaitSavePreview();

// Quit (button, Escape) and its twin from the preview.
void activateButtonExitMonitoring();
int on_exitMonitoring(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void quitPreviewMONIT();
int on_quitPreview(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Saving the report page.
void activateButtonSavePreview();
int on_savePreview(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The save key and button: marker, save question, preset dialog or report.
void activateButtonSaveMonit();
int on_saveMonitEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
