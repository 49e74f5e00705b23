// Test helper: regions of a program's screenshot, by the areas the test
// driver reports.
#pragma once
#include <cstdio>
#include <string>

#include "platform/gui/testing/screen_png.h"

namespace screen_regions {

// Share of the pixels of a region (x, y, w, h) that `keep` accepts.
template <typename Keep>
double share(const guitest::Screen& s, int x, int y, int w, int h, Keep keep) {
  int n = 0, all = 0;
  for (int j = y; j < y + h && j < s.height(); ++j)
    for (int i = x; i < x + w && i < s.width(); ++i, ++all)
      if (keep(s.at(i, j))) ++n;
  return all ? double(n) / all : 0.0;
}

// The reply "ok x,y,w,h" of `get <widget> area`.
inline bool parseArea(const std::string& reply, int a[4]) {
  return std::sscanf(reply.c_str(), "ok %d,%d,%d,%d", &a[0], &a[1], &a[2], &a[3]) == 4;
}

}  // namespace screen_regions
