#include "diag/intake/interrupt_thread.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "common/records/device_options.h"
#include "devlib/board_channel.h"
#include "devlib/board_pci.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/intake/board_attach.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/state/settings_state.h"
#include "platform/kernel/channel.h"
#include "platform/kernel/interrupt.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/timer_timeout.h"
#include "platform/pci/io.h"

int id = -1;
std::atomic<int> int_local{0};
std::atomic<int> intDMA{0};
int posAxeFFT = 128;

namespace {

struct sigevent int_event;
struct sigevent evt_timeout;
const uint64_t t_timeout = 1000000000ull;  // 1 s

int currentColumn() {
  std::lock_guard<std::mutex> lock(mutex);
  return num_colonne;
}

std::atomic<bool> stop_requested{false};
// Set while the thread's loop runs, with the thread it runs on: a fatal
// signal handled on that very thread cannot wait for it.
std::atomic<bool> loop_running{false};
pthread_t loop_thread;

// Leaves the board quiet: the interrupt is detached first, which waits for
// a handler call in progress (it may be starting a DMA transfer) and ends
// them, so that turning the board's interrupts off is its last write.
void quietBoard() {
  InterruptDetach(id);
  out32(io_config_register_PCI + REG_INTCSR, 0);
}

}  // namespace

const struct sigevent* interruptHandler(void*, int) {
  const uintptr_t intcsr = io_config_register_PCI + REG_INTCSR;
  const uintptr_t dmacsr = io_config_register_PCI + REG_DMACSR;
  const uint32_t csr = in32(intcsr);
  if (csr & INTCSR_LOCAL_ACTIVE) {
    intDMA = 0;
    int_local = 1;
    const uint8_t s = in8(io_base_8 + 4);
    status_simple = s;
    if (in32(intcsr) & INTCSR_LOCAL_ACTIVE) out32(intcsr, INTCSR_PCI_ENABLE);
    if (readBoardAnswer(s)) {
      if (fftStarted == 1 && (s & 0xF8) == 0xF8) {
        if (flag_analog_IO == 1 && flag_IO_active == 1) {
          out32(io_base_8, val_env_out.load());
          out8(io_base_8 + 4, DOORBELL_ANALOG);
        }
        out32(dmacsr, in32(dmacsr) | DMACSR1_START);
      }
      return &int_event;
    }
    // Bits 7 and 6 mark board states; the rest are front-panel keys.
    return (s & 0xC0) ? nullptr : &int_event;
  }
  if (!(csr & INTCSR_DMA1_ACTIVE)) return nullptr;
  intDMA = 1;
  out32(dmacsr, in32(dmacsr) | DMACSR1_CLEAR_INT);
  return &int_event;
}

void* interrupt_thread(void*) {
  coid_command = ConnectAttach(ND_LOCAL_NODE, 0, chid_command, _NTO_SIDE_CHANNEL, 0);
  coid = ConnectAttach(ND_LOCAL_NODE, 0, chid, _NTO_SIDE_CHANNEL, 0);
  posAxeFFT = 128;
  initRingTables();
  initColumnProcessing();
  bufferFill = 0;
  wait_cmd_exec = 0;
  ThreadCtl(_NTO_TCTL_IO, nullptr);

  // A stop asked of an earlier run of the thread (a test's) is done with.
  stop_requested = false;
  if (init_pci_board() == -1) {
    // No board: the program reviews only.
    settleBoardAttach(BoardAttach::Absent);
    return nullptr;
  }
  SIGEV_INTR_INIT(&int_event);
  id = InterruptAttach(int_IRQ, interruptHandler, nullptr, 0, _NTO_INTR_FLAGS_TRK_MSK);
  if (id == -1) {
    std::perror("InterruptAttach failed: ");
    std::exit(1);
  }
  SIGEV_UNBLOCK_INIT(&evt_timeout);
  const uintptr_t intcsr = io_config_register_PCI + REG_INTCSR;
  out32(intcsr, in32(intcsr) | INTCSR_ENABLE_ALL);
  if (!settleBoardAttach(BoardAttach::Attached)) {
    // The GUI gave up waiting and runs read-only: leave the board quiet.
    quietBoard();
    return nullptr;
  }
  std::puts("debut du while");
  std::fflush(stdout);

  loop_thread = pthread_self();
  loop_running = true;
  while (!stop_requested.load()) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      num_colonne = 0;
    }
    // A timer replay runs up to the ring's end: the position it holds there
    // is not taken for a wrap of the ring.
    while ((currentColumn() < buff_spectre_length || fftTimerStarted.load() == 1) && !stop_requested.load()) {
      TimerTimeout(CLOCK_REALTIME, _NTO_TIMEOUT_INTR, &evt_timeout, &t_timeout, nullptr);
      const bool timed_out = InterruptWait(0, nullptr) == -1;
      watchdogStartAcquisition(timed_out);
      if (timed_out) continue;
      // The column is the one current after the wait: a reset of the ring
      // meanwhile is not written over at a stale index.
      const int c = currentColumn();
      if (int_local.exchange(0)) {
        handleStatusByte(c);
        continue;
      }
      // A DMA transfer is one column, taken once.
      if (intDMA.exchange(0) != 1 || fftStarted != 1) continue;
      acquireColumn(c);
      MsgSendPulse(coid, -1, 0, c);
      std::lock_guard<std::mutex> lock(mutex);
      ++num_colonne;
    }
    if (!stop_requested.load()) bufferFill = 1;
  }
  quietBoard();
  stop_requested = false;
  loop_running = false;
  return nullptr;
}

void quietBoardForExit(int timeout_ms) {
  // The thread may be sending a command or starting a transfer: it ends
  // first, unless this is that thread, or it is held past the bound (by the
  // library lock the caller holds, say).
  if (loop_running.load() && !pthread_equal(pthread_self(), loop_thread)) {
    stop_requested = true;
    for (int waited = 0; loop_running.load() && waited < timeout_ms; waited += 2) usleep(2000);
  }
  quietBoard();
}
