// What the vessel editors of both examination programs share: the
// territories of the vessel list and their cycle, the side cycle, and the
// names the list offers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Territory bits of the vessel list.
enum Territory : uint16_t {
  kTranscranial = 1,
  kCervical = 2,
  kUpperArterial = 4,
  kUpperVenous = 8,
  kLowerArterial = 16,
  kLowerVenous = 32,
  kFetal = 64,
  kGenital = 128,
};

// The vessel-list group (index of VesselList_tab) of one territory bit; -1
// for anything else.
int territoryGroup(uint16_t territory);
// "Change Territory": transcranial, cervical, upper arterial, upper venous,
// lower arterial, lower venous, fetal, genital, and back to transcranial.
uint16_t nextTerritory(uint16_t territory);
// "Change Side": 1 right, 2 left, 3 none, then right again.
int nextSide(int side);

// The names the list shows for a set of territories: their groups in the
// order lower arterial, lower venous, upper arterial, upper venous,
// cervical, transcranial, fetal, genital, then `noName` when any is set.
std::vector<std::string> vesselNamesFor(uint16_t territories, const char* noName);
