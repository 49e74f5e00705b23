/*
 * Sets dialog widget flags from two states: mode_size_video decides which size toggle is set, and
 * the Video toggle whether the size widgets can be used.
 */
#include "common/export/video_setup_dialog.h"

#include <initializer_list>

#include "common/dialogs/widget_flags.h"
#include "common/export/frame_capture.h"
#include "platform/gui/photon.h"

void showVideoSizeToggles() {
  // Zero sets this toggle and clears the other; nonzero does the reverse.
  setWidgetFlags("PtToggleButtonSpectrumMpeg", Pt_SET, mode_size_video == 0);
  setWidgetFlags("PtToggleButtonSpectrumModeMMpeg", Pt_SET, mode_size_video != 0);
}

int on_selectDataWaveExport(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const bool videoChosen = widgetSet("PtToggleButtonGenerateVideo");
  for (const char* name : {"PtLabelSizeMPEG", "PtToggleButtonSpectrumMpeg", "PtToggleButtonSpectrumModeMMpeg"})
    setWidgetFlags(name, Pt_BLOCKED | Pt_GHOST, !videoChosen);
  return Pt_CONTINUE;
}
