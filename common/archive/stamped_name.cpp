/*
 * Forms a name from a prefix and a local time, then looks the name up in the archive folder and
 * moves one second on while it is held. The lookup only reads the folder: nothing is created or
 * reserved, so the name is free as of that moment.
 */
#include "common/archive/stamped_name.h"

#include <filesystem>

#include "platform/devroot.h"

namespace {

// The seconds of one day. The loop includes both ends, so 86401 names are tried.
constexpr int kLongestSearch = 86400;

bool taken(const std::string& dir, const std::string& name, bool withFolder) {
  std::error_code ec;
  // A dangling link or an unreadable entry still holds the name.
  if (std::filesystem::symlink_status(platform::devicePath(dir + "/" + name), ec).type() !=
      std::filesystem::file_type::not_found)
    return true;
  return withFolder && std::filesystem::symlink_status(platform::devicePath(dir + "/rep_" + name), ec).type() !=
                           std::filesystem::file_type::not_found;
}

}  // namespace

std::string stampedName(const char* prefix, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // The stamp takes 13 characters and the terminator, as in "251231_235959".
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%y%m%d_%H%M%S", &local);
  return std::string(prefix) + stamp;
}

std::string freeStampedName(const std::string& dir, const char* prefix, std::time_t start, bool withFolder) {
  for (int step = 0; step <= kLongestSearch; ++step) {
    std::string name = stampedName(prefix, start + step);
    if (!taken(dir, name, withFolder)) return name;
  }
  return "";
}
