// What both programs' video and sound set-up dialogs ("DialogSetUpVideo")
// share: the frame-size choice.
#pragma once

struct PtWidget_t;
struct ApInfo_t;
struct PtCallbackInfo_t;

// The frame-size toggles as mode_size_video gives them.
void showVideoSizeToggles();
// The frame-size choices are usable only while Video is chosen.
int on_selectDataWaveExport(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
