#include "home/setup_backup.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/archive/atomic_file.h"
#include "home/proto_list.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

namespace {

// The set-up's items: their place on the device and their name in a backup.
struct SetupItem {
  const char* device;  // the item on the device
  const char* name;    // its name in the backup folder
  bool folder;
};
const SetupItem kItems[] = {
    {"/home/config/listProto", "listProto", false},
    {"/home/proto", "proto", true},
    {"/home/listConfig", "listConfig", true},
    {"/home/listTestsPhysio", "listTestsPhysio", true},
    {"/home/config/user.cfg", "user.cfg", false},
    {"/home/config/fileInit.cfg", "fileInit.cfg", false},
};

// lstat of a device path: links are never followed.
bool entryIs(const std::string& devPath, mode_t type) {
  struct stat st;
  return lstat(platform::devicePath(devPath).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

bool exists(const std::string& devPath) {
  struct stat st;
  return lstat(platform::devicePath(devPath).c_str(), &st) == 0;
}

// True when the folder is where the set-up itself lives: saving there
// would put the device's own folders in place of themselves.
bool isSetupLocation(const std::string& folder) {
  std::error_code ec;
  for (const char* place : {"/home", "/home/config"})
    if (std::filesystem::equivalent(platform::devicePath(folder), platform::devicePath(place), ec)) return true;
  return false;
}

// The first line of a protocol list that names a file outside the
// protocol folder, as "listProto line N: <line>"; "" when none does.
std::string refusedListLine(const std::string& list) {
  std::string text;
  platform::readRegularFile(platform::devicePath(list), text);
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number)
    if (parseProtoLine(raw).refused) return "listProto line " + std::to_string(number) + ": " + raw;
  return "";
}

// Copies every item from one side into the stage; 0, or -1 after naming
// the item that failed.
int stageItems(const std::string& stage, bool fromDevice, const std::string& backup) {
  for (const SetupItem& item : kItems) {
    const std::string from = fromDevice ? std::string(item.device) : backup + "/" + item.name;
    const std::string to = stage + "/" + item.name;
    if ((item.folder ? copySetupFolder(from, to) : copySetupFile(from, to)) != 0) {
      std::printf("error copie %s\n", from.c_str());
      return -1;
    }
  }
  return 0;
}

// Where a save notes the stage it makes on the medium, so that a start
// after a kill finds it; the stage's name is chosen by the user's folder.
constexpr const char* kBackupStageNote = "/home/.setup_backup_stage";

void noteBackupStage(const std::string& stage) {
  AtomicFile note(platform::devicePath(kBackupStageNote));
  if (!note.open() || std::fputs(stage.c_str(), note.stream()) < 0 || !note.commit())
    std::printf("unable to note the stage %s: a kill would leave it until the next save\n", stage.c_str());
}

void dropBackupStageNote() { std::remove(platform::devicePath(kBackupStageNote).c_str()); }

// A noted stage is removed only when it still looks like one a save
// makes: ".<name>.new", and no way up.
bool isBackupStageName(const std::string& stage) {
  const size_t slash = stage.find_last_of('/');
  const std::string base = slash == std::string::npos ? stage : stage.substr(slash + 1);
  return !stage.empty() && stage[0] == '/' && stage.find("/../") == std::string::npos && base.size() > 5 &&
         base[0] == '.' && base.compare(base.size() - 4, 4, ".new") == 0;
}

std::string parentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string backupRefusal(const std::string& folder) {
  if (!entryIs(folder, S_IFDIR)) return folder + ": not a folder";
  for (const SetupItem& item : kItems) {
    const std::string path = folder + "/" + item.name;
    if (!entryIs(path, item.folder ? S_IFDIR : S_IFREG))
      return path + (item.folder ? ": not a folder" : ": not a file");
    if (item.folder) {
      std::string inner = unplainEntry(path);
      if (!inner.empty()) return inner;
    }
  }
  return refusedListLine(folder + "/listProto");
}

bool isBackupFolder(const std::string& folder) { return backupRefusal(folder).empty(); }

int save_config(const std::string& folder) {
  if (isSetupLocation(folder)) {
    std::printf("error copie %s: the set-up itself\n", folder.c_str());
    return -1;
  }
  const bool earlier = exists(folder);
  if (earlier && !entryIs(folder, S_IFDIR)) {
    std::printf("error mkdir %s\n", folder.c_str());
    return -1;
  }
  // The new copies are made beside the backup; a stage left by a kill goes first.
  const std::string stage = parentOf(folder) + "/." + baseOf(folder) + ".new";
  removeStage(stage);
  noteBackupStage(stage);
  // 0700: the folder must take the copies of the user who made it.
  if (mkdir(platform::devicePath(stage).c_str(), 0700) != 0) {
    std::printf("error mkdir %s\n", stage.c_str());
    return -1;
  }
  bool done = stageItems(stage, true, "") == 0;
  if (done && !earlier) {
    done = std::rename(platform::devicePath(stage).c_str(), platform::devicePath(folder).c_str()) == 0;
  } else if (done) {
    std::vector<StagedItem> items;
    for (const SetupItem& item : kItems) items.push_back({stage + "/" + item.name, folder + "/" + item.name});
    // The earlier backup's items end in the stage, removed below.
    done = switchStagedItems(items);
  }
  removeStage(stage);
  dropBackupStageNote();
  if (!done && earlier) std::printf("the earlier backup %s is kept\n", folder.c_str());
  return done ? 0 : -1;
}

int restoreConfig(const std::string& folder) {
  const std::string refusal = backupRefusal(folder);
  if (!refusal.empty()) {
    std::printf("this is not a valid configuration!!\n%s\n", refusal.c_str());
    return -1;
  }
  removeStage(SETUP_RESTORE_STAGE);
  if (mkdir(platform::devicePath(SETUP_RESTORE_STAGE).c_str(), 0755) != 0) {
    std::printf("error mkdir %s\n", SETUP_RESTORE_STAGE);
    return -1;
  }
  bool done = stageItems(SETUP_RESTORE_STAGE, false, folder) == 0;
  if (done) {
    std::vector<StagedItem> items;
    for (const SetupItem& item : kItems)
      items.push_back({std::string(SETUP_RESTORE_STAGE) + "/" + item.name, item.device});
    // The device's former set-up ends in the stage, removed below.
    done = switchStagedItems(items);
  }
  removeStage(SETUP_RESTORE_STAGE);
  if (!done) std::printf("the set-up is kept as it was\n");
  return done ? 0 : -1;
}

void removeInterruptedSetupStages() {
  if (exists(SETUP_RESTORE_STAGE)) {
    std::printf("a restore of the set-up was interrupted: its stage goes\n");
    removeStage(SETUP_RESTORE_STAGE);
  }
  std::string stage;
  if (!platform::readRegularFile(platform::devicePath(kBackupStageNote), stage)) return;
  if (isBackupStageName(stage)) {
    // The medium that held it may be away: the note waits for it.
    if (!exists(parentOf(stage))) return;
    if (exists(stage)) {
      std::printf("a backup of the set-up was interrupted: its stage %s goes\n", stage.c_str());
      removeStage(stage);
    }
  }
  dropBackupStageNote();
}
