// The run of a program's interrupt thread around its own wait loop: the
// board's attach at the start, a stop asked of the loop from another thread,
// and the board left quiet at the end. Each program's interrupt thread owns one.
#pragma once
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdint>

#include "devlib/board_attach.h"
#include "platform/kernel/interrupt.h"

class InterruptLoop {
 public:
  // What a program's thread attaches the board with.
  struct Attach {
    bool (*settle)(BoardAttach outcome);  // the program's attach latch
    InterruptHandler handler;
    struct sigevent* event;  // the handler's wake-up, set up here
    // The program's own first accesses of the mapped board, before its
    // handler is attached (none: nullptr).
    void (*mapped)();
  };

  // intcsrAtRest: what the bridge's interrupt register holds once the board
  // is quiet; each program leaves it in its own way.
  explicit constexpr InterruptLoop(uint32_t intcsrAtRest) : intcsrAtRest_(intcsrAtRest) {}

  // Thread, at its start: takes the I/O privilege, forgets a stop asked of an
  // earlier run (a test's), attaches the board, then the handler to its
  // interrupt (its id into interruptId), turns the board's interrupts on and
  // settles the latch. False without a board (the program reviews only) or
  // when the GUI gave up waiting meanwhile (the board then left quiet). A
  // handler that cannot be attached ends the program. True: the loop runs
  // from here on, until its stop, also one asked before its first check.
  bool attachBoard(int& interruptId, const Attach& attach);
  // Thread: its loop runs from here on, on the calling thread. The attach
  // begins with it: once the latch is settled the GUI may end the program
  // before the loop has come to its first check, and must wait for it.
  void enter();
  // Thread, its loop ended: the board quiet, then the stop done with.
  void leave(int interruptId);
  // Whether the loop is asked to end (checked at each wake).
  bool stopRequested() const { return stop_.load(); }
  void requestStop() { stop_ = true; }

  // Leaves the board quiet: the interrupt is detached first, which waits for
  // a handler call in progress (it may be starting a DMA transfer) and ends
  // them, so that the interrupt register's write is the board's last.
  void quietBoard(int interruptId) const;
  // The last board accesses of a program that ends on a fatal signal: the
  // loop may be sending a command or starting a transfer, so it ends first,
  // unless this is its own thread or it is held past timeout_ms (by the
  // library lock the caller holds, say); then the board is left quiet. The
  // stop is asked whatever the loop's state: a loop not at its first check
  // yet ends there.
  void quietForExit(int interruptId, int timeout_ms);

 private:
  const uint32_t intcsrAtRest_;
  std::atomic<bool> stop_{false};
  // Set from the attach until the loop has left, with the thread it runs
  // on: an exit waits for that thread, unless it is that very thread (a
  // fatal signal handled on it).
  std::atomic<bool> running_{false};
  pthread_t thread_{};
};
