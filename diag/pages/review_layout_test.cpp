/*
 * Checks the review's layout arithmetic on plain slot numbers, without opening a window: page
 * counts, the highest filled slot, and pane origins both stacked and after a page change.
 */
#include "diag/pages/review_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(ReviewLayout, PageCountByHighestSlotAndRecapMode) {
  struct Case {
    int highest, mode, pages;
  } cases[] = {
      {0, 0, 1},  {9, 0, 1},  {10, 0, 2},  {99, 0, 10},
      {0, 1, 2},  {9, 1, 2},  {10, 1, 3},  {99, 1, 11},
      {0, 2, 1},  {9, 2, 1},  {10, 2, 1},  {99, 2, 1},
  };
  // Slot 10 is the first slot of page 2, so a highest slot of 10 gives 2 pages, and mode 1 makes
  // that 3. An empty list counts as highest slot 0 and still gets one page.
  for (const Case& c : cases)
    EXPECT_EQ(pageCountFor(c.highest, c.mode), c.pages) << c.highest << " mode " << c.mode;
}

TEST(ReviewLayout, HighestSlotOfTheList) {
  Vessel v;
  Vessel* list[NB_SLOTS_PREVIEW] = {};
  EXPECT_EQ(highestFilledSlot(list), 0);
  list[3] = &v;
  list[57] = &v;
  EXPECT_EQ(highestFilledSlot(list), 57);
  list[99] = &v;
  EXPECT_EQ(highestFilledSlot(list), 99);
}

TEST(ReviewLayout, OriginsTwoColumnsFiveRowsPagesStacked) {
  struct Case {
    int slot, x, y;
  } cases[] = {{0, 5, 200},   {1, 463, 200},  {2, 5, 427},        {9, 463, 1108},
               {10, 5, 1540}, {19, 463, 2448}, {99, 463, 1108 + 9 * 1340}};
  // Slot 19 is place 9 of page 2: right column, fifth row, so y is 200 + 4 * 227 + 1340 = 2448.
  for (const Case& c : cases) {
    const PhPoint_t p = panePreviewOrigin(c.slot);
    EXPECT_EQ(p.x, c.x) << c.slot;
    EXPECT_EQ(p.y, c.y) << c.slot;
  }
}

TEST(ReviewLayout, PageChangeMovesEveryPaneBy1340) {
  for (int slot : {0, 9, 10, 55, 99}) {
    SCOPED_TRACE(slot);
    for (int page = 1; page < 10; ++page) {
      const PhPoint_t a = panePreviewOriginOnPage(slot, page), b = panePreviewOriginOnPage(slot, page + 1);
      EXPECT_EQ(a.x, b.x);
      EXPECT_EQ(a.y - b.y, kPreviewPagePitch);
    }
    // The slot's own page puts it on the first page's place.
    const PhPoint_t own = panePreviewOriginOnPage(slot, pageOfSlot(slot));
    EXPECT_EQ(own.y, panePreviewOrigin(slot % 10).y);
  }
}

}  // namespace
