// The system and device tools of the set-up menu. Each runs with every
// window of tcdhome blocked until it ends.
#pragma once
#include "platform/gui/photon.h"

// Runs the program with the argument vector and waits, all windows
// blocked meanwhile; its exit status, -1 when it could not start.
int runSetupTool(const char* program, const char* const* argv);

int on_launchDateTime(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_launchLanguage(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_launchNetConfig(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_launchNetPrinter(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_launchMouse(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int launchFormatDvdRam(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int launchFormatZip(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int launchFormatUsb(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
