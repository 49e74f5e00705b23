#include "diag/intake/interrupt_thread.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "common/records/device_options.h"
#include "devlib/board_channel.h"
#include "devlib/board_pci.h"
#include "devlib/interrupt_loop.h"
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

// tcddiag leaves every interrupt of the bridge off, its PCI enable too.
InterruptLoop thread_loop(0);

}  // namespace

const struct sigevent* interruptHandler(void*, int) {
  const uintptr_t intcsr = io_config_register_PCI + REG_INTCSR;
  const uintptr_t dmacsr = io_config_register_PCI + REG_DMACSR;
  const uint32_t csr = in32(intcsr);
  if (csr & INTCSR_LOCAL_ACTIVE) {
    // A DMA completion the thread has not taken yet stays pending: a status
    // coming before the thread woke for it would otherwise lose its column.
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

bool takeInterruptWake(int c) {
  if (int_local.exchange(0)) handleStatusByte(c);
  // A DMA transfer is one column, taken once, also when a status came in
  // the same wake.
  if (intDMA.exchange(0) != 1 || fftStarted != 1) return false;
  acquireColumn(c);
  MsgSendPulse(coid, -1, 0, c);
  std::lock_guard<std::mutex> lock(mutex);
  ++num_colonne;
  return true;
}

void* interrupt_thread(void*) {
  coid_command = ConnectAttach(ND_LOCAL_NODE, 0, chid_command, _NTO_SIDE_CHANNEL, 0);
  coid = ConnectAttach(ND_LOCAL_NODE, 0, chid, _NTO_SIDE_CHANNEL, 0);
  posAxeFFT = 128;
  initRingTables();
  initColumnProcessing();
  bufferFill = 0;
  wait_cmd_exec = 0;
  SIGEV_UNBLOCK_INIT(&evt_timeout);
  if (!thread_loop.attachBoard(id, {settleBoardAttach, interruptHandler, &int_event, nullptr})) return nullptr;
  std::puts("debut du while");
  std::fflush(stdout);

  while (!thread_loop.stopRequested()) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      num_colonne = 0;
    }
    // A timer replay runs up to the ring's end: the position it holds there
    // is not taken for a wrap of the ring.
    while ((currentColumn() < buff_spectre_length || fftTimerStarted.load() == 1) && !thread_loop.stopRequested()) {
      TimerTimeout(CLOCK_REALTIME, _NTO_TIMEOUT_INTR, &evt_timeout, &t_timeout, nullptr);
      const bool timed_out = InterruptWait(0, nullptr) == -1;
      watchdogStartAcquisition(timed_out);
      if (timed_out) continue;
      // The column is the one current after the wait: a reset of the ring
      // meanwhile is not written over at a stale index.
      const int c = currentColumn();
      takeInterruptWake(c);
    }
    if (!thread_loop.stopRequested()) bufferFill = 1;
  }
  thread_loop.leave(id);
  return nullptr;
}

void quietBoardForExit(int timeout_ms) { thread_loop.quietForExit(id, timeout_ms); }
