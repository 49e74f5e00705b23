// Start-up of tcddiag: settings, device options, keyboard micro-controller,
// probe records, palettes, the command line, the signal handler, channels
// and pulse, and the acquisition thread.
#pragma once
#include "diag/startup/command_line.h"

// The initialisation sequence; 0. Ends the program (status -1) when the
// command line is short or names nothing that can be opened.
int start(int argc, char* argv[]);

// Carries out a parsed command line: archive directory, mode, and the
// protocol, restore copy or examination file it names. 0, or -1 when the
// program must end (message printed).
int applyDiagCommandLine(const DiagCommandLine& cl);

// SIGINT, SIGSEGV, SIGHUP, SIGTERM: the board's interrupts off and detached
// when this program attached it, then the end with status -1.
void signalHandler(int signo);
