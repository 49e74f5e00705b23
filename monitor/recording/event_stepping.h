// The previous and next keys (F5, F6) and buttons (PtButtonPrevious,
// PtButtonNext): outside a recording F5 starts one, during a live recording
// F6 freezes it, and on a stopped recording both step through its events.
// Nothing happens during a replay.
#pragma once
#include "platform/gui/photon.h"

void activateButtonF5();
int on_gotoPreviousEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void activateButtonF6();
int on_gotoNextEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// Starting a recording (F5 from the set-up) and freezing a live one (F6)
// belong to the acquisition above: it registers them once.
struct RecordingKeys {
  void (*start)() = nullptr;   // starts the recording and shows its mode
  void (*freeze)() = nullptr;  // stops the acquisition
};
void setRecordingKeys(RecordingKeys keys);
