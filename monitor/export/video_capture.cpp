#include "monitor/export/video_capture.h"

#include <cstdio>

#include "common/export/ppm_frame.h"
#include "common/export/video_frames.h"
#include "monitor/replay/replay_state.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/session/message_texts.h"
#include "platform/gui/photon.h"

int mode_size_video = 0;
PhRect_t raw_canvas_mpeg{{0, 20}, {1021, 452}};
PhImage_t* ImgMPEG = nullptr;
size_t size_ImgMPEG = 0;

namespace {
void* image_memory = nullptr;
}

void setVideoFrameSize(int fullScreen) {
  mode_size_video = fullScreen ? 1 : 0;
  raw_canvas_mpeg = PhRect_t{{0, 20}, {1021, short(fullScreen ? 728 : 452)}};
}

bool initBuffImgMPEG() {
  destroyBuffImgMPEG();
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

void endVideoOnCaptureError() {
  mode_create_video = 0;
  if (fftTimerStarted == 1) stopSoundTrack();
  destroyBuffImgMPEG();
  removeVideoProducts();
  std::puts("error generate video!!");
  showAlert(ApWidget("monitoring"), "PtLabelMsgBeCareful", "PtLabelErrorGenerateVideo", "PtButtonOK", Pt_MODAL);
}
