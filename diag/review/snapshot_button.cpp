/*
 * Captures the Doppler screen as the examination's snapshot and hands over to the review. The
 * button handler raises the shared flags and notes the time, stops a running acquisition, takes
 * the picture, stores the current vessel and opens the review last.
 */
#include "diag/review/snapshot_button.h"

#include <ctime>

#include "common/display/window_capture.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/exam/proto_model.h"
#include "diag/files/exam_file.h"
#include "diag/files/snapshot_image.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/review/review_open.h"
#include "diag/state/diag_globals.h"
#include "diag/state/walk_state.h"
#include "diag/window/command_buttons.h"
#include "platform/gui/photon.h"

namespace {

// The examination time (HHMMSS) of now.
uint32_t timeOfDay() {
  // 14:05:09 local time gives 14 * 10000 + 5 * 100 + 9 = 140509.
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return static_cast<uint32_t>(t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec);
}

}  // namespace

int saveImageSnapshot() {
  uint32_t size = 0;
  PhImage_t* copy = captureWindowWorkArea(&size);
  if (!copy) return -1;
  // The old picture is dropped only after the new capture has succeeded.
  dropSnapshot();
  ImgSnapshot = copy;
  size_ImgSnapshot = size;
  return 1;
}

int on_previewSnapshot(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (fftTimerStarted.load() == 1) return Pt_CONTINUE;
  flag_snapshot = 1;
  token_end_job = 1;
  real_time_snapshot = timeOfDay();
  if (fftStarted.load() == 1) stopAcquisition();
  saveImageSnapshot();
  // With state_instrument at 2 the vessel is not stored.
  if (state_instrument != 2) {
    if (currentVessel()) saveAcquisition(currentExam(), index_exam_current);
  }
  setTextButtonDopp();
  openPresentation();
  return Pt_CONTINUE;
}
