#include "common/archive/section_img.h"

#include <sys/stat.h>

#include <cstring>

namespace {

const char kTag[4] = {'T', 'A', 'G', '\0'};

bool writeU32(FILE* file, uint32_t value) { return fwrite(&value, 4, 1, file) == 1; }

// Bytes from the current position to the end of the file, or -1 when unknown.
long remainingBytes(FILE* file) {
  struct stat st;
  long pos = ftell(file);
  if (pos < 0 || fstat(fileno(file), &st) != 0) return -1;
  return st.st_size > pos ? static_cast<long>(st.st_size - pos) : 0;
}

}  // namespace

int writeSectionImg(FILE* file, uint32_t type, uint32_t size) {
  if (fwrite(kTag, sizeof kTag, 1, file) != 1) {
    perror("Error writing tag ");
    return -1;
  }
  if (!writeU32(file, type) || !writeU32(file, size)) {
    perror("Error writing type ");
    return -1;
  }
  return 0;
}

int readSectionImg(FILE* file, uint32_t* type, uint32_t* size) {
  char tag[4];
  if (fread(tag, sizeof tag, 1, file) != 1 || memcmp(tag, kTag, sizeof tag) != 0) return -1;
  if (fread(type, 4, 1, file) != 1) {
    perror("Error read section");
    return -1;
  }
  if (fread(size, 4, 1, file) != 1) {
    perror("Error read size");
    return -1;
  }
  return 0;
}

int skipImageJpeg(FILE* file) {
  for (;;) {
    long start = ftell(file);
    if (start < 0) return 0;
    uint32_t type = 0, size = 0;
    if (readSectionImg(file, &type, &size) != 0) {
      // Not a section (or not a whole header): leave it to the next reader.
      clearerr(file);
      fseek(file, start, SEEK_SET);
      return 0;
    }
    long left = remainingBytes(file);
    if (left < 0 || static_cast<unsigned long>(left) < size) {
      // A body cut short is no section: do not step past the end.
      fseek(file, start, SEEK_SET);
      return 0;
    }
    if (type != SECTION_IMAGE_JPEG) printf("section inconnue %x \n", type);
    if (fseek(file, static_cast<long>(size), SEEK_CUR) != 0) {
      fseek(file, start, SEEK_SET);
      return 0;
    }
  }
}
