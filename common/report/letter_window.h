// The report letter window "dialog_letter" shared by the examination
// programs: the letter text under the page header, fonts per selection,
// letter models in "/home/letter", save into the letter store, print, the
// quit question "save_letter" and the end-of-page guard. What differs
// between the programs (the values of the saved flag, the header, what a
// save marks as changed, printing) comes through LetterProgram.
#pragma once
#include "platform/gui/photon.h"

// What a program lends the letter window.
struct LetterProgram {
  int saved = 2;    // flag_letter_saved of a letter saved and unchanged
  int changed = 1;  // flag_letter_saved of a letter changed since
  // At opening, after the letter is loaded: the program's saved-state rule.
  void (*atOpen)() = nullptr;
  // The header labels and clock of the window.
  void (*fillHeader)() = nullptr;
  // After the text went into the letter store.
  void (*afterSave)() = nullptr;
  // Before the window closes.
  void (*beforeClose)() = nullptr;
  // The Print button and key; 0 done.
  int (*print)() = nullptr;
  // The colour a font change gives the selection; nullptr: the colour stays.
  unsigned (*fontColor)() = nullptr;
  // Console line of every change of the text; nullptr: none.
  const char* editLine = nullptr;
};
extern LetterProgram letterProgram;

// The letter window's saved state, in the program's values.
extern int flag_letter_saved;

// The letter window's save button follows flag_letter_saved.
void showLetterSaveState();
// The letter text into the letter store; the letter counts as saved.
void activateButtonSaveLetter();
// The font of the selection changed through the font selector; a change that
// passes the end of the page is undone. 0, or -1 when nothing was selected.
int changeFontLetter();
// Leaves the window, or asks whether to save a changed letter first.
void activateButtonExitLetter();
// Letter models: 0 done, 1 nothing chosen, -1 the selector failed.
int launchDialogLoadLetter();
int launchDialogSaveLetter();
void launchMsgEndPage();
// Modify-verify callback of the letter text: a saved letter becomes
// changed; text that would pass the end of the page is refused.
int showEndPage(PtWidget_t* widget, void* data, PtCallbackInfo_t* cbinfo);

int on_letter(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int init_letter(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int hotkeyLetter(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_msgSaveLetterOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

void registerLetterCallbacks();
