// Which mode buttons the installed programs and the device type allow, and
// the mode the main window opens in.
#pragma once

struct ProgramPresence {
  bool tcdDevice;    // type_ondix "TCD": diagnostic only
  bool diag;         // "/home/tcddiag"
  bool monitor;      // "/home/tcdmonitor"
  bool compression;  // "/home/test_compression"
  bool co2;          // "/home/test_CO2"
};

struct ModeButtons {
  bool diagBlocked;
  bool monitorBlocked;
  bool testsBlocked;
  bool monitorOffScreen;  // with its background and key labels
  bool testsOffScreen;
  int mode;
};

// Looks for the programs in the device root.
ProgramPresence findPrograms(bool tcdDevice);
// Blocks the buttons of absent programs (a "TCD" device blocks monitoring
// and tests and opens in diagnostic mode). When the resulting mode's button
// is blocked, the first mode whose button is not (1, 2, 10) is chosen; a
// mode without a list (0 on a fresh device) is kept.
ModeButtons applyProgramPresence(const ProgramPresence& p, int mode);
