/*
 * Sets the rectangle that video frames are taken from and ends a video whose capture failed; the
 * replay reaches that ending, and the encoding, through the follower registered here.
 */
#include "monitor/export/video_capture.h"

#include <cstdio>

#include "common/display/window_capture.h"
#include "common/export/video_frames.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/labels/message_texts.h"
#include "platform/gui/photon.h"

void setVideoFrameSize(int fullScreen) {
  mode_size_video = fullScreen ? 1 : 0;
  raw_canvas_mpeg = fullScreen ? kWindowWorkArea : windowRowsFromTop(432);
}

void endVideoOnCaptureError() {
  mode_create_video = 0;
  if (fftTimerStarted == 1) stopSoundTrack();
  destroyBuffImgMPEG();
  removeVideoProducts();
  std::puts("error generate video!!");
  // The alert is modal, so it comes last, once the replay is stopped.
  showAlert(ApWidget("monitoring"), "PtLabelMsgBeCareful", "PtLabelErrorGenerateVideo", "PtButtonOK", Pt_MODAL);
}

void registerVideoReplayFollower() { setVideoReplayFollower({endVideoOnCaptureError, activateGenerationVideo}); }
