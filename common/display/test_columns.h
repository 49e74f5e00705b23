// Test helper: a table of spectral columns and its pointer table, as the
// rings hold them.
#pragma once
#include <vector>

#include "common/processing/colonne_spectre.h"

namespace display {

struct TestColumns {
  explicit TestColumns(int length) : columns(length), table(length) {
    for (int i = 0; i < length; ++i) {
      columns[i] = ColonneSpectre{};
      table[i] = &columns[i];
    }
  }
  ColonneSpectre& operator[](int i) { return columns[i]; }
  ColonneSpectre* const* data() const { return table.data(); }
  int length() const { return int(table.size()); }

  std::vector<ColonneSpectre> columns;
  std::vector<ColonneSpectre*> table;
};

}  // namespace display
