// The examination walked vessel by vessel in the Doppler window: the command
// keys and buttons (`on_commandDopp`), the moves between vessels with the
// store before each move, the launch of a vessel and what follows it (first
// vessel, end of the protocol, explorer protocols), adding a vessel, and the
// hand-over to the review window.
#pragma once
#include "diag/dialogs/add_same_next_dialog.h"
#include "diag/review/review_open.h"
#include "diag/state/walk_state.h"
#include "platform/gui/ap_runtime.h"

// Buttons, the progress bar and the window's keys.
int on_commandDopp(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// Launches vessel k of the examination in use and carries out what its
// result asks: back to the first vessel, the end of the protocol, the button
// texts. The launch result (lancerVaisseau).
int launchVessel(int k);
// The next vessel (explorer protocols grow; after an appended vessel, back
// to where it was added); the launch result.
int launchNextVessel();
// A repeated measurement of the current vessel after it; -1 when refused.
int launchSameVessel();

// The add-same-or-next dialog launches its choice (the next vessel, or the
// same one again) through this, wired at start-up.
void registerNextVesselLaunch();

// Names of the callbacks above for the resource files.
void registerFlowCallbacks();
