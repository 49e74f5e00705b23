// Page images stored as tagged sections: a 0x400 section whose body is an
// ImageJpeg header and a complete JPEG stream.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>

struct ImageJpeg {
  uint16_t numImage;   // page number
  uint16_t typeImage;  // IMAGE_TYPE_*
  uint32_t sizeImage;  // JPEG bytes that follow
};
static_assert(sizeof(ImageJpeg) == 8);

// The monitoring archive's preview page, and the review pages of an
// examination file.
constexpr uint16_t IMAGE_TYPE_PREVIEW = 0;
constexpr uint16_t IMAGE_TYPE_REVIEW = 1;

// Writes one JPEG picture at the stream's position; 0 or -1.
using PictureWriter = std::function<int(FILE*)>;

// Appends one page section: header and sizes are written as placeholders,
// the picture is written, then both sizes are patched and the stream is left
// at the end of the file. 0, or -1 when a write or the picture fails.
int writeImgJpegPrev(FILE* file, int numImage, int typeImage, const PictureWriter& picture);
