#include "common/archive/widget_picture.h"

#include <cstdlib>
#include <string>

#include "common/archive/image_jpeg.h"
#include "common/archive/jpeg_page.h"
#include "platform/devroot.h"
#include "platform/gui/pg_draw.h"

// The widget layer has no printing yet: until it has, a widget cannot be
// pictured and the callers get -1.
int saveImageInPhs(const char* phs_path, PtWidget_t* widget) {
  (void)widget;
  fprintf(stderr, "saveImageInPhs %s: printing not available\n", phs_path);
  return -1;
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
  if (saveImageInPhs(phs.c_str(), widget) != 0) return -1;
  std::string command = "phs-to-bmp " + phs + " > " + bmp;
  printf("phs-to-bmp /tmp/tmp.phs\n");
  int ret = system(command.c_str());
  if (ret == -1) {
    printf("error command phs-to-bmp: shell could not be run\n");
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
