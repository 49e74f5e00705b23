/*
 * Simulates mounts with symlinks in the device root: a device node is read as a text file, and the
 * mount point becomes a link to the folder it names. With the enumerate flag, mount creates
 * partition node files instead and leaves the mount point alone. New links are noted in a mount
 * table file, which unmountMedia reads back to find what to remove. All state lives in files, none
 * in memory between calls.
 */
#include "platform/media/media_mount.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/devroot.h"
#include "platform/media/media_hang.h"

namespace fs = std::filesystem;

namespace {

struct DeviceNode {
  std::string folder;
  std::vector<std::pair<std::string, std::string>> partitions;
  bool fail = false;
  bool unreadable = false;
};

// Lines without '=' and unknown keys are skipped, so false only means that the node file could not
// be opened.
bool readNode(const std::string& special, DeviceNode& node) {
  std::ifstream in(platform::devicePath(special));
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "folder") {
      node.folder = value;
    } else if (key == "partition") {
      // Splits at the first space, so the folder part may itself contain spaces.
      const size_t sp = value.find(' ');
      if (sp != std::string::npos) node.partitions.emplace_back(value.substr(0, sp), value.substr(sp + 1));
    } else if (key == "fail") {
      node.fail = value == "1";
    } else if (key == "unreadable") {
      node.unreadable = value == "1";
    }
  }
  return true;
}

std::string mountTable() { return platform::devicePath(std::string(platform::kMediaStateDir) + "/mounts"); }

int fail(int err) {
  errno = err;
  return -1;
}

int enumerate(const DeviceNode& node) {
  for (const auto& [partition, folder] : node.partitions) {
    const std::string path = platform::devicePath(partition);
    // An existing partition node is left as it is, so enumerating twice does not overwrite one
    // that a fixture wrote.
    if (access(path.c_str(), F_OK) == 0) continue;
    std::ofstream(path) << "folder=" << folder << "\n";
  }
  return 0;
}

}  // namespace

int mount(const char* special, const char* dir, int flags, const char*, const void*, int) {
  if (!special || !dir) return fail(EINVAL);
  if (platform::mediaGate(special) != 0 || platform::mediaGate(dir) != 0) return -1;
  DeviceNode node;
  if (!readNode(special, node)) return fail(ENOENT);
  if (flags & _MOUNT_ENUMERATE) return enumerate(node);
  if (node.fail) return fail(EIO);
  const fs::path point = platform::devicePath(dir);
  std::error_code ec;
  // is_symlink looks at the link itself, so even a dangling link from an earlier mount is
  // replaced, while anything else standing there gives EBUSY.
  if (fs::is_symlink(point, ec)) {
    fs::remove(point, ec);
  } else if (fs::exists(point, ec)) {
    return fail(EBUSY);
  }
  fs::create_directories(point.parent_path(), ec);
  std::string target = platform::devicePath(node.folder);
  // The link dangles as long as the folder has no such entry: mount returns 0, yet access through
  // the mount point fails.
  if (node.unreadable) target += "/.medium-unreadable";
  if (symlink(target.c_str(), point.c_str()) != 0) return -1;
  fs::create_directories(platform::devicePath(platform::kMediaStateDir), ec);
  std::ofstream(mountTable(), std::ios::app) << dir << "\n";
  return 0;
}

namespace platform {

void unmountMedia() {
  std::ifstream in(mountTable());
  std::string dir;
  std::error_code ec;
  // Checking for a link skips a folder listed twice, whose link is already gone, and spares a real
  // folder.
  while (std::getline(in, dir))
    if (!dir.empty() && fs::is_symlink(devicePath(dir), ec)) fs::remove(devicePath(dir), ec);
  std::remove(mountTable().c_str());
}

}  // namespace platform
