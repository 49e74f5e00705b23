// Where everything stands on the printed review pages: the off-screen print
// frame stacks its pages 1275 pixels apart; each page has the header, ten
// vessel panes and, on the recap pages at the end, the index recap table
// (25 rows a page, continued on further recap pages).
#pragma once
#include "diag/exam/vessel_order.h"
#include "platform/gui/pt_types.h"

constexpr int kPrintFrameWidth = 960;
constexpr int kPrintFrameHeight = 1374;
constexpr int kPrintPageHeight = 1272;
constexpr int kPrintPageStep = 1275;
constexpr int kPrintSlotsPerPage = 10;
constexpr int kPrintMaxVesselPages = 10;
constexpr int kRecapRowPitch = 36;
constexpr int kRecapRowsPerPage = 25;
constexpr PhPoint_t kPrintRecapOrigin{5, 200};
// The table ends at the page's bottom, so a continued table never covers
// the header of the page below it in the frame.
constexpr PhDim_t kPrintRecapSize{914, kPrintPageHeight - 200};

// Reference position of slot s on the first page (slot 2k left, 2k + 1
// right of row k, as the review pairs them).
PhPoint_t printSlotOnFirstPage(int slot);
// Slot s's place in the frame: its page's position, one step lower a page.
PhPoint_t printSlotInFrame(int slot);
// Where slot s stands while page p (from 1) is the one printed.
PhPoint_t printSlotOnPage(int slot, int page);

// The highest slot holding an acquired vessel; 0 when none.
int highestAcquiredSlot(Vessel* const* list);

// Rows of the recap (one a pair of slots up to the last filled slot), and
// the recap pages they need (at least one).
int recapRowsFor(Vessel* const* list);
int recapPagesFor(int rows);

// The pages of a print: vessel pages by the highest slot counted, then
// recap pages with mode 1; mode 2 the recap pages only; any other mode the
// vessel pages.
struct PrintPages {
  int vessel = 1;
  int recap = 0;  // 0 without a recap
  int total() const { return vessel + recap; }
  // Frame page (from 0) of recap page i (from 0); mode 2 lays it over the
  // vessel pages.
  int recapFramePage(int i) const { return vessel + i; }
};
PrintPages printPagesFor(int highest_slot, int recap_rows, int mode_config_print);

// Recap page (from 0) of slot s's row, and its place inside that table.
int recapPageOfSlot(int slot);
PhPoint_t recapRowPosition(int slot);
