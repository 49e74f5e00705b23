#include "diag/print/page_images.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "common/archive/image_jpeg.h"
#include "common/archive/widget_picture.h"
#include "diag/exam/proto_model.h"
#include "diag/files/exam_file.h"
#include "diag/files/review_settings.h"
#include "diag/files/settings.h"
#include "diag/pages/exam_header.h"
#include "diag/print/print_frame.h"
#include "diag/state/review_state.h"
#include "platform/gui/photon.h"

namespace {

// One picture; a picture that cannot be made is taken back out of the file,
// so that the examination is still saved without it (readers skip page
// images). False when it failed.
bool writePage(FILE* stream, int number, PtWidget_t* widget) {
  const long start = std::ftell(stream);
  if (writeImgJpegPrev(stream, number, widget, IMAGE_TYPE_REVIEW, 1, nullptr) == 0) return true;
  std::printf("page image %d not written\n", number);
  std::fflush(stream);
  if (start >= 0 && ftruncate(fileno(stream), start) == 0) std::fseek(stream, start, SEEK_SET);
  return false;
}

// The slot list as the review would show it, while the review is closed;
// the former list comes back afterwards.
struct ReviewSlots {
  Vessel* saved[NB_SLOTS_PREVIEW];
  bool built = false;
  ReviewSlots() {
    std::copy(std::begin(listVinOrder), std::end(listVinOrder), saved);
    if (flag_preview == 1) return;
    built = true;
    std::fill(std::begin(listVinOrder), std::end(listVinOrder), nullptr);
    readConfigPrintInFile();
    if (Exam* exam = reviewedExam(); exam && setVessalInOrder(exam, flag_optimize_preview == 1 ? 1 : 0) < 0)
      std::fill(std::begin(listVinOrder), std::end(listVinOrder), nullptr);
  }
  ~ReviewSlots() {
    if (built) std::copy(saved, saved + NB_SLOTS_PREVIEW, listVinOrder);
  }
};

}  // namespace

int writeReviewPageImages(FILE* stream) {
  if (flag_preview == 1 && flag_snapshot == 1) {
    writePage(stream, 0, ApWidget("PtScrollContainerPres"));
    return std::ferror(stream) ? 1 : 0;
  }
  ReviewSlots slots;
  if (!createPrintFrame(PrintPageRule::Filled)) return 0;
  const int pages = printFramePages().total();
  for (int p = 1; p <= pages; ++p) {
    setWidgetPrintNextPage(p);
    PtFlush();
    if (!writePage(stream, p - 1, ApWidget("PtPaneFramePrint"))) break;
  }
  destroyPrintFrame();
  if (PtWidget_t* doppler = ApWidget("doppler"); doppler && flag_preview != 1) PtWindowToFront(doppler);
  return std::ferror(stream) ? 1 : 0;
}

void registerPageImagesWriter() { setPageImagesWriter(writeReviewPageImages); }
