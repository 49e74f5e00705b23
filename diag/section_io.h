// Section headers of the record files ("TAG" and a zero byte, 32-bit type,
// 32-bit body size), for the diagnostic files.
// TODO(diagspine): include the archive library's section header instead once
// it is on main (same names and signatures), and drop this file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

enum : uint32_t {
  SECTION_VESSEL_SPECTRUM = 0x700,
  SECTION_VESSEL_MODE_M = 0x800,
  SECTION_VESSEL_SOUND = 0x900,
};

inline int writeSectionImg(FILE* stream, uint32_t type, uint32_t size) {
  const char tag[4] = {'T', 'A', 'G', '\0'};
  const uint32_t words[2] = {type, size};
  if (std::fwrite(tag, 4, 1, stream) != 1) return -1;
  if (std::fwrite(words, 8, 1, stream) != 1) return -1;
  return 0;
}

inline int readSectionImg(FILE* stream, uint32_t* type, uint32_t* size) {
  char tag[4];
  uint32_t words[2];
  if (std::fread(tag, 4, 1, stream) != 1 || std::memcmp(tag, "TAG", 4) != 0) return -1;
  if (std::fread(words, 8, 1, stream) != 1) return -1;
  *type = words[0];
  *size = words[1];
  return 0;
}
