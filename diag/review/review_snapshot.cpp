#include "diag/review/review_snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/archive/snapshot_block.h"
#include "common/display/print_background.h"
#include "common/display/window_capture.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/exam/proto_model.h"
#include "diag/files/exam_deps.h"
#include "diag/files/exam_file.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/review/review_open.h"
#include "diag/state/diag_globals.h"
#include "diag/state/walk_state.h"
#include "diag/window/command_buttons.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/photon.h"

PhImage_t* ImgSnapshot = nullptr;
uint32_t size_ImgSnapshot = 0;

namespace {
// The colours the image was last shown with: recolouring is not idempotent
// between the two modes, so it is applied only on a change.
int shown_white = 0;
}  // namespace

void setSnapshotBackColor(int white) {
  if (!ImgSnapshot || white == shown_white) return;
  recolourSnapshot(ImgSnapshot, white);
  shown_white = white;
}

void showSnapshotView(int white) {
  PtWidget_t* area = ApWidget("PtImageAreaSnapshot");
  if (!ImgSnapshot || !area) return;
  setSnapshotBackColor(white);
  PtSetResource(area, Pt_ARG_IMAGEAREA_IMAGE, ImgSnapshot, 0);
  PtSetResource(area, Pt_ARG_FLAGS, 0L, Pt_DELAY_REALIZE);
  if (!PtWidgetIsRealized(area) && PtWidgetIsRealized(PtWidgetParent(area))) PtRealizeWidget(area);
}

void hideSnapshotView() {
  PtWidget_t* area = ApWidget("PtImageAreaSnapshot");
  if (!area) return;
  PtSetResource(area, Pt_ARG_FLAGS, Pt_DELAY_REALIZE, Pt_DELAY_REALIZE);
  if (PtWidgetIsRealized(area)) PtUnrealizeWidget(area);
}

void dropSnapshot() {
  freeSnapshotImage(ImgSnapshot);
  ImgSnapshot = nullptr;
  shown_white = 0;
}

namespace {

// The examination time (HHMMSS) of now.
uint32_t timeOfDay() {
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
  if (state_instrument != 2) {
    if (currentVessel()) saveAcquisition(currentExam(), index_exam_current);
  }
  setTextButtonDopp();
  openPresentation();
  return Pt_CONTINUE;
}

int getSizeImgSnapshot() {
  if (!ImgSnapshot) return 0;
  return static_cast<int>(kStoredImageHeaderSize + static_cast<size_t>(ImgSnapshot->bpl) * ImgSnapshot->size.h);
}

int saveBufferImageInFile(FILE* stream) {
  if (!ImgSnapshot) {
    const uint32_t none = 0;
    return std::fwrite(&none, 4, 1, stream) == 1 ? 0 : -1;
  }
  return writeSnapshotBlock(stream, size_ImgSnapshot, ImgSnapshot);
}

int loadBufferImageInFile(FILE* stream, uint32_t size) {
  if (size == 0) return std::fseek(stream, 4, SEEK_CUR) == 0 ? 0 : -1;
  const long end = std::ftell(stream) + static_cast<long>(size) + 4;
  PhImage_t* image = nullptr;
  uint32_t asked = 0;
  if (readSnapshotBlock(stream, &asked, &image, end) != 0) return -1;
  if (std::ftell(stream) != end) {
    freeSnapshotImage(image);
    return -1;
  }
  dropSnapshot();
  ImgSnapshot = image;
  size_ImgSnapshot = asked;
  return 0;
}
