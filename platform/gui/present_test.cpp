// What the display is given: a live sweep shows the columns it paints, once a
// frame, and the window on a real display shows the screen buffer.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/display.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/photon.h"
#include "platform/gui/testing/xvfb_child.h"

// Last: the X headers' macros (None, Status, ...) would break the others.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Each pane's draw function: the pane's background the first time, then one
// column of the sweep at g_column.
int g_column = 0;
std::vector<PtWidget_t*> g_started;
void sweepDraw(PtWidget_t* w, PhTile_t* damage) {
  PhRect_t c;
  PtCalcCanvas(w, &c);
  if (std::find(g_started.begin(), g_started.end(), w) == g_started.end()) {
    g_started.push_back(w);
    PtSuperClassDraw(PtBasic, w, damage);
    return;
  }
  PgSetStrokeColor(Pg_RED);
  PgDrawILine(c.ul.x + g_column, c.ul.y, c.ul.x + g_column, c.lr.y);
  PgFlush();  // as the programs' column drawing does
}

uint32_t screenPixel(int x, int y) {
  cairo_surface_t* s = gui::screenSurface();
  cairo_surface_flush(s);
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                           size_t(y) * size_t(cairo_image_surface_get_stride(s)))[x] &
         0xFFFFFF;
}

// A window of two sweeping panes far apart, as the monitoring window's gates.
struct TwoPanes {
  PtWidget_t* win = nullptr;
  PtWidget_t* pane[2] = {};
  static constexpr PhPoint_t kAt[2] = {{20, 20}, {600, 500}};
  TwoPanes() {
    g_started.clear();
    win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PhArea_t area{{0, 0}, {1024, 768}};
    PtSetResource(win, Pt_ARG_AREA, &area, 0);
    PtSetResource(win, Pt_ARG_FILL_COLOR, Pg_WHITE, 0);
    for (int k = 0; k < 2; ++k) {
      PhArea_t a{kAt[k], {400, 200}};
      PtArg_t args[2];
      PtSetArg(&args[0], Pt_ARG_AREA, &a, 0);
      PtSetArg(&args[1], Pt_ARG_FILL_COLOR, Pg_BLUE, 0);
      pane[k] = PtCreateWidget(PtRaw, win, 2, args);
      PtSetResource(pane[k], Pt_ARG_RAW_DRAW_F, &sweepDraw, 0);
    }
    PtRealizeWidget(win);
  }
  ~TwoPanes() {
    PtDestroyWidget(win);
    PtFlush();
  }
  // One column of both sweeps, through one pass of the loop as each pulse of
  // the board gives.
  void column(int c) {
    g_column = c;
    for (PtWidget_t* p : pane) PtDamageWidget(p);
    PtBkgdHandlerProcess();
  }
};

// The headless screen with a display that records what it is given.
class Present : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    auto owned = std::make_unique<gui::RecorderDisplay>();
    rec = owned.get();
    gui::setDisplay(std::move(owned));
  }
  void TearDown() override {
    td::useVirtualClock(false);
    gui::setDisplay(gui::makeHeadlessDisplay());
  }
  gui::RecorderDisplay* rec = nullptr;
};

TEST_F(Present, ALiveSweepShowsOnlyItsColumnsOnceAFrame) {
  td::useVirtualClock(true);
  {
    TwoPanes panes;
    PtFlush();  // the program asks for the screen: shown at once, whole
    ASSERT_EQ(rec->frames.size(), 1u);
    rec->frames.clear();

    for (int c = 0; c < 3; ++c) panes.column(c);
    EXPECT_TRUE(rec->frames.empty()) << "shown before the display's next frame";
    // The screen buffer has them already: screenshots and screen reads see them.
    for (int k = 0; k < 2; ++k)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(screenPixel(TwoPanes::kAt[k].x + c, TwoPanes::kAt[k].y + 100), 0xFF0000u);
    EXPECT_EQ(screenPixel(TwoPanes::kAt[0].x + 3, TwoPanes::kAt[0].y + 100), 0x0000FFu);

    td::advance(20);
    ASSERT_EQ(rec->frames.size(), 1u) << "one frame for the three columns";
    const std::vector<PhRect_t>& shown = rec->frames[0];
    ASSERT_EQ(shown.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const PhRect_t& r = shown[size_t(k)];
      SCOPED_TRACE(k);
      // The three columns with the stroke's margin, inside the pane.
      EXPECT_LE(r.ul.x, TwoPanes::kAt[k].x);
      EXPECT_GE(r.lr.x, TwoPanes::kAt[k].x + 2);
      EXPECT_LE(r.lr.x - r.ul.x + 1, 12);
      EXPECT_GE(r.ul.y, TwoPanes::kAt[k].y);
      EXPECT_LE(r.lr.y, TwoPanes::kAt[k].y + 199);
    }

    td::advance(20);
    EXPECT_EQ(rec->frames.size(), 1u) << "shown again with nothing changed";
    panes.column(3);
    td::advance(20);
    EXPECT_EQ(rec->frames.size(), 2u);
  }
}

