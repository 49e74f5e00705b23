// The keys the Doppler window's choice dialogs answer alike: Return, space
// and the first pedal accept the dialog, Escape and the second pedal cancel
// it; each dialog gives the other keys their own meaning.
#pragma once
#include <cstdint>

#include "platform/gui/pt_types.h"

// For a key going down in `info`: `accept` or `cancel` run (Pt_CONSUME), or
// `other` answers for any other key (Pt_CONTINUE without one). Pt_CONTINUE
// for anything but a key going down.
int dialogHotkey(const PtCallbackInfo_t* info, void (*accept)(), void (*cancel)(), int (*other)(uint32_t sym) = nullptr);
