/*
 * Grabs a screen rectangle into one shared-memory block, reused from frame to frame, and writes
 * each grab as a PPM file. initBuffImgMPEG() has to succeed before the first frame.
 */
#include "common/export/frame_capture.h"

#include <cstdio>

#include "common/display/window_capture.h"
#include "common/export/ppm_frame.h"
#include "common/export/video_frames.h"
#include "platform/gui/photon.h"

int mode_size_video = 0;
PhRect_t raw_canvas_mpeg = windowRowsFromTop(432);
PhImage_t* ImgMPEG = nullptr;
size_t size_ImgMPEG = 0;

namespace {
void* image_memory = nullptr;
}

bool initBuffImgMPEG() {
  destroyBuffImgMPEG();
  // The block is sized for the rectangle as it is now, so set the rectangle before this call.
  size_ImgMPEG = PgReadScreenSize(&raw_canvas_mpeg);
  image_memory = size_ImgMPEG ? PgShmemCreate(size_ImgMPEG, nullptr) : nullptr;
  if (!image_memory) {
    std::puts("Error PgShmemCreate ! Cannot allocate memery size_ImgMPEG");
    return false;
  }
  return true;
}

void destroyBuffImgMPEG() {
  if (image_memory) PgShmemDestroy(image_memory);
  image_memory = nullptr;
  // The image lies in the released block, so its pointer goes too.
  ImgMPEG = nullptr;
}

void saveImageMPEG() {
  if (image_memory) ImgMPEG = PgReadScreen(&raw_canvas_mpeg, image_memory);
}

int saveFilePPM(int k) {
  saveImageMPEG();
  if (generatePPMFile(framePath(k).c_str(), ImgMPEG, 255) != 0) {
    std::printf("error generate PPM file %d!!!!!!!!!!!!!!!!\n", k);
    return -1;
  }
  return 0;
}
