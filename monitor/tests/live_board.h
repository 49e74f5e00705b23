// Test helper: the simulated board with tcdmonitor's interrupt thread, so
// board commands are acknowledged, and the frames it logged.
#pragma once
#include <filesystem>

#include "devlib/tests/live_board.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/intake/board_attach.h"
#include "monitor/state/start_globals.h"

namespace monitor_test {

class LiveBoard : public testboard::LiveBoard {
 public:
  explicit LiveBoard(const std::filesystem::path& root)
      : testboard::LiveBoard(root, {interrupt_thread, resetBoardAttach, waitBoardAttach, stopInterruptThread, &chid,
                                    &chid_command}) {}
};

}  // namespace monitor_test
