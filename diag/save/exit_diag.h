// Leaving tcddiag: the board left neutral for tcdhome, which takes it back.
#pragma once
#include "platform/gui/ap_runtime.h"

// Stops a running acquisition; for a live examination on the board, sound
// and probe off and the board FIFO cleared; then the program ends (0).
[[noreturn]] void exitDIAG();
// The display went away: the console says so, the board is left neutral as
// the quit leaves it, the acquisition thread stopped and the board's
// interrupts off, then the program ends (-1). The examination's restore copy
// stays as its last change left it.
[[noreturn]] void endWithoutDisplay();
// The Doppler window's close by the window manager.
int on_quitDopp(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The program's last step: unless read-only, the board's interrupts off on
// the bridge and the handler detached. 0.
int on_exit();
