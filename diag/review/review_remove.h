// A vessel taken away from the review: deleted from the examination, or left
// out of the review with its files kept. The vessel list changes in vessels/;
// the review is built again around the next shown vessel.
#pragma once
#include "platform/gui/ap_runtime.h"

// Deletes vessel k of the examination in use (its vessel file goes, the
// following ones are renumbered); the next shown vessel becomes current.
// 0, or -1 when it is the only shown vessel (message shown).
int deleteVesselFromProtocol(int k);
// Asks first, then deletes the current vessel.
int launchDeleteSelectedSpectrum();
// Asks first, then leaves the current vessel out of the review.
int on_deleteSelectedSpectrum(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
