#include "monitor/emboli/archive_column_source.h"

#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"

namespace {

class ArchiveColumns : public OfflineColumnSource {
 public:
  OfflineRecording recording() const override { return {nb_buffer_file.load(), nb_col_env, num_last_colonne}; }
  bool loadPair(int b) override { return loadBufferSpectreRawInFile(b) > 0; }
  bool loadOrderedRing() override { return loadBufferOrderInFile() > 0; }
  ColonneSpectre* const* rawRing(int g) override { return &bufferOrderBrut[g * kRingLength]; }
  ColonneSpectre* const* processedRing(int g) override { return &bufferOrder[g * kRingLength]; }
};

}  // namespace

OfflineColumnSource& offlineColumnSource() {
  static ArchiveColumns source;
  return source;
}
