// The texts of the index recap table, shared by the review's recap page and
// the printed one: the unit labels of the header and the cell of one index
// of one vessel.
#pragma once
#include <cstdint>
#include <string>

#include "diag/proto_records.h"

struct RecapCell {
  std::string text;
  std::string font;
  bool red = false;
};

// "(unit)" of a unit class; empty when the unit is blank or the class unknown.
std::string recapUnitLabel(int unit_class);

// Index k of a vessel: `header_id` is the identifier of column k in the
// header vessel. The vessel's direction display flags, direction code and
// byte 9 (red rule) come from its record.
RecapCell recapCell(const ParamDop& param, const IndexSlot& slot, uint32_t header_id);
