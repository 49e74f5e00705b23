// What both programs' video and sound set-up dialogs ("DialogSetUpVideo")
// share: its toggles read and set by name, the frame-size choice.
#pragma once

struct PtWidget_t;
struct ApInfo_t;
struct PtCallbackInfo_t;

// The named toggle is set.
bool videoSetupToggleSet(const char* name);
// Sets (on) or clears the bits of the named widget's flags.
void setVideoSetupFlags(const char* name, long bits, bool on);
// The frame-size toggles as mode_size_video gives them.
void showVideoSizeToggles();
// The frame-size choices are usable only while Video is chosen.
int on_selectDataWaveExport(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
