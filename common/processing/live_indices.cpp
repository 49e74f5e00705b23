/*
 * Sets up, resets, shows and saves the chosen indices of one gate. setIndices fills the forward
 * and reverse entry of a slot from the same catalogue row. displayIndice can withdraw an entry's
 * validity while showing it, and saveStructIndice stores whatever validity is then in force, so
 * their order matters.
 */
#include "common/processing/live_indices.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/processing/index_names.h"

StructIndice& getTabIndice(GateIndexTables& t, int k) { return t.forward[k]; }
StructIndice& getTabIndiceN(GateIndexTables& t, int k) { return t.reverse[k]; }

void setIndices(GateIndexTables& t, const int32_t* rows, IndexFilter& filter, int filterLevel) {
  activateFilter(filter, filterLevel);
  for (int k = 0; k < t.count && k < kMaxIndexEntries; ++k) {
    if (rows[k] >= 0 && rows[k] < kNbIndices) {
      t.forward[k] = TabIndiceSRC[rows[k]];
      t.reverse[k] = TabIndiceSRC[rows[k]];
    }
    // Must follow the copy, since the catalogue's filterY1 is a switch and not a filter state. It
    // also runs for a slot whose row was refused.
    for (StructIndice* e : {&t.forward[k], &t.reverse[k]}) {
      e->value = 0.0f;
      e->filterY1 = e->filterY2 = 0.0f;
      e->valid = 0;
    }
  }
}

// Leaves validity as it is.
void resetIndexValues(GateIndexTables& t) {
  for (int k = 0; k < t.count && k < kMaxIndexEntries; ++k)
    for (StructIndice* e : {&t.forward[k], &t.reverse[k]}) e->value = e->filterY1 = e->filterY2 = e->clampMin;
}

void saveStructIndice(const GateIndexTables& t, int k, int32_t* w) {
  if (k < 0 || k >= t.count || k >= kMaxIndexEntries) return;
  w[2] = t.reverse[k].valid;
  w[3] = t.forward[k].valid;
  std::memcpy(&w[4], &t.reverse[k].value, 4);
  std::memcpy(&w[5], &t.forward[k].value, 4);
}

int displayIndice(IndiceLabel& label, StructIndice& e, int direction, int forwardShown, int reverseShown) {
  if ((direction == 1 && !forwardShown) || (direction == -1 && !reverseShown)) e.valid = 0;
  // A number outside the tables falls back to the blank unit with one decimal, or to name 0.
  const int unit = (e.unitNo >= 0 && e.unitNo < kNbIndexUnits) ? e.unitNo : 2;
  const int name = (e.nameNo >= 0 && e.nameNo < kNbIndexNames) ? e.nameNo : 0;
  char text[32];
  if (e.valid)
    std::snprintf(text, sizeof text, list_prec2[unit], double(e.value));
  else
    std::snprintf(text, sizeof text, "-----");
  // Set before the parent is tried, so a label without one still gets its text.
  label.setText(text);
  char title[96];
  // An index without a unit (PI, RI) is named alone, not "PI ( )".
  if (std::strspn(list_unit[unit], " ") == std::strlen(list_unit[unit]))
    std::snprintf(title, sizeof title, "%s", pStr_IndiceShort[name]);
  else
    std::snprintf(title, sizeof title, "%s (%s)", pStr_IndiceShort[name], list_unit[unit]);
  if (!label.setParentTitle(title)) {
    std::puts("PtWidgetParent == NULL !!!");
    return -1;
  }
  return 0;
}
