// Where the review's vessel panes stand and how many pages it has: ten
// slots a page, pages stacked 1340 pixels apart in the review's frame, two
// columns at x 5 and 463, rows 227 pixels apart from y 200.
#pragma once
#include "diag/exam/vessel_order.h"
#include "platform/gui/pt_types.h"

constexpr int kSlotsPerPage = 10;
constexpr int kPreviewPagePitch = 1340;
constexpr int kMaxVesselPages = 10;

// Reference origin of slot s (0..99): its place on page s / 10, page 1 at the top.
PhPoint_t panePreviewOrigin(int slot);
// The origin shown while page p (1-based) is at the top of the frame.
PhPoint_t panePreviewOriginOnPage(int slot, int page);
// Highest filled slot of the list, 0 when it is empty.
int highestFilledSlot(Vessel* const* list);
// Pages for a highest filled slot: vessel pages (at most 10), one more for
// the recap page with mode 1, a single page with mode 2.
int pageCountFor(int highest_slot, int mode_config_print);
// Page (1-based) that holds slot s.
int pageOfSlot(int slot);
