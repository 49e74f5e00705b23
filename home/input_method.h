// The input-method label of the home screen: un-hides the Chinese input
// method's window, whose region id that window's program stores in section
// "cpimBrix" of "/home/config/fileInit.cfg".
#pragma once
#include "platform/gui/photon.h"

int on_keyboard(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
// Forwards the un-hide event to the stored region; nothing without one.
void unhideCpimBrix();
