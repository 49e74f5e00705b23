// Bands of one colour over a window's whole width, shown at once: marks a
// capture of the window must hold at its rows. WindowBands marks the first
// three rows and the three ending at a capture's last row, and checks a
// video frame file against them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/export/testing/frame_file.h"
#include "platform/gui/photon.h"

namespace frametest {

inline PtWidget_t* windowBand(PtWidget_t* window, short y, unsigned short h, PgColor_t color) {
  PtWidget_t* w = PtCreateWidget(PtLabel, window, 0, nullptr);
  const PhArea_t a{{0, y}, {1024, h}};
  PtSetResource(w, Pt_ARG_AREA, &a, 0);
  PtSetResource(w, Pt_ARG_FILL_COLOR, color, 0);
  PtSetResource(w, Pt_ARG_TEXT_STRING, "", 0);
  PtRealizeWidget(w);
  return w;
}

class WindowBands {
 public:
  static constexpr PgColor_t kTop = 0xFF0000, kFoot = 0x0000FF;
  WindowBands(PtWidget_t* window, short lastRow)
      : top_(windowBand(window, 0, 3, kTop)), foot_(windowBand(window, short(lastRow - 2), 3, kFoot)), last_(lastRow) {}
  ~WindowBands() {
    PtDestroyWidget(foot_);
    PtDestroyWidget(top_);
  }
  WindowBands(const WindowBands&) = delete;
  WindowBands& operator=(const WindowBands&) = delete;

  // The frame is the window's rows 0 to the last row, its whole width.
  void expectFrame(const std::string& path) const {
    const FrameFile frame(path);
    ASSERT_TRUE(frame.ok()) << path;
    EXPECT_EQ(frame.width(), 1022);
    EXPECT_EQ(frame.height(), last_ + 1);
    struct Row {
      int y;
      PgColor_t color;
    } rows[] = {{0, kTop}, {2, kTop}, {last_ - 2, kFoot}, {last_, kFoot}};
    for (const Row& r : rows)
      for (int x : {0, 500, 1021}) EXPECT_EQ(frame.at(x, r.y), r.color) << "row " << r.y << " x " << x;
  }

 private:
  PtWidget_t* top_;
  PtWidget_t* foot_;
  int last_;
};

}  // namespace frametest
