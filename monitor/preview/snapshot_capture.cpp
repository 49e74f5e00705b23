#include "monitor/preview/snapshot_capture.h"

#include <cstdlib>

#include "common/display/window_capture.h"
#include "monitor/state/archive_state.h"
#include "platform/gui/pg_draw.h"

int saveImageSnapshot() {
  uint32_t size = 0;
  PhImage_t* copy = captureWindowWorkArea(&size);
  // Without a picture the snapshot keeps the previous one; the program goes on.
  if (!copy) return -1;
  copy->flags = char(Ph_RELEASE_IMAGE | Ph_RELEASE_PALETTE);
  if (ImgSnapshot) {
    PhReleaseImage(ImgSnapshot);
    free(ImgSnapshot);
  }
  ImgSnapshot = copy;
  size_ImgSnapshot = size;
  return 1;
}
