/*
 * Serves off-line detection straight from the ring arrays in memory: the recording is described by
 * zeros and both load calls return false.
 */
#include "monitor/seams/offline_source_seams.h"

#include "monitor/intake/rings.h"

namespace {

// The ordered rings as they stand, and nothing to load.
class RingsAsLoaded : public OfflineColumnSource {
 public:
  OfflineRecording recording() const override { return {0, 0, 0}; }
  bool loadPair(int) override { return false; }
  bool loadOrderedRing() override { return false; }
  // Gate g's columns start at g * kRingLength, so gate 2 begins two ring lengths in.
  ColonneSpectre* const* rawRing(int g) override { return &bufferOrderBrut[g * kRingLength]; }
  ColonneSpectre* const* processedRing(int g) override { return &bufferOrder[g * kRingLength]; }
};

}  // namespace

OfflineColumnSource& offlineColumnSource() {
  static RingsAsLoaded source;
  return source;
}
