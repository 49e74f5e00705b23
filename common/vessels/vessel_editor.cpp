/*
 * Maps territory bits to groups of VesselList_tab, steps the territory and side cycles, and
 * collects the names of a set of territories.
 */
#include "common/vessels/vessel_editor.h"

#include <cstring>

#include "common/records/vessel_list.h"

int territoryGroup(uint16_t t) {
  switch (t) {
    case kTranscranial: return 0;
    case kCervical: return 1;
    case kUpperArterial: return 2;
    case kUpperVenous: return 4;
    // Group numbers do not follow bit order: bit 8 is group 4, bit 16 is group 3.
    case kLowerArterial: return 3;
    case kLowerVenous: return 5;
    case kFetal: return 6;
    case kGenital: return 7;
    default: return -1;
  }
}

uint16_t nextTerritory(uint16_t t) {
  // Zero or several bits restart the cycle; kGenital must be caught here, as shifting it gives
  // 256, no territory.
  if (territoryGroup(t) < 0 || t == kGenital) return kTranscranial;
  return uint16_t(t << 1);
}

int nextSide(int side) { return side >= 1 && side < 3 ? side + 1 : 1; }

std::vector<std::string> vesselNamesFor(uint16_t territories, const char* noName) {
  static const uint16_t kOrder[] = {kLowerArterial, kLowerVenous, kUpperArterial, kUpperVenous,
                                    kCervical,      kTranscranial, kFetal,        kGenital};
  std::vector<std::string> names;
  bool any = false;
  for (uint16_t t : kOrder) {
    if (!(territories & t)) continue;
    any = true;
    const VesselTerritory& group = VesselList_tab[territoryGroup(t)];
    // Both count and the vector's size bound the loop; strnlen stops at kVesselNameSize if a name
    // fills its field unterminated.
    for (int i = 0; i < group.count && i < int(group.vessels.size()); ++i)
      names.emplace_back(group.vessels[size_t(i)].data(), strnlen(group.vessels[size_t(i)].data(), kVesselNameSize));
  }
  if (any) names.emplace_back(noName ? noName : "");
  return names;
}
