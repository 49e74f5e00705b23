// The three print jobs of the review: the examination's pages, the
// snapshot page and the report letter. Each checks the printer, asks the
// print-selection dialog (texts in the program's language) and prints on the
// printer or into the file chosen there.
#pragma once
#include "platform/gui/ap_runtime.h"

// The review's print: the snapshot page in the snapshot view, else the
// examination's pages.
int on_printPane(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int launchMsgPrintPane();
// Every page of the print frame; 0, or -1 when nothing was printed.
int launchMsgPrintVesselList();
int launchMsgPrintSnapshot();
// The letter with the examination's header; 0 when done or cancelled, -1 when
// the printer, the print context, the dialog texts or the selection failed.
// The letter window's Print button and key call it.
int launchMsgPrintLetter();
// "Problem with printer" over the review.
void AlertPrintAbort();

void registerPrintCallbacks();
