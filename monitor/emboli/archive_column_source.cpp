#include "monitor/emboli/archive_column_source.h"

#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/pending_events.h"
#include "monitor/recording/trend_arrays.h"
#include "common/records/gate_records.h"
#include "monitor/state/monitoring_state.h"
#include "common/records/event_detail_pool.h"
#include "monitor/state/event_list.h"

namespace {

// A found event's window is centred on the peak as live: its column within
// the ring, a few columns after the opening.
long windowCentre(const EventRecord& e) {
  long at = e.time;
  if (e.type <= EVENT_EMBOLE && e.detail) {
    const long peak = long(static_cast<const EventDetail*>(e.detail)->embole.peakColumn);
    at += ((peak - at) % kRingLength + kRingLength) % kRingLength;
  }
  return at;
}

class ArchiveColumns : public OfflineColumnSource {
 public:
  OfflineRecording recording() const override { return {nb_buffer_file.load(), nb_col_env, num_last_colonne}; }
  bool loadPair(int b) override { return loadBufferSpectreRawInFile(b) > 0; }
  bool loadOrderedRing() override { return loadBufferOrderRawInFile() > 0; }
  ColonneSpectre* const* rawRing(int g) override { return &bufferOrderBrut[g * kRingLength]; }
  ColonneSpectre* const* processedRing(int g) override { return &bufferOrder[g * kRingLength]; }
  bool storeEventWindows(const std::vector<int>& kept) override {
    auto keptAs = [&](int k) { return size_t(k) < kept.size() ? kept[size_t(k)] : -1; };
    // The events before the first the run changed keep their stored windows.
    int from = 0;
    while (from < nb_event && keptAs(from) == from && !eventWindowPending(from)) ++from;
    beginPendingEventWindows(from);
    bool ok = true;
    for (int k = from; ok && k < nb_event; ++k) {
      const EventRecord* e = tab_event[k];
      if (!e) continue;
      // A kept event's window is the one stored: it was cut while recording.
      ok = keptAs(k) >= 0 ? carryEventWindow(keptAs(k), k) >= 0 : storePendingEventWindow(windowCentre(*e), k) > 0;
    }
    if (ok) commitPendingEventWindows();
    else abandonPendingEventWindows();
    return ok;
  }
  void showRecordingAgain() override {
    // The run left the last minute's raw rows, processed only from where it began in them.
    if (trend_flag == 0) {
      for (int g = 0; g < kNbGates; ++g)
        if (pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0) reprocessOrderedRing(g, num_last_colonne);
    } else {
      loadBufferInFile(num_current_buffer);
    }
    scrollTrend();
  }
};

}  // namespace

OfflineColumnSource& offlineColumnSource() {
  static ArchiveColumns source;
  return source;
}
