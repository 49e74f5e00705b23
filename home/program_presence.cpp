/*
 * Checks which programs are installed and derives from that the mode buttons and the opening mode.
 * The flags are all set first, because the choice of a mode at the end depends on them.
 */
#include "home/program_presence.h"

#include <unistd.h>

#include "home/home_globals.h"
#include "platform/devroot.h"

namespace {

// Tests existence only, not the right to execute.
bool present(const char* path) { return access(platform::devicePath(path).c_str(), F_OK) == 0; }

}  // namespace

ProgramPresence findPrograms(bool tcdDevice) {
  return {tcdDevice, present("/home/tcddiag"), present("/home/tcdmonitor"), present("/home/test_compression"),
          present("/home/test_CO2")};
}

ModeButtons applyProgramPresence(const ProgramPresence& p, int mode) {
  ModeButtons b{};
  b.mode = mode;
  if (p.tcdDevice) {
    b.monitorBlocked = b.testsBlocked = true;
    b.monitorOffScreen = b.testsOffScreen = true;
    b.mode = MODE_DIAGNOSTIC;
  }
  if (!p.diag) b.diagBlocked = true;
  if (!p.monitor) b.monitorBlocked = true;
  if (!p.compression) b.testsBlocked = true;
  // Either missing test program blocks the tests; of the two, only test_CO2 also takes them off
  // screen.
  if (!p.co2) {
    b.testsBlocked = true;
    b.testsOffScreen = true;
  }
  auto blocked = [&](int m) {
    return m == MODE_DIAGNOSTIC ? b.diagBlocked : m == MODE_MONITORING ? b.monitorBlocked : b.testsBlocked;
  };
  bool listMode = b.mode == MODE_DIAGNOSTIC || b.mode == MODE_MONITORING || b.mode == MODE_TESTS_PHYSIO;
  // If monitoring is blocked and diagnostic is not, mode 2 becomes 1; with all three blocked the
  // mode stays.
  if (listMode && blocked(b.mode)) {
    for (int m : {MODE_DIAGNOSTIC, MODE_MONITORING, MODE_TESTS_PHYSIO})
      if (!blocked(m)) {
        b.mode = m;
        break;
      }
  }
  return b;
}
