// Callbacks of base1 whose work belongs to protocol management and the
// set-up menu; they exist under their final names and do nothing yet, but
// for the new monitoring configuration, which tcdmonitor makes itself.
#pragma once
#include "platform/gui/photon.h"

int on_edit_Proto(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int newProto(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int onDelProto(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_keyboard(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_openMenuDialog(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
