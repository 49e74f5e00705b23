/*
 * Checks an image held in memory, then writes a text header and its pixel lines through one reused
 * row buffer, carrying the first failure to the end.
 */
#include "common/export/ppm_frame.h"

#include <cstdio>
#include <vector>

#include "platform/devroot.h"

int generatePPMFile(const char* path, const PhImage_t* image, int maxval) {
  if (!image || !image->image || image->size.w == 0 || image->size.h == 0) {
    std::puts("ImgMPEG->size.w == 0!!!!!!");
    return -1;
  }
  const int w = image->size.w, h = image->size.h;
  // Two bytes a pixel are refused here: 6 bytes a line over a width of 3 give 2.
  const int bytes = image->bpl / w;
  if (bytes != 3 && bytes != 4) return -1;
  const std::string file = platform::devicePath(path);
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    std::puts("open filename encoding");
    return -1;
  }
  bool ok = std::fprintf(f, "P6\n%d %d\n%d\n", w, h, maxval) > 0;
  std::vector<unsigned char> row(size_t(w) * 3);
  for (int y = 0; ok && y < h; ++y) {
    const auto* in = reinterpret_cast<const unsigned char*>(image->image) + size_t(y) * size_t(w) * size_t(bytes);
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = in + size_t(x) * size_t(bytes);
      row[size_t(x) * 3] = p[2];
      row[size_t(x) * 3 + 1] = p[1];
      row[size_t(x) * 3 + 2] = p[0];
    }
    ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
  }
  // Closes even after a failed write; the last buffered bytes may fail only here.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::remove(file.c_str());
  return ok ? 0 : -1;
}
