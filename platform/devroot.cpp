/*
 * Maps device paths into a root folder read from TCD_ROOT at each call, so a changed environment
 * takes effect at once; an empty value counts as unset.
 */
#include "platform/devroot.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#ifndef TCD_DEFAULT_ROOT
#define TCD_DEFAULT_ROOT "/var/lib/tcd/root"
#endif

namespace platform {

std::string deviceRoot() {
  const char* root = std::getenv("TCD_ROOT");
  std::string r = (root && *root) ? root : TCD_DEFAULT_ROOT;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

void anchorDeviceRoot() {
  const char* root = std::getenv("TCD_ROOT");
  if (!root || !*root || root[0] == '/') return;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(root, ec);
  // On failure the relative root stays in the environment unchanged.
  if (ec) return;
  std::string r = absolute.lexically_normal().string();
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  setenv("TCD_ROOT", r.c_str(), 1);
}

std::string devicePath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  const std::string root = deviceRoot();
  if (root == "/") return path;
  // The root must be followed by '/' or the end: with root "/a", "/a/x" is returned as it is, but
  // "/ab" becomes "/a/ab".
  if (path.compare(0, root.size(), root) == 0 &&
      (path.size() == root.size() || path[root.size()] == '/'))
    return path;
  return root + path;
}

bool deviceFileExists(const std::string& path) {
  struct stat st;
  return ::stat(devicePath(path).c_str(), &st) == 0;
}

}  // namespace platform
