/*
 * Places the preview panes and counts pages. Panes stand two abreast in five rows, and further
 * pages repeat the same positions one page pitch lower.
 */
#include "diag/pages/review_layout.h"

#include <algorithm>

namespace {
constexpr PhPoint_t kPageOrigins[kSlotsPerPage] = {{5, 200},   {463, 200}, {5, 427},  {463, 427}, {5, 654},
                                                   {463, 654}, {5, 881},   {463, 881}, {5, 1108}, {463, 1108}};
}  // namespace

PhPoint_t panePreviewOrigin(int slot) {
  // The remainder picks the place on the page and the quotient the page, so slot kSlotsPerPage is
  // back at the first origin, one pitch down.
  const PhPoint_t p0 = kPageOrigins[slot % kSlotsPerPage];
  return PhPoint_t{p0.x, static_cast<short>(p0.y + kPreviewPagePitch * (slot / kSlotsPerPage))};
}

PhPoint_t panePreviewOriginOnPage(int slot, int page) {
  PhPoint_t p = panePreviewOrigin(slot);
  // Pages count from 1, so page 1 takes nothing off.
  p.y = static_cast<short>(p.y - kPreviewPagePitch * (page - 1));
  return p;
}

int highestFilledSlot(Vessel* const* list) {
  for (int s = NB_SLOTS_PREVIEW - 1; s >= 0; --s)
    if (list[s]) return s;
  // An empty list gives 0 just as a lone slot 0 does, so the page count starts at one vessel page.
  return 0;
}

int pageCountFor(int highest_slot, int mode_config_print) {
  const int vessel_pages = std::min(highest_slot / kSlotsPerPage + 1, kMaxVesselPages);
  // Mode 2 is a single page whatever the slots; mode 1 adds one page to the vessel pages.
  if (mode_config_print == 2) return 1;
  if (mode_config_print == 1) return vessel_pages + 1;
  return vessel_pages;
}

// Slots beyond the last allowed page are counted to that page.
int pageOfSlot(int slot) { return std::min(1 + slot / kSlotsPerPage, kMaxVesselPages); }
