/*
 * Pure arithmetic that turns slot numbers into pages and positions: integer division by the slots
 * or rows per page picks the page, and the remainder picks the place on it.
 */
#include "diag/print/print_layout.h"

#include <algorithm>

namespace {
// Columns x 32 and 490, rows 205 apart from y 200.
constexpr PhPoint_t kFirstPage[kPrintSlotsPerPage] = {{32, 200},  {490, 200}, {32, 405},  {490, 405}, {32, 610},
                                                      {490, 610}, {32, 815},  {490, 815}, {32, 1020}, {490, 1020}};
}  // namespace

PhPoint_t printSlotOnFirstPage(int slot) { return kFirstPage[slot % kPrintSlotsPerPage]; }

PhPoint_t printSlotInFrame(int slot) {
  PhPoint_t p = printSlotOnFirstPage(slot);
  // Slot 45 has the place of slot 5, y 610, on the fifth page: 610 + 4 * 1275 = 5710.
  p.y = static_cast<short>(p.y + kPrintPageStep * (slot / kPrintSlotsPerPage));
  return p;
}

PhPoint_t printSlotOnPage(int slot, int page) {
  PhPoint_t p = printSlotInFrame(slot);
  p.y = static_cast<short>(p.y - kPrintPageStep * (page - 1));
  return p;
}

int highestAcquiredSlot(Vessel* const* list) {
  for (int s = NB_SLOTS_PREVIEW - 1; s >= 0; --s)
    if (list[s] && list[s]->v.acquired == 1) return s;
  return 0;
}

int recapRowsFor(Vessel* const* list) {
  for (int s = NB_SLOTS_PREVIEW - 1; s >= 0; --s)
    if (list[s]) return s / 2 + 1;
  return 0;
}

// Rounds up: 25 rows need one page and 26 need two, while 0 rows still give one.
int recapPagesFor(int rows) { return std::max(1, (rows + kRecapRowsPerPage - 1) / kRecapRowsPerPage); }

PrintPages printPagesFor(int highest_slot, int recap_rows, int mode) {
  PrintPages pages;
  // Slot 9 gives one page and slot 10 two.
  pages.vessel = std::min(highest_slot / kPrintSlotsPerPage + 1, kPrintMaxVesselPages);
  if (mode == 2) pages.vessel = 0;
  if (mode == 1 || mode == 2) pages.recap = recapPagesFor(recap_rows);
  return pages;
}

int recapPageOfSlot(int slot) { return slot / 2 / kRecapRowsPerPage; }

PhPoint_t recapRowPosition(int slot) {
  // Slot 50 is row 25, which wraps to row 0 of the next table, at y 36.
  const int row = slot / 2 % kRecapRowsPerPage;
  return PhPoint_t{static_cast<short>(slot % 2 == 0 ? 2 : 457), static_cast<short>(kRecapRowPitch * (row + 1))};
}
