/*
 * Builds buffer paths from pathname_exam and the current file_mode at each call, so a result kept
 * across a change of exam or archive still names the old directory.
 */
#include "monitor/recording/recording_paths.h"

#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "platform/devroot.h"

std::string liveBufferDir() { return platform::devicePath(std::string(pathname_exam) + "/rep_saveMonitoring"); }

std::string archiveBufferDir(const char* name) {
  return platform::devicePath(std::string(pathname_exam) + "/rep_" + name);
}

std::string readBufferDir() { return file_mode == 2 ? archiveBufferDir(file_name) : liveBufferDir(); }

std::string bufferFilePath(const std::string& dir, const char* base, int n) {
  std::string p = dir + "/" + base;
  if (n >= 0) p += std::to_string(n);
  return p;
}
