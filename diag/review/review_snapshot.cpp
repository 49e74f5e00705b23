/*
 * Switches the picture area by its delay-realize flag, so it stays hidden when the window is
 * realized.
 */
#include "diag/review/review_snapshot.h"

#include "platform/gui/photon.h"

void showSnapshotView(int white) {
  PtWidget_t* area = ApWidget("PtImageAreaSnapshot");
  if (!ImgSnapshot || !area) return;
  setSnapshotBackColor(white);
  PtSetResource(area, Pt_ARG_IMAGEAREA_IMAGE, ImgSnapshot, 0);
  PtSetResource(area, Pt_ARG_FLAGS, 0L, Pt_DELAY_REALIZE);
  // Under an unrealized parent, clearing the flag is enough: the area then appears with it.
  if (!PtWidgetIsRealized(area) && PtWidgetIsRealized(PtWidgetParent(area))) PtRealizeWidget(area);
}

void hideSnapshotView() {
  PtWidget_t* area = ApWidget("PtImageAreaSnapshot");
  if (!area) return;
  PtSetResource(area, Pt_ARG_FLAGS, Pt_DELAY_REALIZE, Pt_DELAY_REALIZE);
  if (PtWidgetIsRealized(area)) PtUnrealizeWidget(area);
}
