// The window's picture as the page, the preview and the snapshot archive take
// it: its first row is the window's first row (no title bar on this
// platform), its last the row 708, each pixel as the screen shows it.
#include "common/display/window_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/archive/snapshot_block.h"
#include "platform/gui/photon.h"

namespace {

PtWidget_t* band(PtWidget_t* window, short y, unsigned short h, PgColor_t color) {
  PtWidget_t* w = PtCreateWidget(PtLabel, window, 0, nullptr);
  const PhArea_t a{{0, y}, {1024, h}};
  PtSetResource(w, Pt_ARG_AREA, &a, 0);
  PtSetResource(w, Pt_ARG_FILL_COLOR, color, 0);
  PtSetResource(w, Pt_ARG_TEXT_STRING, "", 0);
  return w;
}

PgColor_t pixelAt(const PhImage_t* image, int x, int y) {
  PgColor_t c = 0;
  PiGetPixelRGB(image, static_cast<unsigned short>(x), static_cast<unsigned short>(y), &c);
  return c & 0xFFFFFF;
}

TEST(WindowCapture, StartsAtTheWindowsTopRowAndEndsAtRow708) {
  setenv("TCD_HEADLESS", "1", 1);
  PtInit(nullptr);
  PtWidget_t* window = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  const PhArea_t area{{0, 0}, {1024, 750}};
  PtSetResource(window, Pt_ARG_AREA, &area, 0);
  PtSetResource(window, Pt_ARG_FILL_COLOR, 0xC0C0C0, 0);
  band(window, 0, 3, 0xFF0000);      // the first row's titles
  band(window, 706, 3, 0x0000FF);    // the last rows of the working area
  band(window, 709, 41, 0x00FF00);   // below it
  PtRealizeWidget(window);
  PtFlush();

  uint32_t size = 0;
  PhImage_t* picture = captureWindowWorkArea(&size);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->size.w, 1022);
  EXPECT_EQ(picture->size.h, 709);
  EXPECT_GE(size, 1022u * 709u * 4u);
  struct Row {
    int y;
    PgColor_t color;
  } rows[] = {{0, 0xFF0000}, {2, 0xFF0000}, {3, 0xC0C0C0}, {705, 0xC0C0C0}, {706, 0x0000FF}, {708, 0x0000FF}};
  for (const Row& r : rows)
    for (int x : {0, 500, 1021}) EXPECT_EQ(pixelAt(picture, x, r.y), r.color) << "row " << r.y << " x " << x;
  freeSnapshotImage(picture);
  PtDestroyWidget(window);
  PtFlush();
}

}  // namespace
