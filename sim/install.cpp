/*
 * Holds the process's current simulated devices behind one mutex and registers the board with the
 * PCI layer; installing first takes down the previous set.
 */
#include "sim/install.h"

#include <mutex>

#include "platform/pci/device_model.h"

namespace sim {

namespace {

std::mutex installMutex;
Devices installed;

}  // namespace

Devices installSimulatedDevices() { return installSimulatedDevices(scenarioFromEnvironment()); }

Devices installSimulatedDevices(const Scenario& scenario) {
  // Must run before the lock is taken: it locks the same non-recursive mutex.
  uninstallSimulatedDevices();
  std::lock_guard<std::mutex> lock(installMutex);
  platform::pciSetServerPresent(scenario.pci != PciOutcome::NoServer);
  if (scenario.pci == PciOutcome::Present) {
    installed.board = std::make_shared<Board>(scenario);
    platform::pciAddDevice(installed.board);
  }
  installed.keyboard = std::make_shared<KeyboardController>();
  return installed;
}

void uninstallSimulatedDevices() {
  Devices old;
  {
    std::lock_guard<std::mutex> lock(installMutex);
    old = installed;
    installed = Devices{};
  }
  // Runs outside the lock; old keeps the board alive until it is unregistered.
  if (old.board) platform::pciRemoveDevice(old.board.get());
  platform::pciSetServerPresent(true);
}

// The pointer does not own the board, so it must not outlive the installation.
Board* installedBoard() {
  std::lock_guard<std::mutex> lock(installMutex);
  return installed.board.get();
}

KeyboardController* installedKeyboard() {
  std::lock_guard<std::mutex> lock(installMutex);
  return installed.keyboard.get();
}

}  // namespace sim
