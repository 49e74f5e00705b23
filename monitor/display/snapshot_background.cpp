/*
 * Recolours the snapshot in place and then hands it to the image area again, in that order, both
 * when the toggle changes and when the stored mode is applied.
 */
#include "monitor/display/snapshot_background.h"

#include "monitor/state/archive_state.h"

int white_background = 0;

namespace {

void showSnapshot() {
  if (PtWidget_t* area = ApWidget("PtImageAreaSnapshot"))
    if (ImgSnapshot) PtSetResource(area, Pt_ARG_IMAGEAREA_IMAGE, ImgSnapshot, 0);
}

}  // namespace

void setSnapshotBackColor(int white) { recolourSnapshot(ImgSnapshot, white); }

int setColorBackground(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // Without a widget the toggle is looked up by name; if that fails too, mode and settings stay
  // unchanged.
  PtWidget_t* toggle = widget ? widget : ApWidget("PtToggleButtonPrintWhite");
  if (!toggle) return Pt_CONTINUE;
  white_background = (PtWidgetFlags(toggle) & Pt_SET) ? 1 : 0;
  setSnapshotBackColor(white_background);
  showSnapshot();
  writePrintFlagInFile(white_background);
  return Pt_CONTINUE;
}

void drawBackground() {
  setSnapshotBackColor(white_background);
  showSnapshot();
}
