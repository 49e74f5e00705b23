/*
 * Turns the raw arguments into a checked record without touching any program state. Three
 * arguments, counting the program name, are the minimum, and a directory is taken only when there
 * are exactly four. A null directory leaves a message but does not fail the parse.
 */
#include "diag/startup/command_line.h"

#include <cstdlib>

namespace {
std::string cut(const char* s, size_t n) {
  std::string out(s ? s : "");
  if (out.size() > n) out.resize(n);
  return out;
}
}  // namespace

DiagCommandLine parseDiagCommandLine(int argc, const char* const* argv) {
  DiagCommandLine cl;
  if (argc < 3) {
    cl.message = "missing arguments to launch tcddiag...";
    return cl;
  }
  if (argc == 4) {
    if (argv[3]) {
      cl.has_directory = true;
      cl.directory = cut(argv[3], 100);
    } else {
      cl.message = "argv[3] == NULL !!";
    }
  }
  cl.mode = argv[1] ? std::atoi(argv[1]) : 0;
  switch (cl.mode) {
    case 1: cl.name = cut(argv[2], 50); break;
    case 2: cl.name = cut(argv[2], 20); break;
    default:
      cl.message = "error reading mode_archive";
      return cl;
  }
  cl.ok = true;
  return cl;
}
