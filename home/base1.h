// The home window `base1`: product label and title, the mode buttons, the
// current mode's list, the patient and user panes, and the card programs.
#pragma once
#include "common/records/fiche_patient.h"
#include "platform/gui/photon.h"

// Set-up of base1 (before and after it is realized).
int addProtoinList(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
// Adds the protocol names to the list: their count, or -1 without a list file.
int addNameProtoInList();
void showModeOndix();
void showModeDiagnostic();
void showModeMonitoring();
void showModeTestPhysio();
void highlightCurrentProtocol(int index, int count);
// Gives the keyboard focus to the list of the current mode.
void focusList();
void setFichePatient(const FichePatient* card);
void fillComboBoxUser(const FicheUser* user);

int on_setModeDiagnostic(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_setModeMonitoring(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_setModeTestsPhysio(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_launchFichePatient(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_fiche_patient(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_launchFicheUser(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_fiche_user(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_launchWinArchive(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_exit(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);

// Every callback of the home program's resource files, by name.
void registerHomeCallbacks();
