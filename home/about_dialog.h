// The About dialog "dialog_version" (software, release, system and board
// firmware versions) and the service access it leads to: a password
// dialog that guards the service configuration program.
#pragma once
#include <string>

#include "platform/gui/photon.h"

// The firmware line of a version answer word: "QV386 : %d %c" (number
// and letter of the answer), or "QV386 : ---" for -1.
std::string firmwareVersionText(int answerWord);
// True when the typed text is the service password: the lower-case form,
// or with `upperToo` also the upper-case form.
bool servicePasswordAccepted(const char* typed, bool upperToo);

int openDialogAboutSoftware(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
// Set-up of dialog_version.
int aff_Version(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_closeVersion(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
// Double click on the product name: the password dialog.
int on_configOndix(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
// Set-up of dialog_password.
int initDialogPassword(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
// Keys of the password dialog: Enter takes either form of the password.
int on_validPassword(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
// The OK button: the lower-case form only.
int on_launchWinConfigOndix(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_closePassword(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
