/*
 * Copies set-up files and folders between device paths and swaps finished copies with the live
 * items. A caller first clears a stage with removeStage, fills it with copySetupFile and
 * copySetupFolder, hands the pairs to switchStagedItems, then removes the stage, which by then
 * holds the former items. The copy and the check in unplainEntry share leftOutBecause, so what one
 * skips the other reports. Paths stay device paths between these functions and go through
 * platform::devicePath just before a system call.
 */
#include "home/setup_copy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/records/plain_name.h"
#include "platform/devroot.h"
#include "platform/proc/pt_spawn.h"

namespace {

enum EntryKind { ENTRY_MISSING, ENTRY_FILE, ENTRY_FOLDER, ENTRY_LINK, ENTRY_OTHER };

// The kind of a device path, its links not followed.
EntryKind entryKind(const std::string& devPath) {
  struct stat st;
  // Any lstat failure counts as missing, not just an absent entry.
  if (lstat(platform::devicePath(devPath).c_str(), &st) != 0) return ENTRY_MISSING;
  if (S_ISLNK(st.st_mode)) return ENTRY_LINK;
  if (S_ISREG(st.st_mode)) return ENTRY_FILE;
  if (S_ISDIR(st.st_mode)) return ENTRY_FOLDER;
  return ENTRY_OTHER;
}

// The names in a device folder, sorted so that copies run in one order.
bool folderNames(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  std::filesystem::directory_iterator it(platform::devicePath(folder), ec), end;
  if (ec) return false;
  for (; it != end; it.increment(ec)) {
    if (ec) return false;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return true;
}

// Why an entry is left out of a copy; nullptr for a plain file or folder.
const char* leftOutBecause(const std::string& name, EntryKind kind) {
  // The name is tested first, so a link with an unplain name is reported for its name.
  if (!isPlainName(name)) return "not a plain name";
  if (kind == ENTRY_LINK) return "a symbolic link";
  if (kind != ENTRY_FILE && kind != ENTRY_FOLDER) return "not a file or a folder";
  return nullptr;
}

// Exchanges the names of two device paths that both exist. A file system
// that cannot exchange (a FAT medium) gets three renames instead.
bool exchangeNames(const std::string& a, const std::string& b) {
  const std::string pa = platform::devicePath(a), pb = platform::devicePath(b);
  if (renameat2(AT_FDCWD, pa.c_str(), AT_FDCWD, pb.c_str(), RENAME_EXCHANGE) == 0) return true;
  // Only these two errors mean that the exchange itself is unsupported; on any other the renames
  // are not tried.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // For a staged "s/x" and a live "h/x": "h/x" becomes "s/x.aside", "s/x" becomes "h/x", then
  // "s/x.aside" becomes "s/x". If the second step fails, the live item gets its name back.
  const std::string aside = pa + ".aside";
  if (std::rename(pb.c_str(), aside.c_str()) != 0) return false;
  if (std::rename(pa.c_str(), pb.c_str()) != 0) {
    std::rename(aside.c_str(), pb.c_str());
    return false;
  }
  return std::rename(aside.c_str(), pa.c_str()) == 0;
}

// Switches one item; `moved` tells that the live one was missing and the
// staged one was only moved.
bool switchItem(const StagedItem& item, bool& moved) {
  // With no live item there is nothing to exchange, so a plain rename does; switchBack needs to
  // know which of the two was done.
  moved = entryKind(item.live) == ENTRY_MISSING;
  if (moved)
    return std::rename(platform::devicePath(item.staged).c_str(), platform::devicePath(item.live).c_str()) == 0;
  return exchangeNames(item.staged, item.live);
}

void switchBack(const StagedItem& item, bool moved) {
  // An exchange is its own inverse, so the same call undoes it; a moved item is renamed from live
  // to staged again.
  const bool back = moved ? std::rename(platform::devicePath(item.live).c_str(),
                                        platform::devicePath(item.staged).c_str()) == 0
                          : exchangeNames(item.staged, item.live);
  if (!back) std::printf("unable to put back %s: %s\n", item.live.c_str(), std::strerror(errno));
}

}  // namespace

int copySetupFile(const std::string& from, const std::string& to) {
  if (entryKind(to) == ENTRY_LINK) {
    std::printf("cp %s %s refused: the destination is a symbolic link\n", from.c_str(), to.c_str());
    return -1;
  }
  const std::string src = platform::devicePath(from), dst = platform::devicePath(to);
  // cp would wait on a FIFO for good or read a device without end.
  struct stat st;
  // stat follows links, so a link to a regular file passes here; copySetupFolder drops links
  // before it calls.
  if (stat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::printf("cp %s %s refused: the source is no regular file\n", from.c_str(), to.c_str());
    return -1;
  }
  const char* argv[] = {"cp", "-f", src.c_str(), dst.c_str(), nullptr};
  int ret = PtSpawnWait("/bin/cp", argv, nullptr, nullptr, nullptr);
  std::printf("cp %s %s ret %d\n", from.c_str(), to.c_str(), ret);
  return ret == 0 ? 0 : -1;
}

int copySetupFolder(const std::string& from, const std::string& to) {
  std::vector<std::string> names;
  // Tested before the mkdir, so an unreadable source, or one that is a link to a folder, creates
  // nothing.
  if (entryKind(from) != ENTRY_FOLDER || !folderNames(from, names)) {
    std::printf("unable to read the folder %s\n", from.c_str());
    return -1;
  }
  // An existing destination fails here, so a copy never merges into older content; the parent must
  // already exist.
  if (mkdir(platform::devicePath(to).c_str(), 0755) != 0) {
    std::printf("error mkdir %s\n", to.c_str());
    return -1;
  }
  for (const std::string& name : names) {
    const std::string src = from + "/" + name, dst = to + "/" + name;
    const EntryKind kind = entryKind(src);
    if (const char* why = leftOutBecause(name, kind)) {
      std::printf("%s left out: %s\n", src.c_str(), why);
      // Leaving an entry out is no failure: the copy can still return 0.
      continue;
    }
    // What was copied before a failure stays in place; the caller removes it with the whole stage.
    if ((kind == ENTRY_FOLDER ? copySetupFolder(src, dst) : copySetupFile(src, dst)) != 0) return -1;
  }
  return 0;
}

std::string unplainEntry(const std::string& folder) {
  std::vector<std::string> names;
  if (!folderNames(folder, names)) return folder + ": unreadable folder";
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    const EntryKind kind = entryKind(path);
    if (const char* why = leftOutBecause(name, kind)) return path + ": " + why;
    // Subfolders are searched as they come up in sorted order, and the first fault found at any
    // depth ends the search.
    if (kind == ENTRY_FOLDER) {
      std::string inner = unplainEntry(path);
      if (!inner.empty()) return inner;
    }
  }
  return "";
}

bool switchStagedItems(const std::vector<StagedItem>& items) {
  // Remembers for each switched item how it was switched, for the way back.
  std::vector<bool> moved(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    bool m = false;
    if (switchItem(items[i], m)) {
      moved[i] = m;
      continue;
    }
    // If item 2 fails, the loop below puts back item 1, then item 0; item 2 itself is not touched
    // by it.
    std::printf("unable to switch in %s: %s\n", items[i].live.c_str(), std::strerror(errno));
    while (i-- > 0) switchBack(items[i], moved[i]);
    return false;
  }
  return true;
}

void removeStage(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(platform::devicePath(folder), ec);
  // The failure is only printed; a later mkdir of the same stage then fails on what is left.
  if (ec) std::printf("unable to remove %s: %s\n", folder.c_str(), ec.message().c_str());
}
