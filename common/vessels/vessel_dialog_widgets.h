// The widgets both programs' vessel dialogs share: the territory and side
// toggles by name and the vessel-name list of a set of territories.
#pragma once
#include <cstdint>

struct TerritoryToggle {
  uint16_t bit;
  const char* toggle;
};
// In the cycle order of "Change Territory".
extern const TerritoryToggle kTerritoryToggles[8];
// Right, left, none (sides 1, 2, 3).
extern const char* const kSideToggles[3];

// "listVaisseau" refilled with the names of `territories`, `noName` first.
void fillVesselNameList(uint16_t territories, const char* noName);
