// Pictures of widgets and images of the widget layer: a whole page widget is
// printed into the print file "/tmp/tmp.phs", turned into the bitmap
// "/tmp/tmp.bmp" by the converter "phs-to-bmp", and compressed at quality 75;
// an image in memory is compressed directly at quality 85.
#pragma once
#include <cstdio>

struct PtWidget_t;
struct PhImage_t;

// Prints a widget into a print file; 0, or -1 when it could not be printed.
int saveImageInPhs(const char* phs_path, PtWidget_t* widget);
// Writes the JPEG picture of a widget at the file's position; 0 or -1.
int saveImageJpegInFile(FILE* file, PtWidget_t* widget);
// Compresses an image of the widget layer into the open file; 0 or -1.
int writeJPEG(FILE* file, const PhImage_t* image, int quality);

// Appends one page section made from the widget (fromWidget set) or from the
// image; typeImage as in image_jpeg.h.
int writeImgJpegPrev(FILE* file, int numImage, PtWidget_t* widget, int typeImage, int fromWidget,
                     const PhImage_t* image);
