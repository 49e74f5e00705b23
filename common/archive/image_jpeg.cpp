/*
 * Appends a page picture as a tagged section whose length is unknown until the picture has been
 * written. Header and sizes go out as zeros, the callback writes the JPEG, and writeU32At and a
 * second section header then fill in the real sizes. The stream must be seekable and not in append
 * mode, where writes ignore fseek.
 */
#include "common/archive/image_jpeg.h"

#include <cstdio>

#include "common/archive/section_img.h"

namespace {

bool writeU32At(FILE* file, long pos, uint32_t value) {
  return fseek(file, pos, SEEK_SET) == 0 && fwrite(&value, 4, 1, file) == 1;
}

}  // namespace

int writeImgJpegPrev(FILE* file, int numImage, int typeImage, const PictureWriter& picture) {
  long section_pos = ftell(file);
  if (section_pos < 0 || writeSectionImg(file, SECTION_IMAGE_JPEG, 0) != 0) return -1;
  uint16_t num = static_cast<uint16_t>(numImage);
  uint16_t type = static_cast<uint16_t>(typeImage);
  if (fwrite(&num, 2, 1, file) != 1) {
    perror("Error writing numImage ");
    return -1;
  }
  if (fwrite(&type, 2, 1, file) != 1) {
    perror("Error writing typeImage ");
    return -1;
  }
  long size_pos = ftell(file);
  uint32_t placeholder = 0;
  if (size_pos < 0 || fwrite(&placeholder, 4, 1, file) != 1) {
    perror("Error writing sizeImage ");
    return -1;
  }
  if (!picture || picture(file) != 0) {
    perror("Error Create  JPEG ");
    return -1;
  }
  long end_pos = ftell(file);
  // The 4 is the size field itself, which lies between size_pos and the picture's first byte.
  long jpeg_bytes = end_pos - size_pos - 4;
  // The section size holds the picture plus its 8-byte header in 32 bits.
  if (end_pos < 0 || jpeg_bytes < 0 || jpeg_bytes > long(UINT32_MAX - sizeof(ImageJpeg))) {
    fprintf(stderr, "page picture too large: %ld bytes\n", jpeg_bytes);
    return -1;
  }
  uint32_t sizeImage = static_cast<uint32_t>(jpeg_bytes);
  printf("size Image %d\n", static_cast<int>(sizeImage));
  if (!writeU32At(file, size_pos, sizeImage)) {
    perror("Error writing sizeImage ");
    return -1;
  }
  // Overwrites the 12 header bytes in place; the size is now the picture plus 8.
  if (fseek(file, section_pos, SEEK_SET) != 0 ||
      writeSectionImg(file, SECTION_IMAGE_JPEG, sizeImage + sizeof(ImageJpeg)) != 0)
    return -1;
  // The patches leave the stream inside the section; a following record would overwrite the
  // picture.
  return fseek(file, 0, SEEK_END) == 0 ? 0 : -1;
}
