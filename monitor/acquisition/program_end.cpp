#include "monitor/acquisition/program_end.h"

#include <cstdio>
#include <mutex>

#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/controls/board_handback.h"
#include "monitor/intake/board_attach.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/fft_control.h"
#include "monitor/recording/writer_thread.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/rings.h"
#include "platform/gui/pt_loop.h"

namespace {

// The last column the interrupt thread finished.
int lastColumn() {
  std::lock_guard<std::mutex> lock(mutex);
  return (num_colonne + kRingLength - 1) % kRingLength;
}

// The recording stops as a stop would end it on disk, and the restore copy
// is rewritten after its files, so that it counts them all. The events
// still waiting for their window (a marker just made, with the label just
// chosen for it) are stored now: no pulse will come to store them.
void keepRecordingForRestore() {
  stopFFT();
  saveRemainingStockEvents(lastColumn());
  const bool written = writeRemainingHalvesNow() == 1;
  if (saveCurrentMonitoringInFile() == 0 && written)
    std::puts("the recording is kept for \"Restore last exam\"");
  else
    std::puts("the recording could not be kept whole for \"Restore last exam\"");
}

}  // namespace

void endHandingTheBoardBack() {
  // Only a board this program attached is touched.
  if (boardAttachState() == BoardAttach::Attached) {
    setParamOndixTCD();
    // The board's FFT is stopped now: the thread's next wake, with no
    // column, is no start to watch over (a restart of the board handed back).
    fftStarted = 0;
    quietBoardForExit(kExitWaitMs);
  }
  PtExit(-1);
}

void endWithoutDisplay() {
  std::puts("tcdmonitor ends: its display is lost");
  if (flag_monitoring == 1 && fftStarted == 1) keepRecordingForRestore();
  std::fflush(stdout);
  endHandingTheBoardBack();
}
