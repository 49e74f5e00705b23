#include "home/setup_backup.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/devroot.h"
#include "platform/proc/pt_spawn.h"

namespace {

// The set-up's items: their place on the device and their name in a backup.
struct SetupItem {
  const char* device;  // the item on the device
  const char* home;    // the device folder it is restored into
  const char* name;    // its name in the backup folder
  bool folder;
};
const SetupItem kItems[] = {
    {"/home/config/listProto", "/home/config", "listProto", false},
    {"/home/proto", "/home", "proto", true},
    {"/home/listConfig", "/home", "listConfig", true},
    {"/home/listTestsPhysio", "/home", "listTestsPhysio", true},
    {"/home/config/user.cfg", "/home/config", "user.cfg", false},
    {"/home/config/fileInit.cfg", "/home/config", "fileInit.cfg", false},
};

bool isDirectory(const std::string& devPath) {
  struct stat st;
  return stat(platform::devicePath(devPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& devPath) {
  struct stat st;
  return stat(platform::devicePath(devPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when the folder is where the set-up itself lives: saving there
// would empty the device's own folders before copying them onto themselves.
bool isSetupLocation(const std::string& folder) {
  std::error_code ec;
  for (const char* place : {"/home", "/home/config"})
    if (std::filesystem::equivalent(platform::devicePath(folder), platform::devicePath(place), ec)) return true;
  return false;
}

}  // namespace

int copySetupItem(const std::string& from, const std::string& to, bool folder) {
  const std::string src = platform::devicePath(from), dst = platform::devicePath(to);
  const char* argv[] = {"cp", folder ? "-Rf" : "-f", src.c_str(), dst.c_str(), nullptr};
  int ret = PtSpawnWait("/bin/cp", argv, nullptr, nullptr, nullptr);
  std::printf("cp %s %s ret %d\n", from.c_str(), to.c_str(), ret);
  return ret == 0 ? 0 : -1;
}

void emptyFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(platform::devicePath(folder), ec), end;
  // The iterator never yields "." and "..": every entry it gives goes.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code rm;
    std::filesystem::remove_all(it->path(), rm);
    if (rm) std::printf("unable to remove %s: %s\n", it->path().c_str(), rm.message().c_str());
  }
}

bool isBackupFolder(const std::string& folder) {
  for (const SetupItem& item : kItems) {
    const std::string path = folder + "/" + item.name;
    if (item.folder ? !isDirectory(path) : !isFile(path)) return false;
  }
  return true;
}

int save_config(const std::string& folder) {
  if (isSetupLocation(folder)) {
    std::printf("error copie %s: the set-up itself\n", folder.c_str());
    return -1;
  }
  // 0700: the folder must take the copies of the user who made it.
  if (!isDirectory(folder) && mkdir(platform::devicePath(folder).c_str(), 0700) != 0) {
    std::printf("error mkdir %s\n", folder.c_str());
    return -1;
  }
  // Every item goes into the folder itself: a folder's old copy is emptied
  // first, so that what was deleted on the device is gone from the backup,
  // and "cp -Rf" then fills it in place (never a nested copy).
  for (const SetupItem& item : kItems) {
    if (item.folder) emptyFolder(folder + "/" + item.name);
    if (copySetupItem(item.device, folder, item.folder) != 0) {
      std::printf("error copie %s\n", item.device);
      return -1;
    }
  }
  return 0;
}

int restoreConfig(const std::string& folder) {
  // The device's lists are emptied below: a folder missing an item must
  // not cost the device its protocols.
  if (!isBackupFolder(folder)) {
    std::printf("this is not a valid configuration!!\n");
    return -1;
  }
  for (const SetupItem& item : kItems) {
    const std::string from = folder + "/" + item.name;
    if (item.folder) emptyFolder(item.device);
    if (copySetupItem(from, item.home, item.folder) != 0) {
      std::printf("error copie %s\n", from.c_str());
      return -1;
    }
  }
  return 0;
}
