#include "monitor/preview/snapshot_capture.h"

#include <cstdio>
#include <cstdlib>

#include "monitor/state/archive_state.h"
#include "platform/gui/pg_draw.h"

int saveImageSnapshot() {
  // The monitoring window's working area, below its title bar.
  const PhRect_t rect{{0, 19}, {1021, 727}};
  size_ImgSnapshot = uint32_t(PgReadScreenSize(&rect));
  void* block = PgShmemCreate(size_ImgSnapshot, nullptr);
  if (!block) {
    // Without a picture the snapshot keeps the previous one; the program goes on.
    printf("Error PgShmemCreate ! Cannot allocate memery size_ImgSnapshot\n");
    return -1;
  }
  PhImage_t* screen = PgReadScreen(&rect, block);
  PhImage_t* copy = screen ? PiDuplicateImage(screen, 0) : nullptr;
  PgShmemDestroy(block);
  if (!copy) return -1;
  copy->flags = char(Ph_RELEASE_IMAGE | Ph_RELEASE_PALETTE);
  if (ImgSnapshot) {
    PhReleaseImage(ImgSnapshot);
    free(ImgSnapshot);
  }
  ImgSnapshot = copy;
  return 1;
}
