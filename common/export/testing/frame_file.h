// A video frame file ("/tmp/file%04d", binary PPM) read back for sampling:
// its size and the RGB value of one pixel.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace frametest {

class FrameFile {
 public:
  explicit FrameFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    char magic[3] = {};
    int maxval = 0;
    if (std::fscanf(f, "%2s %d %d %d", magic, &w_, &h_, &maxval) == 4 && std::strcmp(magic, "P6") == 0 &&
        w_ > 0 && h_ > 0 && std::fgetc(f) != EOF) {
      rgb_.resize(size_t(w_) * size_t(h_) * 3);
      if (std::fread(rgb_.data(), 1, rgb_.size(), f) != rgb_.size()) rgb_.clear();
    }
    std::fclose(f);
    if (rgb_.empty()) w_ = h_ = 0;
  }
  bool ok() const { return !rgb_.empty(); }
  int width() const { return w_; }
  int height() const { return h_; }
  uint32_t at(int x, int y) const {
    const unsigned char* p = &rgb_[(size_t(y) * size_t(w_) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<unsigned char> rgb_;
};

}  // namespace frametest
