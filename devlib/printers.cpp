/*
 * Makes sure a print spooler runs before printing, by looking for the device nodes it creates. A
 * spooler is started without waiting for its exit, then its node is polled a limited number of
 * times. The network printer is tried first when configured, but its result counts only if the USB
 * printer's node is absent.
 */
#include "devlib/printers.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "devlib/media_timing.h"
#include "platform/devroot.h"
#include "platform/print/pp_print.h"
#include "platform/proc/pt_spawn.h"

namespace {

bool present(const char* path) { return access(platform::devicePath(path).c_str(), F_OK) == 0; }

void startSpooler(const char* const* args) {
  std::puts("install spooler");
  spawnv(P_NOWAIT, "/usr/sbin/spooler", const_cast<char* const*>(args));
}

// The USB printer's spooler: 0 when "/dev/printers" appears within ten
// polls a second apart.
int startUsbSpooler() {
  // An existing folder means a spooler already runs, so no second one is started.
  if (present("/dev/printers")) {
    std::puts("access /dev/printers OK");
    return 0;
  }
  const char* args[] = {"/usr/sbin/spooler", "-d", "/dev/usbpar0", "-v", "-s", "/prn", nullptr};
  startSpooler(args);
  for (int i = 1; i <= 10; ++i) {
    mediaDelay(1000);
    std::printf("i=%d\n", i);
    if (present("/dev/printers")) return 0;
  }
  mediaDelay(1000);
  std::puts("imprimante non reconnue");
  return -1;
}

}  // namespace

int init_printer() {
  const bool net = present("/etc/netprinter");
  const int netResult = net ? init_netprinter() : -1;
  if (!present("/dev/usb")) {
    // Only the USB printer is missing: the program goes on (a recording
    // not yet saved must not be lost because a print was asked).
    errno = ENOENT;
    std::perror("unable to open /dev/usb");
    return netResult;
  }
  std::puts("ok to read /dev/usb");
  if (present("/dev/usbpar0")) {
    std::puts("access /dev/usbpar0 OK");
    return startUsbSpooler();
  }
  // Reached when USB exists but no USB printer is attached: a configured network printer then
  // decides the result.
  if (net) return netResult;
  std::puts("error /dev/usbpar0");
  return -1;
}

int init_netprinter() {
  if (present("/dev/printers")) {
    std::puts("access /dev/printers OK");
    return 0;
  }
  const char* args[] = {"/usr/sbin/spooler", "-d", "/dev/null", "-c", "/etc/printers/ps_net.cfg",
                        "-n", "netprinter", nullptr};
  startSpooler(args);
  // Eleven checks with ten pauses of 500 ms between them, about 5 s in all; the break avoids a
  // pause that no check would follow.
  for (int i = 1; i <= 11; ++i) {
    if (present("/dev/printers/netprinter")) return 0;
    if (i == 11) break;
    mediaDelay(500);
    std::printf("i=%d\n", i);
  }
  std::puts("imprimante non reconnue");
  return -1;
}

void affStatusNetPrinter(PpPrintContext_t* pc) {
  const char* name = pc ? PpGetPrinterName(pc) : nullptr;
  // A null context or one without a printer name is ignored, as is a printer of another name.
  if (!name || std::strcmp(name, "netprinter") != 0) return;
  const char* args[] = {"/home/statusPrint", nullptr};
  spawnv(P_NOWAIT, args[0], const_cast<char* const*>(args));
}
