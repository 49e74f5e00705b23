// The printed pages' geometry and page count: vessel pages by the highest
// acquired slot, the recap's 25 rows a page continuing on further pages.
#include "diag/print/print_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A slot list with vessels in the given slots, acquired or not.
struct Slots {
  std::vector<std::unique_ptr<Vessel>> store;
  Vessel* list[NB_SLOTS_PREVIEW] = {};
  void put(int slot, bool acquired) {
    store.push_back(std::make_unique<Vessel>());
    store.back()->v.acquired = acquired ? 1 : 0;
    list[slot] = store.back().get();
  }
};

TEST(PrintLayout, PageCountByHighestAcquiredSlotAndRecapRows) {
  struct Case {
    int last_acquired;
    int last_filled;  // -1: none beyond
    int mode;
    int vessel, recap, total;
  } cases[] = {
      {9, -1, 0, 1, 0, 1},   {10, -1, 0, 2, 0, 2},  {99, -1, 0, 10, 0, 10}, {23, -1, 1, 3, 1, 4},
      {49, -1, 2, 0, 1, 1},  {59, -1, 2, 0, 2, 2},  {59, -1, 1, 6, 2, 8},   {99, -1, 1, 10, 2, 12},
      // Trailing vessels not acquired count for the recap rows only.
      {9, 55, 1, 1, 2, 3},   {9, 25, 0, 1, 0, 1},   {0, -1, 3, 1, 0, 1},
  };
  for (const Case& c : cases) {
    Slots s;
    s.put(c.last_acquired, true);
    if (c.last_filled >= 0) s.put(c.last_filled, false);
    const PrintPages p =
        printPagesFor(highestAcquiredSlot(s.list), recapRowsFor(s.list), c.mode);
    EXPECT_EQ(p.vessel, c.vessel) << c.last_acquired << " mode " << c.mode;
    EXPECT_EQ(p.recap, c.recap) << c.last_acquired << " mode " << c.mode;
    EXPECT_EQ(p.total(), c.total) << c.last_acquired << " mode " << c.mode;
  }
  Slots empty;
  EXPECT_EQ(highestAcquiredSlot(empty.list), 0);
  EXPECT_EQ(recapRowsFor(empty.list), 0);
  EXPECT_EQ(printPagesFor(0, 0, 2).total(), 1);
}

TEST(PrintLayout, SlotsOfEveryPageTakeTheFirstPagesPlaces) {
  EXPECT_EQ(printSlotOnFirstPage(0).x, 32);
  EXPECT_EQ(printSlotOnFirstPage(1).x, 490);
  EXPECT_EQ(printSlotOnFirstPage(9).y, 1020);
  // Pages 5 on included: slot 45 stands 1275 pixels a page lower in the frame.
  EXPECT_EQ(printSlotInFrame(45).y, 610 + 4 * kPrintPageStep);
  for (int slot : {3, 45, 99}) {
    const PhPoint_t on_page = printSlotOnPage(slot, slot / 10 + 1);
    EXPECT_EQ(on_page.x, printSlotOnFirstPage(slot).x) << slot;
    EXPECT_EQ(on_page.y, printSlotOnFirstPage(slot).y) << slot;
  }
}

TEST(PrintLayout, RecapRowsContinueOnTheNextTable) {
  struct Case {
    int slot, page, x, y;
  } cases[] = {{0, 0, 2, 36}, {1, 0, 457, 36}, {48, 0, 2, 900}, {49, 0, 457, 900}, {50, 1, 2, 36}, {99, 1, 457, 900}};
  for (const Case& c : cases) {
    EXPECT_EQ(recapPageOfSlot(c.slot), c.page) << c.slot;
    EXPECT_EQ(recapRowPosition(c.slot).x, c.x) << c.slot;
    EXPECT_EQ(recapRowPosition(c.slot).y, c.y) << c.slot;
  }
  // The 25th row ends within the table.
  EXPECT_LE(recapRowPosition(49).y + 34, kPrintRecapSize.h);
}

}  // namespace
