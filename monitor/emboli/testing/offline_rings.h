// The ordered rings an off-line emboli run reads from: a ring of raw and of
// processed columns per gate, for column sources that load them from memory
// or from files.
#pragma once
#include <vector>

#include "monitor/emboli/offline_detection.h"

namespace offline_testing {

constexpr int kRing = 12000;

struct OfflineRings : OfflineColumnSource {
  std::vector<ColonneSpectre> rawStore[4], procStore[4];
  std::vector<ColonneSpectre*> raw[4], proc[4];

  OfflineRings() {
    for (int g = 0; g < 4; ++g) {
      rawStore[g].resize(kRing);
      procStore[g].resize(kRing);
      for (int i = 0; i < kRing; ++i) {
        raw[g].push_back(&rawStore[g][i]);
        proc[g].push_back(&procStore[g][i]);
      }
    }
  }
  ColonneSpectre* const* rawRing(int g) override { return raw[g].data(); }
  ColonneSpectre* const* processedRing(int g) override { return proc[g].data(); }
};

}  // namespace offline_testing
