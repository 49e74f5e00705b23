// Stand-in for a program that tcdhome starts (examination or test program):
// appends its command line to a log and ends with a chosen status.
//   TCD_STANDIN_LOG     the log (default "/tmp/children.log" of the device root);
//                       one line a run, the arguments separated by '|'
//   TCD_STANDIN_WAIT    a file to wait for before ending (at most 20 s)
//   TCD_STANDIN_STATUS  the exit status (default 0)
//   TCD_STANDIN_WINDOW  when set, opens its own window on the display first,
//                       which takes the keyboard as an examination program's does
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/devroot.h"
#include "platform/gui/display.h"
#include "tools/standin_log.h"

int main(int argc, char* argv[]) {
  logStandInCommandLine(argc, argv);
  if (std::getenv("TCD_STANDIN_WINDOW")) {
    if (std::unique_ptr<gui::Display> window = gui::makeSdlDisplay(gui::kScreenW, gui::kScreenH)) {
      PhEvent_t ev;
      for (int i = 0; i < 20; ++i) {
        while (window->poll(ev)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }
  if (const char* wait = std::getenv("TCD_STANDIN_WAIT")) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (access(wait, F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const char* status = std::getenv("TCD_STANDIN_STATUS");
  return status ? std::atoi(status) : 0;
}
