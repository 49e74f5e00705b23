/*
 * Fills listVinOrder, the shared slot table of the review, from an examination's vessel list. Both
 * orders clear the table first and refuse more vessels than it has slots. The preview order walks
 * the list with a slot cursor c, places partners together and closes empty rows at the end; it
 * relies on the visavis pointers being set beforehand. The table does not own its vessels, so it
 * is valid only while the examination lives and its list is unchanged.
 */
#include "diag/exam/vessel_order.h"

#include <algorithm>
#include <string>

Vessel* listVinOrder[NB_SLOTS_PREVIEW];

namespace {

bool shown(const Vessel& v) { return v.v.removed != 1; }

bool inList(const Vessel* v) { return std::find(listVinOrder, listVinOrder + NB_SLOTS_PREVIEW, v) != listVinOrder + NB_SLOTS_PREVIEW; }

// Slots past the end are never written: a row started on the last slot
// keeps only what fits.
void put(int slot, Vessel* v) {
  if (slot >= 0 && slot < NB_SLOTS_PREVIEW) listVinOrder[slot] = v;
}

int indexOf(const Exam* exam, const Vessel* v) {
  for (size_t i = 0; i < exam->vessels.size(); ++i)
    if (exam->vessels[i].get() == v) return static_cast<int>(i);
  return -1;
}

bool tooMany(const Exam* exam) { return exam->vessels.size() > static_cast<size_t>(NB_SLOTS_PREVIEW); }

void clearSlots() { std::fill(listVinOrder, listVinOrder + NB_SLOTS_PREVIEW, nullptr); }

// An excluded right vessel lends its row to its potential partner only when
// nothing else of its kind would take that row: a right vessel follows, no
// shown right vessel precedes, and no vessel of its name and side follows.
int rowForExcludedRight(Exam* exam, int i, int c) {
  const auto& vs = exam->vessels;
  const Vessel& r = *vs[static_cast<size_t>(i)];
  const std::string base = baseName(r.v.name);
  bool rightAfter = false, sameAfter = false, shownRightBefore = false;
  for (size_t j = static_cast<size_t>(i) + 1; j < vs.size(); ++j) {
    rightAfter |= sideOf(vs[j]->v) == SIDE_RIGHT;
    sameAfter |= sideOf(vs[j]->v) == SIDE_RIGHT && baseName(vs[j]->v.name) == base;
  }
  for (int j = 0; j < i; ++j) shownRightBefore |= shown(*vs[static_cast<size_t>(j)]) && sideOf(vs[static_cast<size_t>(j)]->v) == SIDE_RIGHT;
  if (!rightAfter || shownRightBefore || sameAfter) return c;
  const int p = getNumPotentialVisavis(exam, &r);
  if (p < 0) return c;
  Vessel* partner = vs[static_cast<size_t>(p)].get();
  // A partner placed earlier keeps its place; a vessel never stands twice.
  if (inList(partner) || c + 1 >= NB_SLOTS_PREVIEW) return c;
  // The partner takes the odd slot and the even one stays empty, showing that the right side is
  // excluded.
  put(c + 1, partner);
  return checkInsertVesselLeftSide(exam, p, c);
}

}  // namespace

int checkInsertVesselLeftSide(Exam* exam, int k, int c) {
  const auto& vs = exam->vessels;
  const int last = static_cast<int>(vs.size()) - 1;
  if (k < 0 || k > last) return c;
  const std::string base = baseName(vs[static_cast<size_t>(k)]->v.name);
  const int side = sideOf(vs[static_cast<size_t>(k)]->v);
  int pos = k;
  // Each pass writes up to slot c + 3, so c may be at most 96 for the last write to land on slot
  // 99.
  while (c <= NB_SLOTS_PREVIEW - 4 && pos < last) {
    int w = -1;
    for (int j = pos + 1; j <= last && w < 0; ++j) {
      const Vessel& x = *vs[static_cast<size_t>(j)];
      if (shown(x) && sideOf(x.v) == side && baseName(x.v.name) == base) w = j;
    }
    if (w < 0) break;
    Vessel* next = vs[static_cast<size_t>(w)].get();
    // A measurement with a partner of its own gets its own row from the main loop, so the run ends
    // here.
    if (next->visavis) break;
    put(c + 2, nullptr);
    put(c + 3, next);
    c += 2;
    pos = w;
  }
  // The cursor stands on the last row used, not the next free one; setVessalInOrderPreview adds
  // the final 2.
  return c;
}

