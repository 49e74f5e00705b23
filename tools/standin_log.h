// The command-line log of the stand-ins of programs tcdhome starts:
// TCD_STANDIN_LOG, default "/tmp/children.log" of the device root; one line
// a run, the arguments separated by '|'.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/devroot.h"

inline void logStandInCommandLine(int argc, char* argv[]) {
  const char* log = std::getenv("TCD_STANDIN_LOG");
  std::string path = log ? log : platform::devicePath("/tmp/children.log");
  if (FILE* f = std::fopen(path.c_str(), "a")) {
    for (int i = 0; i < argc; ++i) std::fprintf(f, "%s%s", i ? "|" : "", argv[i]);
    std::fprintf(f, "\n");
    std::fclose(f);
  }
}
