// The scroll container as a user meets it: a page taller than the container
// is shown from its top, reached by the wheel, by the bar's trough and by its
// thumb, and never scrolled past its ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gui/gui_driver.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/photon.h"

namespace {

constexpr int kView = 200, kPage = 1000, kWidth = 300;

class ScrollContainer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
  }
  void SetUp() override {
    const PhArea_t window{{0, 0}, {kWidth + 20, kView + 40}};
    window_ = PtCreateWidget(PtWindow, nullptr, 0, nullptr);
    PtSetResource(window_, Pt_ARG_AREA, &window, 0);
    PtSetWidgetName(window_, "ScrollWindow");
    scroll_ = PtCreateWidget(PtScrollContainer, window_, 0, nullptr);
    const PhArea_t box{{10, 20}, {kWidth, kView}};
    PtSetResource(scroll_, Pt_ARG_AREA, &box, 0);
    PtSetWidgetName(scroll_, "ScrollBox");
    page_ = PtCreateWidget(PtPane, scroll_, 0, nullptr);
    const PhArea_t page{{0, 0}, {kWidth - 14, kPage}};
    PtSetResource(page_, Pt_ARG_AREA, &page, 0);
    PtRealizeWidget(window_);
  }
  void TearDown() override {
    PtDestroyWidget(window_);
    PtFlush();
  }
  // The stored offset, and where the page's top stands in the window.
  int offset() const {
    PhPoint_t* p = nullptr;
    PtGetResource(scroll_, Pt_ARG_SCROLL_AREA_POS, &p, 0);
    return p ? p->y : -1;
  }
  int pageTop() const {
    short x = 0, y = 0;
    PtGetAbsPosition(page_, &x, &y);
    return y;
  }
  // A press and release at (x, y) of the container, as the display gives them.
  void clickAt(int x, int y) {
    PhEvent_t ev{};
    ev.type = Ph_EV_BUT_PRESS;
    ev.data.ptr.pos = PhPoint_t{short(10 + x), short(20 + y)};
    ev.data.ptr.buttons = Ph_BUTTON_SELECT;
    ev.data.ptr.click_count = 1;
    gui::deliverEvent(&ev);
    ev.type = Ph_EV_BUT_RELEASE;
    ev.data.ptr.pos = PhPoint_t{short(10 + x), short(20 + y)};
    gui::deliverEvent(&ev);
  }
  PtWidget_t* window_ = nullptr;
  PtWidget_t* scroll_ = nullptr;
  PtWidget_t* page_ = nullptr;
};

TEST_F(ScrollContainer, WheelScrollsWithinThePage) {
  EXPECT_EQ(pageTop(), 20);
  ASSERT_TRUE(td::wheel("ScrollBox", 2));
  EXPECT_EQ(offset(), 96);
  EXPECT_EQ(pageTop(), 20 - 96);
  // Past either end it stops there.
  ASSERT_TRUE(td::wheel("ScrollBox", 100));
  EXPECT_EQ(offset(), kPage - kView);
  ASSERT_TRUE(td::wheel("ScrollBox", -100));
  EXPECT_EQ(offset(), 0);
  // The wheel over the page reaches the container holding it.
  PtSetWidgetName(page_, "ScrollPage");
  ASSERT_TRUE(td::wheel("ScrollPage", 1));
  EXPECT_EQ(offset(), 48);
}

TEST_F(ScrollContainer, AnOffsetPastTheEndShowsTheLastPart) {
  const PhPoint_t far{0, 5000};
  PtSetResource(scroll_, Pt_ARG_SCROLL_AREA_POS, &far, 0);
  EXPECT_EQ(pageTop(), 20 - (kPage - kView));
  const PhPoint_t above{0, -300};
  PtSetResource(scroll_, Pt_ARG_SCROLL_AREA_POS, &above, 0);
  EXPECT_EQ(pageTop(), 20);
}

TEST_F(ScrollContainer, BarTroughPagesAndThumbDrags) {
  // The thumb is 40 pixels at the top: a press below it goes a view down.
  const int bar_x = kWidth - 7;
  clickAt(bar_x, kView - 10);
  EXPECT_EQ(offset(), kView);
  clickAt(bar_x, kView - 10);
  EXPECT_EQ(offset(), 2 * kView);
  clickAt(bar_x, 2);
  EXPECT_EQ(offset(), kView);
  // The thumb (top at 40 now) dragged 80 of its 160 pixels of travel: half way.
  PhEvent_t ev{};
  ev.type = Ph_EV_BUT_PRESS;
  ev.data.ptr.pos = PhPoint_t{short(10 + bar_x), short(20 + 50)};
  ev.data.ptr.buttons = Ph_BUTTON_SELECT;
  ev.data.ptr.click_count = 1;
  gui::deliverEvent(&ev);
  ev.type = Ph_EV_PTR_MOTION_BUTTON;
  ev.data.ptr.pos.y = short(20 + 50 + 80);
  gui::deliverEvent(&ev);
  EXPECT_EQ(offset(), kView + 80 * (kPage - kView) / (kView - 40));
  ev.type = Ph_EV_BUT_RELEASE;
  ev.data.ptr.pos.y = short(20 + 50 + 1000);
  gui::deliverEvent(&ev);
  EXPECT_EQ(offset(), kPage - kView);
  // A press on the page itself leaves the offset alone.
  clickAt(20, 50);
  EXPECT_EQ(offset(), kPage - kView);
}

TEST_F(ScrollContainer, NoBarWhenThePageFits) {
  const PhDim_t small{kWidth - 14, kView};
  PtSetResource(page_, Pt_ARG_DIM, &small, 0);
  clickAt(kWidth - 7, kView - 10);
  EXPECT_EQ(offset(), 0);
  ASSERT_TRUE(td::wheel("ScrollBox", 3));
  EXPECT_EQ(pageTop(), 20);
}

}  // namespace
