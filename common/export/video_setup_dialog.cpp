#include "common/export/video_setup_dialog.h"

#include <initializer_list>

#include "common/export/frame_capture.h"
#include "platform/gui/photon.h"

bool videoSetupToggleSet(const char* name) {
  PtWidget_t* w = ApWidget(name);
  return w && (PtWidgetFlags(w) & Pt_SET) != 0;
}

void setVideoSetupFlags(const char* name, long bits, bool on) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_FLAGS, on ? bits : 0L, bits);
}

void showVideoSizeToggles() {
  setVideoSetupFlags("PtToggleButtonSpectrumMpeg", Pt_SET, mode_size_video == 0);
  setVideoSetupFlags("PtToggleButtonSpectrumModeMMpeg", Pt_SET, mode_size_video != 0);
}

int on_selectDataWaveExport(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const bool videoChosen = videoSetupToggleSet("PtToggleButtonGenerateVideo");
  for (const char* name : {"PtLabelSizeMPEG", "PtToggleButtonSpectrumMpeg", "PtToggleButtonSpectrumModeMMpeg"})
    setVideoSetupFlags(name, Pt_BLOCKED | Pt_GHOST, !videoChosen);
  return Pt_CONTINUE;
}
