// A screenshot read back for sampling: the RGB value of one pixel; and the
// contrast ratio of two colours, as legibility checks measure it.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/gui/contrast.h"

namespace guitest {

using ::contrastRatio;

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
