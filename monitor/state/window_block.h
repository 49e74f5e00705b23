// Blocks of a window of the monitoring program under its dialogs: while a
// block lives the window takes no input and shows the block's cursor, and
// its destructor unblocks. Blocks of one window nest: it takes input again
// once the last of them ends.
#pragma once
#include "platform/gui/pt_loop.h"

// The cursor over the monitoring window while a settings dialog is open;
// the dialogs that keep the window's own cursor pass Ph_CURSOR_INHERIT.
inline constexpr unsigned short kDialogCursor = Ph_CURSOR_WAIT;

class WindowBlock {
 public:
  WindowBlock() = default;  // holds no block
  // Blocks the monitoring window with `cursor`; holds nothing while there is
  // no such window.
  explicit WindowBlock(unsigned short cursor);
  // Blocks `window` (nothing when it is null) with `cursor`.
  WindowBlock(unsigned short cursor, PtWidget_t* window);
  // Blocks every window shown but `except` (menus stay open), as a wait or
  // another program run over them does.
  static WindowBlock allWindows(unsigned short cursor, PtWidget_t* except = nullptr);
  ~WindowBlock() { end(); }
  WindowBlock(WindowBlock&& other) noexcept;
  WindowBlock& operator=(WindowBlock&& other) noexcept;
  WindowBlock(const WindowBlock&) = delete;
  WindowBlock& operator=(const WindowBlock&) = delete;

  // Ends what this holds first, then blocks anew: a dialog opened over the
  // window releases what an earlier one left.
  void block(unsigned short cursor = kDialogCursor);
  void block(unsigned short cursor, PtWidget_t* window);
  // Unblocks now; the destructor then has nothing left to do.
  void end();
  bool holds() const { return list_ != nullptr; }
  // The blocked windows, for the fixtures that block a stand-in by hand.
  PtBlockedList_t*& list() { return list_; }

 private:
  explicit WindowBlock(PtBlockedList_t* list) : list_(list) {}
  PtBlockedList_t* list_ = nullptr;
};

// The block of the dialog now open over the monitoring window. It is taken
// in the callback that opens the dialog and ended in the one that closes it,
// so it lives here, as long as the dialog; one such dialog at a time. Never
// destroyed: a dialog still open at exit leaves its window as it is.
WindowBlock& dialogBlock();
// The windows dialogBlock() holds (null when none), for the test fixtures
// that compare or set the list itself.
extern PtBlockedList_t*& list_blocked;
