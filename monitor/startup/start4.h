// Start-up of tcdmonitor, run once in the GUI thread before any window
// exists: settings, command line, channels and pulse, the interrupt and
// writer threads, and the GUI thread's real-time policy.
#pragma once

// 0, or -1 when the save directory cannot be created (no channel, pulse or
// thread then exists).
int start4(int argc, const char** argv);
// Installed for SIGINT, SIGSEGV, SIGHUP and SIGTERM; ends with status 255.
void signalHandler(int signo);
