/*
 * Simulates hung media with files that list blocked path prefixes. The gate polls those files and
 * holds a caller until no prefix covers its path or a release is signalled, then fails the call.
 * Since the state is on disk, another process can start or end a hang.
 */
#include "platform/media/media_hang.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/devroot.h"

namespace platform {

namespace {

std::atomic<int> blocked{0};
// A count, not a flag: each waiter compares it with the value it started from, so one release
// frees present waiters and later calls can hang again.
std::atomic<unsigned> releases{0};

std::string hangFile(const std::string& driver) {
  return devicePath(std::string(kMediaStateDir) + "/hang." + driver);
}

// True when `prefix` is `path` or one of its parent folders.
bool covers(const std::string& prefix, const std::string& path) {
  if (prefix.empty() || path.compare(0, prefix.size(), prefix) != 0) return false;
  // The match must end at a folder boundary: /fs/usb covers /fs/usb/a but not /fs/usb2.
  return path.size() == prefix.size() || path[prefix.size()] == '/' || prefix.back() == '/';
}

bool hangs(const std::string& mapped) {
  // With the error code a missing state folder reads as no hangs instead of throwing.
  std::error_code ec;
  std::filesystem::directory_iterator it(devicePath(kMediaStateDir), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind("hang.", 0) != 0) continue;
    std::ifstream in(it->path());
    std::string line;
    while (std::getline(in, line))
      if (!line.empty() && covers(devicePath(line), mapped)) return true;
  }
  return false;
}

}  // namespace

void hangMedium(const std::string& driver, const std::string& path) {
  std::filesystem::create_directories(devicePath(kMediaStateDir));
  std::ofstream(hangFile(driver), std::ios::app) << path << "\n";
}

void endMediumHangs(const std::string& driver) { std::remove(hangFile(driver).c_str()); }

int mediaGate(const std::string& path) {
  const std::string mapped = devicePath(path);
  if (!hangs(mapped)) return 0;
  ++blocked;
  const unsigned start = releases.load();
  while (releases.load() == start && hangs(mapped)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  --blocked;
  // Set last because the file checks in the loop may change errno.
  errno = EIO;
  return -1;
}

int mediaAccess(const std::string& path, int mode) {
  if (mediaGate(path) != 0) return -1;
  return access(devicePath(path).c_str(), mode);
}

int mediaCallsBlocked() { return blocked.load(); }

void releaseMediaHangs() {
  ++releases;
  while (blocked.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace platform
