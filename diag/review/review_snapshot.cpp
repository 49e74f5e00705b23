#include "diag/review/review_snapshot.h"

#include "common/archive/snapshot_block.h"
#include "common/display/print_background.h"
#include "platform/gui/photon.h"

PhImage_t* ImgSnapshot = nullptr;

namespace {
// The colours the image was last shown with: recolouring is not idempotent
// between the two modes, so it is applied only on a change.
int shown_white = 0;
}  // namespace

void showSnapshotView(int white) {
  PtWidget_t* area = ApWidget("PtImageAreaSnapshot");
  if (!ImgSnapshot || !area) return;
  if (white != shown_white) recolourSnapshot(ImgSnapshot, white);
  shown_white = white;
  PtSetResource(area, Pt_ARG_IMAGEAREA_IMAGE, ImgSnapshot, 0);
  if (!PtWidgetIsRealized(area) && PtWidgetIsRealized(PtWidgetParent(area))) PtRealizeWidget(area);
}

void dropSnapshot() {
  freeSnapshotImage(ImgSnapshot);
  ImgSnapshot = nullptr;
  shown_white = 0;
}
