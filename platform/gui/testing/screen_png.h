// A screenshot read back for sampling: the RGB value of one pixel; and the
// contrast ratio of two colours, as legibility checks measure it.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace guitest {

// Contrast ratio (1 to 21) of two 0xRRGGBB colours, from their relative
// luminances; 4.5 is the least that normal text needs.
inline double contrastRatio(uint32_t a, uint32_t b) {
  auto luminance = [](uint32_t c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(((c >> 16) & 255) / 255.0) + 0.7152 * lin(((c >> 8) & 255) / 255.0) +
           0.0722 * lin((c & 255) / 255.0);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class Screen {
 public:
  explicit Screen(const std::string& png) : s_(cairo_image_surface_create_from_png(png.c_str())) {}
  ~Screen() { cairo_surface_destroy(s_); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(s_); }
  int height() const { return cairo_image_surface_get_height(s_); }
  uint32_t at(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }

 private:
  cairo_surface_t* s_;
};

}  // namespace guitest
