// Test helper: the page images of an examination file (its 0x400 sections
// after the patient card), each with its number, type and JPEG bytes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/archive/section_img.h"

namespace diagtest {

// The 0x400 sections of an examination file: page number and JPEG bytes.
struct PageImage {
  int number;
  int type;
  std::string jpeg;
};
inline std::vector<PageImage> pageImages(const std::string& path) {
  std::vector<PageImage> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  std::fseek(f, 4 + 552, SEEK_SET);  // version word and patient card
  char tag[4];
  uint32_t type = 0, size = 0;
  while (std::fread(tag, 1, 4, f) == 4 && std::fread(&type, 4, 1, f) == 1 && std::fread(&size, 4, 1, f) == 1) {
    if (type != SECTION_IMAGE_JPEG) break;
    uint16_t head[2];
    uint32_t bytes = 0;
    if (std::fread(head, 2, 2, f) != 2 || std::fread(&bytes, 4, 1, f) != 1) break;
    std::string jpeg(bytes, '\0');
    if (std::fread(jpeg.data(), 1, bytes, f) != bytes) break;
    out.push_back({head[0], head[1], jpeg});
  }
  std::fclose(f);
  return out;
}

}  // namespace diagtest
