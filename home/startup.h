// Start-up of the home program: language, archive paths, device options,
// keyboard micro-controller, empty current patient and user, signals, the
// GUI channel and pulse, and the interrupt thread.
#pragma once

// Home's own keys of the device options file, after the shared reader: the
// product label, and the probe flags whose missing keys mean "not fitted".
int readHomeOptionsInFile();
void initDefaultPatient();
// Fatal signals: the board is given up and the program ends.
void signalHandler(int signo);
// The display went away: the console says so, the examination program
// running (which lost the display too, and hands its board back) is waited
// for, then the board is given up as Alt+q gives it up and the program ends
// (-1).
[[noreturn]] void endWithoutDisplay();
// The whole sequence; 0, or exits with status 1 when the pulse cannot be made.
int start(int argc, char* argv[]);
