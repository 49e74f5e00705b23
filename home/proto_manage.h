// New, edit and delete of the current mode's list entries from the home
// screen: the protocol editor "/home/editProto2" for diagnostic protocols,
// tcdmonitor for a new monitoring configuration.
#pragma once
#include "platform/gui/photon.h"

int newProto(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_edit_Proto(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int onDelProto(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
// The 0-based position of the list's selected entry; -1 when none.
int selectedEntry();
