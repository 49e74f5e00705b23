// The command line of tcddiag: mode (1 protocol, 2 examination archive),
// name, and an optional archive directory.
#pragma once
#include <string>

struct DiagCommandLine {
  bool ok = false;          // false: the program ends with status -1
  int mode = 0;             // mode_archive
  std::string name;         // protocol (50 bytes at most) or examination file (20)
  bool has_directory = false;
  std::string directory;    // pathname_exam (100 bytes at most)
  std::string message;      // console line when not ok
};

DiagCommandLine parseDiagCommandLine(int argc, const char* const* argv);
