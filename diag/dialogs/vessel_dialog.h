// The vessel dialog editVaisseau of the Doppler window: the current vessel's
// name picked from the territories' vessel lists (or typed), its side, and
// the territories shown, which the examination keeps. Modal: the opener
// waits until it is confirmed or cancelled.
#pragma once
#include "platform/gui/ap_runtime.h"

// Opens the dialog over the Doppler window and waits for it to close; it
// renames when flag_rename_vessel is 1, else names a just-stored vessel.
void openDialogVessel();
// The menu's "Rename vessel": flag_rename_vessel = 1, then the dialog.
void renameV();
// The name and side labels of the Doppler window: a single click of the
// select button opens the dialog to rename, not during a replay.
int on_vesselName(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// Set-up (fills the dialog) and keyboard.
int on_renameDopp(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Key-down only, never while the name field has the focus: Enter, space or
// F25 confirm; Escape or F26 cancel; F1 or F27 the next side; F2 or F28 the
// next territory.
int hotkeyEditVaisseau(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// The list's selection into the name field.
int editV(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// A side toggle selects its combo box item; the combo box sets its toggle.
int editlateral(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int comboboxside(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The side combo box item and toggle of 1 right, 2 left, 3 none (no toggle
// for anything else); the next side in that cycle.
void setSide(int side);
void setNewSide();
int on_changeSide(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// Territory toggles: one switched on lists only its names; one switched off
// lists all that remain set. The body buttons keep one territory alone.
int affListVaisseau(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int affListCerv(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int affListBras(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int affListInf(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Balloons of the body buttons: the territory each keeps alone.
int ballontete(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int balloonbras(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int balloonjambe(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// "Change Territory": the first set territory in the cycle order gives way
// to the next one (transcranial when none is set), alone.
void setNewTerritory();
int on_changeTerritory(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The territories the dialog shows (written to the examination on confirm).
unsigned dialogTerritories();

// "Ask the name of unnamed vessels", in the dialog and in the Doppler
// window: flag_name_vessel from the toggle, written to the settings file,
// and both toggles show it.
int on_selectNameVessel(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Both toggles from flag_name_vessel.
void showModeNameVessel();

// Confirm: the rename, then the dialog closes; a failed rename prints
// "pb with vessel name..." and keeps it open. 0 or -1.
int launchEditOK();
int editOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Cancel: the dialog closes without change.
void launchEditCancel();
int editCancel(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

void registerVesselDialogCallbacks();
