// Patient and user cards of the monitoring: the external card programs are
// started and waited for, and their results taken back.
#pragma once
#include "platform/gui/photon.h"

// Runs a card program ("/home/fiche_patient" ...) with all windows
// blocked; its exit status, or -1 when it cannot start.
int runCardProgram(const char* path, const char* name, const char* arg);
// True when the card has a last name and a first name.
bool patientCardFilled();
// The preview's header labels again, when the preview is shown.
void refreshInfoLabels();

// Alerts of an incomplete card: the button is ghosted, the alert shown,
// then `widget` (the question) is destroyed.
void sendMsgValidPatient(PtWidget_t* widget, PtWidget_t* button);
void sendMsgValidUser(PtWidget_t* widget, PtWidget_t* button);

int on_fiche_patient(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_fiche_user(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
