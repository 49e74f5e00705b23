/*
 * Pins down the page, sweep and event-arrow arithmetic with literal numbers, on a ring of 12000
 * columns and panes 800 or 334 pixels wide. The page arithmetic is tried first with its sizes
 * passed in, then through the layout and speedDopp globals, and both ways must agree. The arrow
 * cases each feed a whole input record and compare the pixel only when an arrow is due.
 */
#include "monitor/display/page_math.h"

#include <gtest/gtest.h>

#include "monitor/display/spectre_draw.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/draw_state.h"

namespace {

TEST(PageMath, PageStartIsClampedToTheRing) {
  struct Case {
    int c, n, w, expected;
  } cases[] = {
      {-1, 1, 800, 11200},    // -1: the last page
      {0, 1, 800, 0},
      {11200, 1, 800, 11200},
      {11201, 1, 800, 11200},  // past the last page
      {5000, 3, 800, 5000},
      {9601, 3, 800, 9600},    // n = 3: a page covers 2400 columns
      {-1, 2, 334, 11332},
      {-7, 1, 800, 0},         // before the ring: the first page
      {100, 20, 800, 0},       // a page longer than the ring starts at 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(clampPageStart(c.c, c.n, c.w, 12000), c.expected) << c.c << " n " << c.n << " w " << c.w;
  // The end column is inclusive: 9600 + 3 * 800 - 1 = 11999.
  EXPECT_EQ(pageEndColumn(9600, 3, 800), 11999);
}

TEST(PageMath, GlobalsGiveTheSameArithmetic) {
  setWidgetDim(1);
  // Three columns a pixel on 800 pixels make a page of 2400 columns, so the last page starts at
  // 12000 - 2400 = 9600.
  speedDopp = 3;
  EXPECT_EQ(getNumColBeginPage(-1), 9600);
  EXPECT_EQ(getNumColBeginPage(12000), 9600);
  EXPECT_EQ(getNumColEndPage(0), 2399);
  setWidgetDim(3);
  speedDopp = 1;
  EXPECT_EQ(getNumColBeginPage(-1), 12000 - 334);
}

TEST(PageMath, SweepWrapsAfterTheRightEdge) {
  EXPECT_EQ(nextSweepPos(0, 800), 1);
  EXPECT_EQ(nextSweepPos(799, 800), 800);
  // Position 800 is still a place of its own, so a sweep has 801 places, 0 to 800.
  EXPECT_EQ(nextSweepPos(800, 800), 0);
}

TEST(PageMath, EventArrowPosition) {
  EventArrowInput base{};
  base.px = 500;  // window origin 100, centre column 400
  base.k = 400;
  base.w = 800;
  base.f = 2;
  base.nbColEnv = 100000;
  struct Case {
    const char* what;
    EventArrowInput in;
    bool drawn;
    int x;
  };
  // Works on a copy of base, so one case's settings do not leak into the next.
  auto with = [&](auto change) {
    EventArrowInput in = base;
    change(in);
    return in;
  };
  // In the case of the last event near the end, 300 columns follow column 99700, which is 100
  // short of the half window of 400; doubled by f = 2 this moves the arrow from 500 to 700.
  Case cases[] = {
      {"centred window", with([](EventArrowInput& i) { i.modeRecordEvent = 1, i.e = 5000, i.h = 40; }), true, 500},
      {"near the start", with([](EventArrowInput& i) { i.modeRecordEvent = 1, i.e = 150, i.h = 40; }), true, 250},
      {"near the end", with([](EventArrowInput& i) { i.modeRecordEvent = 1, i.e = 99800, i.h = 40; }), true, 500 + 400 - 180},
      {"older file, last event far from the end",
       with([](EventArrowInput& i) { i.last = true, i.eventColumn = 5000; }), true, 500},
      {"older file, last event near the end",
       with([](EventArrowInput& i) { i.last = true, i.eventColumn = 99700; }), true, 500 + 2 * 100},
      {"older file, next event within the window",
       with([](EventArrowInput& i) { i.eventColumn = 5000, i.nextColumn = 5300, i.nextEmbolus = true, i.nextH = 20; }),
       true, 500 + 2 * (400 - 300 - 20)},
      {"older file, next marker within the window",
       with([](EventArrowInput& i) { i.eventColumn = 5000, i.nextColumn = 5300; }), true, 500 + 2 * 100},
      {"older file, next event out of order", with([](EventArrowInput& i) { i.eventColumn = 5000, i.nextColumn = 4000; }),
       false, 0},
  };
  for (const Case& c : cases) {
    int x = -1;
    EXPECT_EQ(eventArrowX(c.in, x), c.drawn) << c.what;
    if (c.drawn) {
      EXPECT_EQ(x, c.x) << c.what;
    }
  }
}

}  // namespace
