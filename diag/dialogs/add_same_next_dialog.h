// The dialog addSameNext of the Doppler window: whether Save & Next goes to
// the next vessel of the protocol or repeats the current one, and whether to
// ask each time. Modal: the opener waits until it closes.
#pragma once
#include "platform/gui/ap_runtime.h"

// Opens the dialog over the Doppler window and waits for it to close
// (flag_add_vessel_real says whether its choice is launched or recorded).
void openDialogAddNextVessel();
// Set-up: the choices as they stand; an archive can only take the next vessel.
int fillCurrentVesselConfiguration(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Key-down only: Enter, space or F25 validate; Escape or F26 cancel; Tab,
// Up, Down, F27 and F28 swap the two choices (not for an archive).
int hotkeyDialogAddSameNext(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Every way out: the dialog destroyed, the Doppler window given back, the
// opener's wait ended.
void closeDialogAddSameNext();

// The add-same-or-next dialog's buttons: OK takes the two toggles; launching
// or recording the choice as the dialog was opened for.
void validDialogLaunchNextVessel(int ok);
int on_launchNextVessel(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// What OK launches when the dialog was opened to launch its choice,
// registered at start-up by the walk; nothing is launched until then.
void setNextVesselLaunch(void (*launch)());

void registerAddSameNextCallbacks();
