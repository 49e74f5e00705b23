#include "monitor/export/recording_walk.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/recording_paths.h"
#include "platform/devroot.h"

namespace {

bool halfExists(const std::string& dir, const char* form, int n) {
  struct stat st{};
  return stat(bufferFilePath(dir, form, n).c_str(), &st) == 0;
}

// The loader shows a missing second half as empty rows and still succeeds:
// for an export that would be data that never was. Both halves must exist in
// the form the loader takes (full spectra when the first half has them).
bool pairOnDisk(int b) {
  const std::string dir = readBufferDir();
  if (halfExists(dir, "buffSpectre", b)) return halfExists(dir, "buffSpectre", b + 1);
  return halfExists(dir, "buffCalcul", b) && halfExists(dir, "buffCalcul", b + 1);
}

}  // namespace

void restoreShownPair() {
  if (trend_flag == 1 && num_current_buffer >= 0) loadBufferInFile(num_current_buffer, false);
}

bool walkLoadsPairs() { return num_last_colonne == 0 && nb_buffer_file > 0 && nb_col_env > kRingLength; }

int walkRecording(const RecordingVisitor& visit) {
  const long env = nb_col_env;
  const int files = nb_buffer_file;
  const int last = num_last_colonne;
  int B = 0;
  if (walkLoadsPairs()) {
    for (int b = 0;; b += 2) {
      if (!pairOnDisk(b) || loadBufferInFile(b, false) != 1) {
        loadBufferOrderInFile();
        restoreShownPair();
        errno = EIO;
        return -1;
      }
      const long first = long(b / 2) * kRingLength;
      for (int i = 0; i < kRingLength; ++i) visit(i, first + i);
      B = b + 2;
      if (!(b + 2 < files && env > long(kRingLength) * (b / 2 + 2))) break;
    }
  }
  long s = 0;
  if (last == 0) {
    if (env >= kRingLength) {
      s = kRingLength - env + long(B) * kHalfRing;
      if (s < 0) s = 0;
      if (s > kRingLength) s = kRingLength;
    }
    // The order tables may hold a pair loaded before (by this walk or by the
    // display): the tail is only known once the ring is read back.
    if (env > 0 && loadBufferOrderInFile() != 1) {
      restoreShownPair();
      errno = EIO;
      return -1;
    }
  }
  for (long j = s + last; j < kRingLength; ++j) {
    const long time = j - kRingLength + env;
    // A ring that never wrapped holds no recorded column before its start.
    if (time < 0) continue;
    visit(int(j), time);
  }
  if (last == 0) restoreShownPair();
  return 0;
}
