/*
 * Runs the driver programs one at a time in waiting mode, so the USB start script begins only
 * after the kill script has ended; their exit statuses are dropped and callers get 0.
 */
#include "devlib/media_drivers.h"

#include <cstdio>

#include "platform/proc/pt_spawn.h"

namespace {

// The array must end with a null pointer; the cast only suits spawnv's parameter type.
int runWaited(const char* path, const char* const* args) {
  return spawnv(P_WAIT, path, const_cast<char* const*>(args));
}

int restartUsbDrivers(const char* message) {
  std::puts(message);
  const char* kill[] = {"/bin/kill_drivers_usb", nullptr};
  runWaited(kill[0], kill);
  const char* start[] = {"/bin/script_usb", nullptr};
  runWaited(start[0], start);
  return 0;
}

}  // namespace

int kill_driver_usb() { return restartUsbDrivers("Error Timeout access USB Key --> slay Driver"); }

int killRestartDriverUSB() { return restartUsbDrivers("Error Timeout access USB Key--> slay Driver"); }

int killDriverNet() {
  std::puts("erreur majeure: slay fs-cifs");
  const char* slay[] = {"/bin/slay", "-f", "-9", "fs-cifs", nullptr};
  runWaited(slay[0], slay);
  return 0;
}
