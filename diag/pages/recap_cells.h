// The texts of the index recap table, shared by the review's recap page and
// the printed one: the unit labels of the header, the cell of one index of
// one vessel, and a table's labels filled from the slot list.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "common/records/proto_records.h"
#include "platform/gui/pt_types.h"

struct RecapCell {
  std::string text;
  std::string font;
  bool red = false;
};

// Column title of an index: its short name and "(unit)" (empty parts for an
// unknown index).
struct RecapTitle {
  std::string name;
  std::string unit;
};
RecapTitle recapTitle(uint32_t id);
// A vessel's short name (the first letter of each word, six at most) and
// depth ("%2.0f", or "%2.1f" on the 16 MHz probe).
std::string recapVesselText(const char* name);
std::string recapDepthText(const ParamDop& param);

// "(unit)" of a unit class; empty when the unit is blank or the class unknown.
std::string recapUnitLabel(int unit_class);

// Index k of a vessel: `header_id` is the identifier of column k in the
// header vessel. The vessel's direction display flags, direction code and
// byte 9 (red rule) come from its record.
RecapCell recapCell(const ParamDop& param, const IndexSlot& slot, uint32_t header_id);

// Fills a recap table from the slot list: the column titles of the first
// filled slot's indices through `setTitle`, and per filled slot its short
// name, depth and six cells (null labels skipped).
void fillRecapLabels(const std::function<void(int, const RecapTitle&)>& setTitle, PtWidget_t* const name[],
                     PtWidget_t* const depth[], PtWidget_t* const value[][6]);
