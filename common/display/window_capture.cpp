/*
 * Copies a fixed rectangle of the screen, through a temporary shared memory block, into an image
 * that the caller owns.
 */
#include "common/display/window_capture.h"

#include <cstdio>

#include "platform/gui/pg_draw.h"

const PhRect_t kWindowWorkArea = windowRowsFromTop(708);

PhImage_t* captureWindowWorkArea(uint32_t* size) {
  const size_t bytes = PgReadScreenSize(&kWindowWorkArea);
  if (size) *size = static_cast<uint32_t>(bytes);
  void* block = PgShmemCreate(bytes, nullptr);
  if (!block) {
    std::printf("Error PgShmemCreate ! Cannot allocate memery size_ImgSnapshot\n");
    return nullptr;
  }
  const PhImage_t* screen = PgReadScreen(&kWindowWorkArea, block);
  PhImage_t* copy = screen && screen->image ? PiDuplicateImage(screen, 0) : nullptr;
  // The screen image's pixels live in this block, so it is released only after the duplicate
  // exists.
  PgShmemDestroy(block);
  return copy;
}
