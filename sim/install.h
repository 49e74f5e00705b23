// Installs the simulated devices in this process: the Doppler board behind
// the PCI layer and the keyboard micro-controller behind the serial ports of
// the device root. Programs call installSimulatedDevices() at the start of
// main; test fixtures call it (with their own scenario, after setting
// TCD_ROOT) in SetUp and uninstallSimulatedDevices() in TearDown.
#pragma once
#include <memory>

#include "sim/board.h"
#include "sim/keyboard_controller.h"
#include "sim/scenario.h"

namespace sim {

struct Devices {
  std::shared_ptr<Board> board;  // null with the "no-server" or "no-device" outcome
  std::shared_ptr<KeyboardController> keyboard;
};

// The scenario of TCD_BOARD_SCENARIO (or the default). Replaces devices
// installed before.
Devices installSimulatedDevices();
Devices installSimulatedDevices(const Scenario& scenario);
void uninstallSimulatedDevices();
// The installed devices (null when none).
Board* installedBoard();
KeyboardController* installedKeyboard();

}  // namespace sim
