// Display names, units and value formats of the index catalogue, in every
// language of the device.
#pragma once

inline constexpr int kNbIndexNames = 25;
inline constexpr int kNbIndexUnits = 14;

// Long and short names of the current language, by name number.
extern const char* const* pStr_Indice;
extern const char* const* pStr_IndiceShort;

// Units and value formats by unit number.
extern const char* const list_unit[kNbIndexUnits];
extern const char* const list_prec2[kNbIndexUnits];
extern const char* const list_prec[kNbIndexUnits];

struct IndexNameLists {
  const char* const* longNames;
  const char* const* shortNames;
};

// The lists of a language code ("fr", "es", "it", "de", "sk"; any other code,
// upper case included, gives English).
IndexNameLists indexNameLists(const char* code);

// Selects pStr_Indice and pStr_IndiceShort for a language code.
void GetListIndex(const char* code);
