/*
 * Starts and stops the board's FFT, keeping fftStarted in step with the stop answers and emptying
 * the FIFO around each change.
 */
#include "monitor/recording/fft_control.h"

#include <cstdio>
#include <mutex>

#include "devlib/board_fifo.h"
#include "monitor/gates/board_calls.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/monitoring_state.h"

namespace {
constexpr int kFifoWords = 512;
}

int startFFT() {
  stopDoppler();
  drainBoardFIFO(kFifoWords);
  fftStarted = 1;
  startDoppler();
  return 1;
}

int stopFFT() {
  // A second stop is sent even when this one is answered. Its answer alone clears the flag here,
  // so a later failure can still leave fftStarted at 0.
  if (stopDoppler() == 0) fftStarted = 0;
  bool stopped = stopDoppler() == 0;
  if (!stopped) stopped = stopDoppler() == 0;
  if (!stopped) {
    drainBoardFIFO(kFifoWords);
    return -1;
  }
  std::printf("Stop OK\n");
  fftStarted = 0;
  setbufferOrder();
  {
    // The interrupt thread reads the write position under the same lock.
    std::lock_guard<std::mutex> lock(mutex);
    num_colonne = 0;
    bufferFill = 0;
  }
  drainBoardFIFO(kFifoWords);
  return 1;
}
