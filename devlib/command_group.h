// Holds wait_cmd_exec at 1 while the GUI thread sends a group of board
// commands, so that the interrupt thread drops the front-keyboard codes that
// arrive meanwhile. Groups may nest (a key handler around the operations it
// calls): the flag goes back to 0 when the outermost group ends, on every
// path out of it.
#pragma once

#include "devlib/board_channel.h"

class CommandGroup {
 public:
  CommandGroup() {
    if (depth_++ == 0) wait_cmd_exec.store(1);
  }
  ~CommandGroup() {
    if (--depth_ == 0) wait_cmd_exec.store(0);
  }
  CommandGroup(const CommandGroup&) = delete;
  CommandGroup& operator=(const CommandGroup&) = delete;

 private:
  // Only the GUI thread opens groups.
  static inline thread_local int depth_ = 0;
};
