// The vessel names offered for a gate, by anatomical territory, read at
// start-up from the vessel list file of the user interface's language.
// Shared by both examination programs.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

constexpr int kNbTerritories = 8;
constexpr int kTerritoryNameSize = 40;  // zero-terminated
constexpr int kVesselNameSize = 48;     // zero-terminated

struct VesselTerritory {
  int32_t count = 0;                      // vessels of the territory
  char name[kTerritoryNameSize] = {};
  std::vector<std::array<char, kVesselNameSize>> vessels;  // `count` names, zeroed when not read
};

extern VesselTerritory VesselList_tab[kNbTerritories];

// Fills VesselList_tab from "/home/config/translation/vessel_list.<language>",
// or from the English file when that one does not exist or cannot be read
// (a folder in its place, a read error). A list that cannot be read at all
// leaves the table empty; a malformed one keeps what was read before the fault.
void GetListVessel(const char* language);

// Entry n (from 0) of the vessel list, the territories' names one after the
// other in file order; nullptr when the list has no such entry.
const char* vesselListEntry(int n);
