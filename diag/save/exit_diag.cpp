#include "diag/save/exit_diag.h"

#include <cstdio>

#include "devlib/board_commands.h"
#include "devlib/board_fifo.h"
#include "devlib/board_pci.h"
#include "diag/acquisition/fft_control.h"
#include "diag/exam/proto_model.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/intake/board_attach.h"
#include "diag/intake/interrupt_thread.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/pt_loop.h"
#include "platform/kernel/interrupt.h"
#include "platform/kernel/thread.h"
#include "platform/pci/io.h"

namespace {

// The board as tcdhome takes it back: acquisition stopped, loudspeaker and
// probe off, its FIFO cleared.
void leaveBoardNeutral() {
  if (fftStarted == 1) stopFFT();
  // An archive under review never programmed a probe.
  if (modeReadOnly == 0 && !proto_Archive) {
    setSound(0, 0);
    configSonde(0, 0, 0, 0);
    clearFIFO();
  }
}

}  // namespace

void exitDIAG() {
  leaveBoardNeutral();
  on_exit();
  PtExit(0);
}

void endWithoutDisplay() {
  std::puts("tcddiag ends: its display is lost");
  std::fflush(stdout);
  // Only a board this program attached is touched.
  if (boardAttachState() == BoardAttach::Attached) {
    leaveBoardNeutral();
    quietBoardForExit(3000);
  }
  PtExit(-1);
}

int on_quitDopp(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  exitDIAG();
}

int on_exit() {
  // Only a board this program attached is touched.
  if (modeReadOnly != 0 || boardAttachState() != BoardAttach::Attached) return 0;
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  out32(io_config_register_PCI + REG_INTCSR, 0);
  InterruptDetach(id);
  return 0;
}
