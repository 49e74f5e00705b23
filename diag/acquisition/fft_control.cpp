#include "diag/acquisition/fft_control.h"

#include <cstdio>
#include <mutex>

#include "devlib/board_commands.h"
#include "devlib/board_fifo.h"
#include "diag/cursors/cursors.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/panes/spectre_pane.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/pt_loop.h"

int startFFT() {
  if (modeReadOnly == 1) return 1;
  stopDoppler();
  drainBoardFIFO(512);
  {
    // The ring index is the acquisition thread's too.
    std::lock_guard<std::mutex> lock(mutex);
    fftStarted = 1;
    state_instrument = 1;
    num_colonne = 0;
  }
  // The first live column after a (re)start repaints the pane's background,
  // and the sweep starts again from the left edge.
  damage_spectre_ok = 0;
  pos_col_aff = 0;
  startDoppler();
  moveHorizontalCursorInOut(1);
  PtFlush();
  return 1;
}

int stopFFT() {
  const bool board = modeReadOnly == 0;
  if (board) stopDoppler();
  std::printf("Stop OK\n");
  {
    std::lock_guard<std::mutex> lock(mutex);
    fftStarted = 0;
    state_instrument = 0;
    setbufferOrder();
    num_colonne = 0;
  }
  mode_boost = 0;
  cmpt_mode_boost = 0;
  std::printf("----- StopFFT: Mode BOOST desactive -----\n");
  if (board) drainBoardFIFO(512);
  return -1;
}