int setVessalInOrderPreview(Exam* exam) {
  if (!exam || tooMany(exam)) return -1;
  clearSlots();
  for (size_t i = 0; i < exam->vessels.size(); ++i)
    if (shown(*exam->vessels[i])) exam->vessels[i]->v.position = static_cast<uint8_t>(i);

  int c = 0;
  for (size_t i = 0; i < exam->vessels.size() && c < NB_SLOTS_PREVIEW; ++i) {
    Vessel* v = exam->vessels[i].get();
    const bool excluded = !shown(*v);
    // Already placed as a partner or a following measurement, so it must not take a second slot.
    if (inList(v)) {
      v->v.position = static_cast<uint8_t>(i);
      continue;
    }
    if (v->v.single_slot == 1) {
      // Advancing by one makes c odd. Pairs are placed together only when c is even, so after one
      // single slot the following vessels are placed one by one.
      if (!excluded) put(c++, v);
      continue;
    }
    Vessel* partner = v->visavis;
    switch (sideOf(v->v)) {
      case SIDE_RIGHT:
        if (!excluded) {
          put(c, v);
          if (partner && c % 2 == 0 && shown(*partner) && !inList(partner)) {
            // With c = 0, the right vessel is in slot 0 and its partner in slot 1; further left
            // measurements then go to slots 3, 5 and so on.
            put(c + 1, partner);
            c = checkInsertVesselLeftSide(exam, indexOf(exam, partner), c);
          }
        } else {
          c = rowForExcludedRight(exam, static_cast<int>(i), c);
        }
        c += 2;
        break;
      case SIDE_LEFT:
        // A left vessel keeps to the slot after the cursor even without a partner, which leaves
        // the slot before it empty.
        if (!excluded) put(c + 1, v);
        if (partner && c % 2 == 0 && !excluded && shown(*partner) && !inList(partner)) put(c, partner);
        c += 2;
        break;
      default:
        if (!excluded) {
          put(c, v);
          c += 2;
        }
        break;
    }
  }

  // The loop also stops when the slots run out, so a shown vessel without a slot means the order
  // does not fit. The table then keeps its partial content.
  for (auto& v : exam->vessels)
    if (shown(*v) && !inList(v.get())) return -1;

  // Rows left empty (excluded vessels) close up.
  int row = 0;
  for (int r = 0; r < NB_SLOTS_PREVIEW / 2; ++r) {
    Vessel* a = listVinOrder[2 * r];
    Vessel* b = listVinOrder[2 * r + 1];
    if (!a && !b) continue;
    // row never passes r, so a row is only copied onto itself or upwards and nothing unread is
    // overwritten.
    listVinOrder[2 * row] = a;
    listVinOrder[2 * row + 1] = b;
    ++row;
  }
  std::fill(listVinOrder + 2 * row, listVinOrder + NB_SLOTS_PREVIEW, nullptr);
  return NB_SLOTS_PREVIEW;
}

int setVessalInOrderAcquisition(Exam* exam) {
  if (!exam || tooMany(exam)) return -1;
  clearSlots();
  int n = 0;
  for (size_t i = 0; i < exam->vessels.size() && n < NB_SLOTS_PREVIEW; ++i) {
    Vessel* v = exam->vessels[i].get();
    if (!shown(*v)) continue;
    // The position is the index in the examination, which differs from the slot once an excluded
    // vessel was skipped.
    v->v.position = static_cast<uint8_t>(i);
    listVinOrder[n++] = v;
  }
  return n;
}

int setVessalInOrder(Exam* exam, int mode) {
  return mode == 1 ? setVessalInOrderAcquisition(exam) : setVessalInOrderPreview(exam);
}

int getNextValidVesselInProtocol(Exam* exam, int k) {
  const int n = exam ? static_cast<int>(exam->vessels.size()) : 0;
  // Runs up to n steps so that k itself is tested last, after the wrap. With an empty list the
  // loop is skipped and no modulo by zero occurs.
  for (int step = 1; step <= n; ++step) {
    const int j = (k + step) % n;
    if (exam->vessels[static_cast<size_t>(j)]->v.removed != 1) return j;
  }
  return k;
}
