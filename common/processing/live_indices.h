// The live index entries of one gate: the operator's chosen catalogue rows
// per flow direction (4 in the monitoring, 6 in the diagnostic program).
#pragma once
#include <cstdint>

#include "common/processing/index_catalogue.h"

inline constexpr int kMaxIndexEntries = 6;

struct GateIndexTables {
  int count = 4;
  StructIndice forward[kMaxIndexEntries];  // TabIndice0..3 entries of the gate
  StructIndice reverse[kMaxIndexEntries];  // TabIndiceN0..3 entries of the gate
};

// Entry k of a direction (+1 forward, -1 reverse).
StructIndice& getTabIndice(GateIndexTables& t, int k);
StructIndice& getTabIndiceN(GateIndexTables& t, int k);

// Applies the filter level and the chosen rows (`rows[k]`, k < count): a row
// below 25 is copied into both entries of slot k; every entry then gets value
// 0 and its filter state and validity cleared.
void setIndices(GateIndexTables& t, const int32_t* rows, IndexFilter& filter, int filterLevel);

// Value and both filter states of every entry at its clamp minimum.
void resetIndexValues(GateIndexTables& t);

// Writes slot k's values and validity into the gate record's six choice
// words: 2 reverse valid, 3 forward valid, 4 reverse value bits, 5 forward.
void saveStructIndice(const GateIndexTables& t, int k, int32_t* choiceWords);

// A value label of the index panes, as the display gives it to the core.
class IndiceLabel {
 public:
  virtual ~IndiceLabel() = default;
  virtual void setText(const char* text) = 0;
  // Sets the title of the label's parent; false when the label has none.
  virtual bool setParentTitle(const char* title) = 0;
};

// Shows entry e: its value with the unit's format when valid, else "-----";
// the parent's title is "short name (unit)". An entry of a direction that is
// not shown loses its validity first. A label without a parent is reported
// on the console and skipped (returns -1); the program goes on.
int displayIndice(IndiceLabel& label, StructIndice& e, int direction, int forwardShown, int reverseShown);
