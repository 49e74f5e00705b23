/*
 * Runs the thread that owns the board's interrupts and turns key statuses into key events. The
 * handler stores the status in status_simple, raises int_local and wakes the thread through
 * int_event; the loop decodes it with keyCodeOfStatus and calls send_key. The attach outcome is
 * published once per start by settleAttach, and waitBoardAttach sleeps until then. releaseBoard
 * and reclaimBoard bracket a child program, while releaseBoardForGood is for the end of the
 * process.
 */
#include "home/board_interrupts.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "devlib/board_channel.h"
#include "devlib/board_pci.h"
#include "devlib/front_keys.h"
#include "home/home_globals.h"
#include "platform/kernel/channel.h"
#include "platform/kernel/interrupt.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/timer_timeout.h"
#include "platform/pci/io.h"

std::atomic<int> int_local{0};
std::atomic<int> intDMA{0};

namespace {

// Must be initialized before InterruptAttach, because the handler returns its address.
struct sigevent int_event;
int id_interrupt = -1;
pthread_t interrupt_tid;
bool thread_started = false;
std::atomic<bool> stop_thread{false};
// Nothing else takes it in this program; kept for the loop's shape.
pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;

// Attach outcome: 0 pending, 1 attached, -1 absent.
std::mutex attach_mutex;
std::condition_variable attach_cv;
int attach_state = 0;
// Interrupts are held off for a child.
bool board_released = false;

// The mode flag changes under the same lock and before the notify, so a woken waiter finds
// modeReadOnly already settled.
void settleAttach(int state) {
  std::lock_guard<std::mutex> lock(attach_mutex);
  attach_state = state;
  modeReadOnly = state == 1 ? 0 : 1;
  attach_cv.notify_all();
}

uint32_t readIntcsr() { return in32(io_config_register_PCI + REG_INTCSR); }
void writeIntcsr(uint32_t v) { out32(io_config_register_PCI + REG_INTCSR, v); }

}  // namespace

// Status 0x12 gives key 0x12, while 0x52 gives -1 for its bit 0x40. Status 0xF4 with extended word
// 0x00230000 gives 0x23; 0x90 fits neither group and gives -1.
int keyCodeOfStatus(uint8_t status, uint32_t statusEtendu, bool commandPending) {
  if ((status & 0xF0) == 0xF0) {
    if ((status & 7) != 4) return -1;
    std::printf("send key cde etendue %lx\n", (unsigned long)statusEtendu);
    return commandPending ? -1 : int((statusEtendu >> 16) & 0xFF);
  }
  if (status < 0x80) {
    std::printf("send key cde simple %x\n", status);
    return (status & 0x40) || commandPending ? -1 : status & 0x3F;
  }
  return -1;
}

// Runs at interrupt time, so it only touches registers and flags; printing and key events are left
// to the thread. A null result leaves the thread asleep.
const struct sigevent* interruptHandler(void*, int) {
  uint32_t csr = readIntcsr();
  if (csr & INTCSR_LOCAL_ACTIVE) {
    intDMA = 0;
    int_local = 1;
    uint8_t s = in8(io_base_8 + 4);
    status_simple = s;
    if (readIntcsr() & INTCSR_LOCAL_ACTIVE) writeIntcsr(INTCSR_PCI_ENABLE);
    if (readBoardAnswer(s)) return &int_event;
    // The same test as for a simple key in keyCodeOfStatus: 0x12 wakes the thread, 0x52 and 0x90
    // do not.
    return s < 0x80 && !(s & 0x40) ? &int_event : nullptr;
  }
  if (csr & INTCSR_DMA1_ACTIVE) {
    intDMA = 1;
    // Read, then written back with the clear bit added, so the channel's other settings survive.
    out32(io_config_register_PCI + REG_DMACSR, in32(io_config_register_PCI + REG_DMACSR) | DMACSR1_CLEAR_INT);
    return &int_event;
  }
  return nullptr;
}

