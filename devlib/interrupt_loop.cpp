/*
 * Brackets an interrupt thread's wait loop: attachBoard before it, leave after it, and
 * quietForExit from whichever thread ends the program. The threads meet in two atomics, stop_
 * asking the loop to end and running_ telling that it has not yet left.
 */
#include "devlib/interrupt_loop.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "devlib/board_pci.h"
#include "platform/kernel/thread.h"
#include "platform/pci/io.h"

bool InterruptLoop::attachBoard(int& interruptId, const Attach& attach) {
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  stop_ = false;
  enter();
  if (init_pci_board() == -1) {
    running_ = false;
    attach.settle(BoardAttach::Absent);
    return false;
  }
  if (attach.mapped) attach.mapped();
  SIGEV_INTR_INIT(attach.event);
  interruptId = InterruptAttach(int_IRQ, attach.handler, nullptr, 0, _NTO_INTR_FLAGS_TRK_MSK);
  if (interruptId == -1) {
    std::perror("InterruptAttach failed: ");
    std::exit(1);
  }
  const uintptr_t intcsr = io_config_register_PCI + REG_INTCSR;
  out32(intcsr, in32(intcsr) | INTCSR_ENABLE_ALL);
  if (!attach.settle(BoardAttach::Attached)) {
    // The GUI gave up waiting and runs read-only.
    quietBoard(interruptId);
    running_ = false;
    return false;
  }
  return true;
}

void InterruptLoop::enter() {
  // Stored before running_ is set, because quietForExit reads thread_ only once it has seen
  // running_ true.
  thread_ = pthread_self();
  running_ = true;
}

void InterruptLoop::leave(int interruptId) {
  quietBoard(interruptId);
  stop_ = false;
  // Cleared last: an exit waiting on it then makes its own board writes after this thread's.
  running_ = false;
}

void InterruptLoop::quietBoard(int interruptId) const {
  InterruptDetach(interruptId);
  out32(io_config_register_PCI + REG_INTCSR, intcsrAtRest_);
}

void InterruptLoop::quietForExit(int interruptId, int timeout_ms) {
  if (!(running_.load() && pthread_equal(pthread_self(), thread_))) {
    stop_ = true;
    // Polls in 2 ms steps, so a timeout of 10 gives at most five sleeps.
    for (int waited = 0; running_.load() && waited < timeout_ms; waited += 2) usleep(2000);
  }
  quietBoard(interruptId);
}
