// The one-shot latch that tells a program's GUI thread whether its interrupt
// thread has attached the board: the GUI must not send a board command
// before, and a fatal signal's handler must touch only a board the program
// attached. Whichever comes first settles it for good: the thread's attach,
// its failure, or the GUI giving up waiting. The program's read-only flag
// follows the outcome.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

enum class BoardAttach { Pending, Attached, Absent };

class AttachLatch {
 public:
  // readOnly: the program's flag, 1 while there is no board to drive.
  explicit AttachLatch(std::atomic<int>& readOnly) : readOnly_(readOnly) {}

  // Interrupt thread: false when the GUI had already given up (the board
  // must then be left alone).
  bool settle(BoardAttach outcome);
  // GUI thread: waits up to timeout_ms; a wait that expires settles Absent.
  // The read-only flag follows the outcome.
  BoardAttach wait(int timeout_ms);
  // The outcome so far; a plain atomic read, safe in a signal handler.
  BoardAttach state() const { return state_.load(); }
  // Back to Pending (tests).
  void reset();

 private:
  std::atomic<int>& readOnly_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<BoardAttach> state_{BoardAttach::Pending};
};
