// A modal dialog answered as the operator would: the test's thread opens it
// and waits in it, a script on another thread works it.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_loop.h"

// Runs `open` (which waits in a modal dialog) on this thread and `script`
// on another once `dialog` is up; a script that leaves the dialog open is
// ended by `way_out`, so no test can hang.
inline void answerDialog(const char* dialog, const std::function<void()>& open, const std::function<void()>& script,
                  const char* way_out) {
  std::atomic<bool> done{false};
  std::thread operator_([&] {
    if (td::waitWidget(dialog, "realized", "1", 5000)) script();
    if (td::get(dialog, "realized") == "1") {
      ADD_FAILURE() << dialog << " still open after the script";
      td::click(way_out);
    }
    done = true;
  });
  open();
  // The script's last look at the dialog needs the loop.
  while (!done) {
    PtBkgdHandlerProcess();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  operator_.join();
}
