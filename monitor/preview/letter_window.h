// The report letter window "dialog_letter": the letter text under the page
// header, fonts per selection, letter models in "/home/letter", save with the
// monitoring, print, and the quit question "save_letter".
#pragma once
#include "platform/gui/photon.h"

// The letter window's save button follows flag_letter_saved.
void showLetterSaveState();
// The letter text into the letter store: the letter, preview and monitoring
// all count as changed since their save.
void activateButtonSaveLetter();
// The font of the selection changed through the font selector; a change that
// passes the end of the page is undone. 0, or -1 when nothing was selected.
int changeFontLetter();
// Leaves the window, or asks whether to save a changed letter first.
void activateButtonExitLetter();
// Letter models: 0 done, 1 nothing chosen, -1 the selector failed.
int launchDialogLoadLetter();
int launchDialogSaveLetter();

int on_letter(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int init_letter(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int hotkeyLetter(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_msgSaveLetterOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

void registerLetterCallbacks();