// A resource change of a pane (here its fill) shows the whole pane again.
TEST_F(Present, AChangedPaneIsShownWhole) {
  {
    TwoPanes panes;
    PtFlush();
    panes.column(0);
    PtSetResource(panes.pane[1], Pt_ARG_FILL_COLOR, Pg_GREEN, 0);
    g_started.pop_back();  // its draw function paints the new background
    PtFlush();
    ASSERT_FALSE(rec->frames.empty());
    PhRect_t all{{0, 0}, {-1, -1}};
    for (const PhRect_t& r : rec->frames.back()) all = gui::unite(all, r);
    EXPECT_LE(all.ul.x, TwoPanes::kAt[1].x);
    EXPECT_GE(all.lr.x, TwoPanes::kAt[1].x + 399);
    EXPECT_EQ(screenPixel(TwoPanes::kAt[1].x + 300, TwoPanes::kAt[1].y + 150), 0x00FF00u);
  }
}

// A value set again as it stands changes nothing on screen: nothing is drawn
// or shown again (a live column relabels index panes with the same titles and
// colours); a new value is shown.
TEST_F(Present, AValueSetAgainAsItStandsIsNotShownAgain) {
  struct Case {
    const char* name;
    void (*set)(PtWidget_t* pane, PtWidget_t* label, int v);
  };
  const Case cases[] = {
      {"label text", [](PtWidget_t*, PtWidget_t* l, int v) { PtSetResource(l, Pt_ARG_TEXT_STRING, v ? "1.25" : "0.98", 0); }},
      {"label colour", [](PtWidget_t*, PtWidget_t* l, int v) { PtSetResource(l, Pt_ARG_COLOR, v ? Pg_RED : Pg_BLACK, 0); }},
      {"label fill", [](PtWidget_t*, PtWidget_t* l, int v) { PtSetResource(l, Pt_ARG_FILL_COLOR, v ? Pg_YELLOW : Pg_WHITE, 0); }},
      {"pane title", [](PtWidget_t* p, PtWidget_t*, int v) { PtSetResource(p, Pt_ARG_TITLE, v ? "PI (cm/s)" : "RI", 0); }},
      {"pane fill", [](PtWidget_t* p, PtWidget_t*, int v) { PtSetResource(p, Pt_ARG_FILL_COLOR, v ? Pg_GREEN : Pg_GREY, 0); }},
      {"label ghosted", [](PtWidget_t*, PtWidget_t* l, int v) { PtSetResource(l, Pt_ARG_FLAGS, v ? Pt_GHOST : 0, Pt_GHOST); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PhArea_t area{{0, 0}, {400, 300}};
    PtSetResource(win, Pt_ARG_AREA, &area, 0);
    PtWidget_t* pane = PtCreateWidget(PtPane, win, 0, nullptr);
    PhArea_t pa{{20, 20}, {108, 42}};
    PtSetResource(pane, Pt_ARG_AREA, &pa, 0);
    PtSetResource(pane, Pt_ARG_FILL_COLOR, Pg_GREY, 0);
    PtWidget_t* label = PtCreateWidget(PtLabel, pane, 0, nullptr);
    PhArea_t la{{4, 20}, {48, 18}};
    PtSetResource(label, Pt_ARG_AREA, &la, 0);
    PtRealizeWidget(win);
    c.set(pane, label, 1);
    PtFlush();
    rec->frames.clear();

    c.set(pane, label, 1);
    PtFlush();
    EXPECT_TRUE(rec->frames.empty()) << "shown again unchanged";
    c.set(pane, label, 0);
    PtFlush();
    EXPECT_EQ(rec->frames.size(), 1u) << "a new value is shown";
    PtDestroyWidget(win);
    PtFlush();
  }
}

// A text set again into a field whose cursor was moved puts the cursor back
// at its end: the field is drawn again.
TEST_F(Present, ATextSetAgainIntoAFieldWithItsCursorMovedIsShownAgain) {
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PhArea_t area{{0, 0}, {400, 300}};
  PtSetResource(win, Pt_ARG_AREA, &area, 0);
  PtWidget_t* text = PtCreateWidget(PtText, win, 0, nullptr);
  PhArea_t ta{{20, 20}, {120, 24}};
  PtSetResource(text, Pt_ARG_AREA, &ta, 0);
  PtSetResource(text, Pt_ARG_TEXT_STRING, "Basilar", 0);
  PtRealizeWidget(win);
  PtSetResource(text, Pt_ARG_CURSOR_POSITION, 2, 0);
  PtFlush();
  rec->frames.clear();
  PtSetResource(text, Pt_ARG_TEXT_STRING, "Basilar", 0);
  long* cursor = nullptr;
  PtGetResource(text, Pt_ARG_CURSOR_POSITION, &cursor, 0);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(*cursor, 7);
  PtFlush();
  EXPECT_EQ(rec->frames.size(), 1u);
  PtDestroyWidget(win);
  PtFlush();
}

// A raw widget paints over a pane made before it. Where its draw function has
// painted, the pane under it is hidden; where it has not, a change of the pane
// shows through, as long as any of its pixels is left unpainted.
TEST_F(Present, APaneShowsItsChangeWhereTheRawWidgetOverItHasNotPainted) {
  static bool g_whole = false;
  struct Case {
    const char* name;
    bool whole;
  };
  for (const Case& c : {Case{"painted whole", true}, Case{"left half painted", false}}) {
    SCOPED_TRACE(c.name);
    g_whole = c.whole;
    PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PhArea_t area{{0, 0}, {600, 400}};
    PtSetResource(win, Pt_ARG_AREA, &area, 0);
    PtWidget_t* pane = PtCreateWidget(PtPane, win, 0, nullptr);
    PhArea_t pa{{100, 100}, {400, 200}};
    PtSetResource(pane, Pt_ARG_AREA, &pa, 0);
    PtSetResource(pane, Pt_ARG_FILL_COLOR, Pg_BLUE, 0);
    PtWidget_t* raw = PtCreateWidget(PtRaw, win, 0, nullptr);
    PhArea_t ra{{120, 120}, {200, 100}};
    PtSetResource(raw, Pt_ARG_AREA, &ra, 0);
    PtSetResource(raw, Pt_ARG_RAW_DRAW_F, reinterpret_cast<void*>(+[](PtWidget_t* w, PhTile_t*) {
                    PhRect_t cv;
                    PtCalcCanvas(w, &cv);
                    const int right = g_whole ? cv.lr.x : cv.ul.x + (cv.lr.x - cv.ul.x) / 2;
                    PgSetFillColor(Pg_RED);
                    PgDrawIRect(cv.ul.x, cv.ul.y, right, cv.lr.y, Pg_DRAW_FILL);
                  }),
                  0);
    PtRealizeWidget(win);
    PtFlush();
    PtSetResource(pane, Pt_ARG_FILL_COLOR, Pg_GREEN, 0);
    PtFlush();
    EXPECT_EQ(screenPixel(130, 170), 0xFF0000u) << "painted by the raw widget";
    EXPECT_EQ(screenPixel(310, 170), c.whole ? 0xFF0000u : 0x00FF00u);
    EXPECT_EQ(screenPixel(400, 250), 0x00FF00u) << "the pane beside the raw widget";
    PtDestroyWidget(win);
    PtFlush();
  }
}

// Whatever way a window leaves the place it covered, the window under it is
// shown there again, and a moved window is shown at once where it went.
TEST_F(Present, WhatAWindowUncoversIsShownAgain) {
  struct Case {
    const char* name;
    void (*leave)(PtWidget_t* over, PtWidget_t* under);
  };
  const Case cases[] = {
      {"moved aside", [](PtWidget_t* o, PtWidget_t*) {
         const PhPoint_t to{600, 400};
         PtSetResource(o, Pt_ARG_POS, &to, 0);
       }},
      // The way the review leaves the Doppler window: off the screen, then gone.
      {"moved off the screen, then destroyed", [](PtWidget_t* o, PtWidget_t*) {
         const PhPoint_t away{-5000, -3000};
         PtSetResource(o, Pt_ARG_POS, &away, 0);
         PtBkgdHandlerProcess();
         PtUnrealizeWidget(o);
         PtDestroyWidget(o);
       }},
      {"moved off the screen, then unrealized", [](PtWidget_t* o, PtWidget_t*) {
         const PhPoint_t away{-5000, -3000};
         PtSetResource(o, Pt_ARG_POS, &away, 0);
         PtUnrealizeWidget(o);
       }},
      {"made smaller", [](PtWidget_t* o, PtWidget_t*) {
         const PhDim_t small{40, 40};
         PtSetResource(o, Pt_ARG_DIM, &small, 0);
       }},
      {"unrealized", [](PtWidget_t* o, PtWidget_t*) { PtUnrealizeWidget(o); }},
      {"destroyed", [](PtWidget_t* o, PtWidget_t*) { PtDestroyWidget(o); }},
      {"taken into the window under it, hidden", [](PtWidget_t* o, PtWidget_t* u) {
         PtReparentWidget(o, u);
         PtUnrealizeWidget(o);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtWidget_t* under = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    const PhArea_t ua{{0, 0}, {1024, 768}};
    PtSetResource(under, Pt_ARG_AREA, &ua, 0);
    PtSetResource(under, Pt_ARG_FILL_COLOR, Pg_WHITE, 0);
    PtRealizeWidget(under);
    PtWidget_t* over = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    const PhArea_t oa{{100, 100}, {400, 300}};
    PtSetResource(over, Pt_ARG_AREA, &oa, 0);
    PtSetResource(over, Pt_ARG_FILL_COLOR, Pg_BLUE, 0);
    PtSetWidgetName(over, "Over");
    PtRealizeWidget(over);
    PtFlush();
    ASSERT_EQ(screenPixel(300, 250), 0x0000FFu);
    rec->frames.clear();

    c.leave(over, under);
    PtFlush();
    for (const PhPoint_t at : {PhPoint_t{150, 150}, PhPoint_t{300, 250}, PhPoint_t{499, 399}})
      EXPECT_EQ(screenPixel(at.x, at.y), 0xFFFFFFu) << at.x << "," << at.y;
    EXPECT_FALSE(rec->frames.empty()) << "not shown on the display";
    if (std::string(c.name) == "moved aside") EXPECT_EQ(screenPixel(650, 450), 0x0000FFu);
    PtDestroyWidget(under);
    PtDestroyWidget(PtFindWidgetByName("Over"));  // when left
    PtFlush();
  }
}

// In the SDL window on an Xvfb display of its own: after sweeps shown a
// few columns at a time, the X window holds exactly the screen buffer.
TEST(PresentSdl, WindowHoldsTheScreenBufferUnderXvfb) {
  if (!guitest::onOwnDisplay()) return guitest::runCurrentTestUnderXvfb();
  PtInit(nullptr);
  ASSERT_STREQ(gui::display().name(), "sdl");
  TwoPanes panes;
  PtFlush();
  for (int c = 0; c < 40; ++c) panes.column(c);
  // The last columns wait for their frame: the loop shows them when it is due.
  for (int i = 0; i < 200 && gui::presentDueNs() != 0; ++i) {
    SDL_Delay(5);
    PtBkgdHandlerProcess();
  }
  ASSERT_EQ(gui::presentDueNs(), 0);

  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  XImage* shown = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, gui::kScreenW, gui::kScreenH,
                            AllPlanes, ZPixmap);
  ASSERT_NE(shown, nullptr);
  int wrong = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < gui::kScreenH; ++y)
    for (int x = 0; x < gui::kScreenW; ++x)
      if ((XGetPixel(shown, x, y) & 0xFFFFFF) != screenPixel(x, y) && wrong++ == 0) {
        firstX = x;
        firstY = y;
      }
  XDestroyImage(shown);
  EXPECT_EQ(wrong, 0) << "first at " << firstX << "," << firstY;
  EXPECT_EQ(screenPixel(TwoPanes::kAt[1].x + 39, TwoPanes::kAt[1].y + 10), 0xFF0000u);
}


}  // namespace
