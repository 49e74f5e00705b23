// Section headers of the record files ("TAG" and a zero byte, 32-bit type,
// 32-bit body size), for the diagnostic files.
// TODO(diagspine): call the archive library's writeSectionImg/readSectionImg
// once it is on main, and drop these two.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

inline int diagWriteSection(FILE* stream, int type, int size) {
  const char tag[4] = {'T', 'A', 'G', '\0'};
  const int32_t words[2] = {type, size};
  if (std::fwrite(tag, 4, 1, stream) != 1) return -1;
  if (std::fwrite(words, 8, 1, stream) != 1) return -1;
  return 0;
}

inline int diagReadSection(FILE* stream, int* type, int* size) {
  char tag[4];
  int32_t words[2];
  if (std::fread(tag, 4, 1, stream) != 1 || std::memcmp(tag, "TAG", 4) != 0) return -1;
  if (std::fread(words, 8, 1, stream) != 1) return -1;
  *type = words[0];
  *size = words[1];
  return 0;
}
