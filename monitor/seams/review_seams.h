// Review and replay that the spine calls: the presentation window,
// sound-track replay, page images (see README.md in this folder).
#pragma once
#include "platform/gui/ap_runtime.h"

void initWinPresentation();
void playSoundTrack(int mode);
void stopSoundTrack();
// The letter window's save button follows flag_letter_saved.
void showLetterSaveState();
// The monitoring window's print key: the preview page printed.
void activateButtonPrintPage();
// The sound-track module shown (1) or hidden, and whether it is shown.
extern int mode_sound_track;
void showModuleSoundTrack(int on);
// The preview page's header labels.
void setInfoPres(PtWidget_t* examBy, PtWidget_t* referredBy, PtWidget_t* patient, PtWidget_t* userAddress,
                 PtWidget_t* date);
