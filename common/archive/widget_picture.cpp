#include "common/archive/widget_picture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/archive/image_jpeg.h"
#include "common/archive/jpeg_page.h"
#include "platform/devroot.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/photon.h"
#include "platform/print/pp_print.h"
#include "platform/proc/pt_spawn.h"

int saveImageInPhs(const char* phs_path, PtWidget_t* widget) {
  if (!widget || !phs_path) return -1;
  // A scrolled page is printed whole, as the print of the page is: the page
  // the container scrolls, from its start, not the container's window. The
  // view is scrolled back where the user left it afterwards.
  PtWidget_t* scrolled = nullptr;
  PhPoint_t shown{0, 0};
  if (PtWidgetIsClass(widget, PtScrollContainer)) {
    scrolled = widget;
    PhPoint_t* at = nullptr;
    PtGetResource(widget, Pt_ARG_SCROLL_AREA_POS, &at, 0);
    if (at) shown = *at;
    PhPoint_t origin{0, 0};
    PtSetResource(widget, Pt_ARG_SCROLL_AREA_POS, &origin, 0);
    if (PtWidget_t* page = PtWidgetChildFront(widget)) widget = page;
  }
  PtFlush();
  // The print layer renders any widget tree as it stands, so the page needs
  // no window of its own to be printed.
  const PhDim_t* dim = nullptr;
  PtGetResource(widget, Pt_ARG_DIM, &dim, 0);
  PpPrintContext_t* pc = PpCreatePC();
  if (!pc) {
    if (scrolled) PtSetResource(scrolled, Pt_ARG_SCROLL_AREA_POS, &shown, 0);
    return -1;
  }
  PpSetPC(pc, Pp_PC_FILENAME, phs_path, 0);
  if (dim) PpSetCanvas(pc, dim, 0);
  int ret = -1;
  if (PpStartJob(pc) != 0) {
    printf("error start print job\n");
  } else {
    PpContinueJob(pc);
    int printed = PpPrintWidget(pc, widget, nullptr, nullptr, 0);
    PpSuspendJob(pc);
    int ended = PpEndJob(pc);
    printf("end print job, ret = %d\n", ended);
    if (ended != 0) printf("error end print job\n");
    ret = printed == 0 && ended == 0 ? 0 : -1;
  }
  PpReleasePC(pc);
  if (scrolled) PtSetResource(scrolled, Pt_ARG_SCROLL_AREA_POS, &shown, 0);
  return ret;
}

int writeJPEG(FILE* file, const PhImage_t* image, int quality) {
  if (!image || !image->image) {
    fprintf(stderr, "writeJPEG: no image\n");
    return -1;
  }
  // Reject pixel formats the reader does not know before compressing.
  PgColor_t probe;
  if (image->size.w == 0 || image->size.h == 0 || PiGetPixelRGB(image, 0, 0, &probe) != 0) {
    fprintf(stderr, "writeJPEG: unsupported image %dx%d type %d\n", image->size.w, image->size.h, image->type);
    return -1;
  }
  return writeJPEG(file, image->size.w, image->size.h,
                   [image](int x, int y) {
                     PgColor_t c = 0;
                     PiGetPixelRGB(image, static_cast<unsigned short>(x), static_cast<unsigned short>(y), &c);
                     return static_cast<uint32_t>(c);
                   },
                   quality);
}

int saveImageJpegInFile(FILE* file, PtWidget_t* widget) {
  const std::string phs = platform::devicePath("/tmp/tmp.phs");
  const std::string bmp = platform::devicePath("/tmp/tmp.bmp");
  // A freshly made device root has no scratch folder yet.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(phs).parent_path(), ec);
  if (saveImageInPhs(phs.c_str(), widget) != 0) return -1;
  printf("phs-to-bmp /tmp/tmp.phs\n");
  int ret = platform::system("phs-to-bmp /tmp/tmp.phs > /tmp/tmp.bmp");
  if (ret == -1) {
    printf("error command phs-to-bmp: shell could not be run\n");
    return -1;
  }
  // A converter that failed leaves no usable bitmap.
  if (ret != 0) {
    printf("error command phs-to-bmp: status %d\n", ret);
    return -1;
  }
  printf("BMP file created OK\n");
  if (!file) {
    fprintf(stderr, "impossible d'ouvrir  le fichier:%s\n", "/tmp/tmp.jpg");
    return -1;
  }
  return convBMPtoFILEpJPEG(bmp.c_str(), file, JPEG_QUALITY_PRINTED);
}

int writeImgJpegPrev(FILE* file, int numImage, PtWidget_t* widget, int typeImage, int fromWidget,
                     const PhImage_t* image) {
  return writeImgJpegPrev(file, numImage, typeImage, [&](FILE* out) {
    return fromWidget ? saveImageJpegInFile(out, widget) : writeJPEG(out, image, JPEG_QUALITY_IMAGE);
  });
}