void* interrupt_thread(void*) {
  ConnectAttach(ND_LOCAL_NODE, 0, chid_command, _NTO_SIDE_CHANNEL, 0);
  int coid = ConnectAttach(ND_LOCAL_NODE, 0, chid, _NTO_SIDE_CHANNEL, 0);
  wait_cmd_exec = 0;
  // I/O privilege is needed before the port accesses and the interrupt attach below.
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  if (init_pci_board() == -1) {
    // No board: the device works read-only, without front-keyboard keys.
    settleAttach(-1);
    return nullptr;
  }
  SIGEV_INTR_INIT(&int_event);
  id_interrupt = InterruptAttach(int_IRQ, interruptHandler, nullptr, 0, _NTO_INTR_FLAGS_TRK_MSK);
  if (id_interrupt == -1) {
    std::fprintf(stderr, "InterruptAttach failed: %s\n", std::strerror(errno));
    std::exit(1);
  }
  // Enabled only once the handler is attached, so no interrupt comes without one to serve it.
  writeIntcsr(readIntcsr() | INTCSR_ENABLE_ALL);
  settleAttach(1);
  while (!stop_thread) {
    pthread_mutex_lock(&mutex);
    pthread_mutex_unlock(&mutex);
    // Bounded so that the thread can be stopped; a time-out is no wake-up.
    uint64_t timeout = 250'000'000;
    // Armed anew on each pass, as it covers only the next blocking call. 250,000,000 ns is 250 ms,
    // which bounds how late stop_thread is noticed.
    TimerTimeout(CLOCK_REALTIME, _NTO_TIMEOUT_INTR, nullptr, &timeout, nullptr);
    if (InterruptWait(0, nullptr) == -1) continue;
    if (int_local) {
      // Cleared before decoding, so a status arriving meanwhile can raise it again.
      int_local = 0;
      int code = keyCodeOfStatus(status_simple, status_etendu, wait_cmd_exec != 0);
      if (code >= 0) send_key(uint8_t(code));
    }
    // No input procedure: the pulse only wakes the loop.
    MsgSendPulse(coid, -1, 0, 0);
  }
  if (coid != -1) ConnectDetach(coid);
  return nullptr;
}

int startInterruptThread() {
  {
    std::lock_guard<std::mutex> lock(attach_mutex);
    // Reset before the thread exists, so a waiter cannot take the outcome of an earlier start.
    attach_state = 0;
  }
  stop_thread = false;
  int rc = platform::createThread(&interrupt_tid, 24, interrupt_thread, nullptr);
  thread_started = rc == 0;
  return rc;
}

void stopInterruptThread() {
  if (!thread_started) return;
  stop_thread = true;
  // Joined before the detach below, so the loop is no longer waiting on the interrupt when it
  // goes.
  pthread_join(interrupt_tid, nullptr);
  thread_started = false;
  if (id_interrupt != -1) {
    InterruptDetach(id_interrupt);
    id_interrupt = -1;
  }
  if (board_released) {
    InterruptEnable();
    board_released = false;
  }
}

bool waitBoardAttach(int timeout_ms) {
  std::unique_lock<std::mutex> lock(attach_mutex);
  // The predicate also covers an outcome settled before this call; a time-out returns false, like
  // an absent board.
  attach_cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), [] { return attach_state != 0; });
  return attach_state == 1;
}

void releaseBoard() {
  if (modeReadOnly != 0 || board_released) return;
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  InterruptDisable();
  // Remembered so that a second release does not disable twice and reclaimBoard enables once.
  board_released = true;
}

void reclaimBoard() {
  if (modeReadOnly != 0) return;
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  if (board_released) {
    InterruptEnable();
    board_released = false;
  }
  writeIntcsr(readIntcsr() | INTCSR_ENABLE_ALL);
}

void releaseBoardForGood() {
  if (modeReadOnly != 0) return;
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  // The board is silenced before its handler is detached.
  writeIntcsr(0);
  if (id_interrupt != -1) {
    InterruptDetach(id_interrupt);
    id_interrupt = -1;
  }
}
