#include "monitor/recording/pending_events.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "monitor/recording/buffer_files.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/state/event_list.h"

namespace {

constexpr const char* kPendingFolder = "redetection";
constexpr const char* kAsideFolder = "stored";  // inside the pending folder, during a save

struct PendingSet {
  std::string dir;     // the pending folder; empty: no set
  std::string target;  // the buffer directory it belongs to
  int from = -1;
  bool swapped = false;  // the windows stand in the buffer directory (a save is under way)
  // The swap's renames, undone in reverse order by a restore.
  std::vector<std::pair<std::string, std::string>> renames;
};
PendingSet pending;

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The number k of a file named "buffEvent<k>", or -1.
int eventNumberOf(const char* name) {
  constexpr size_t kBase = sizeof "buffEvent" - 1;
  if (std::strncmp(name, "buffEvent", kBase) != 0 || name[kBase] == 0) return -1;
  int k = 0;
  for (const char* p = name + kBase; *p; ++p) {
    if (*p < '0' || *p > '9' || k > 100000) return -1;
    k = k * 10 + (*p - '0');
  }
  return k;
}

// Removes a folder and the files in it and in its folders.
void removeFolder(const std::string& dir) {
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      const std::string path = dir + "/" + e->d_name;
      struct stat st;
      if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) removeFolder(path);
      else std::remove(path.c_str());
    }
    closedir(d);
  }
  rmdir(dir.c_str());
}

bool renameLogged(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) {
    pending.renames.emplace_back(from, to);
    return true;
  }
  std::perror(("Can't move " + from).c_str());
  return false;
}

}  // namespace

void beginPendingEventWindows(int from) {
  dropPendingEventWindows();
  const std::string target = readBufferDir();
  const std::string dir = target + "/" + kPendingFolder;
  removeFolder(dir);
  if (mkdir(dir.c_str(), 0700) != 0) {
    std::perror("error creating the folder of the new event windows");
    return;
  }
  pending.dir = dir;
  pending.target = target;
  pending.from = from < 0 ? 0 : from;
}

int storePendingEventWindow(long centre, int number) {
  if (pending.dir.empty() || number < pending.from) return -1;
  return saveRecordedEventWindow(centre, number, pending.dir);
}

bool eventWindowPending(int k) { return !pending.dir.empty() && !pending.swapped && k >= pending.from; }

std::string eventWindowPath(int k) {
  return bufferFilePath(eventWindowPending(k) ? pending.dir : readBufferDir(), "buffEvent", k);
}

int swapInPendingEventWindows() {
  if (pending.dir.empty()) return 1;
  pending.renames.clear();
  const std::string aside = pending.dir + "/" + kAsideFolder;
  if (!exists(aside) && mkdir(aside.c_str(), 0700) != 0) {
    std::perror("error creating the folder of the stored event windows");
    return -1;
  }
  bool ok = true;
  // Stored windows of numbers the list no longer has go aside.
  std::vector<std::string> stale;
  if (DIR* d = opendir(pending.target.c_str())) {
    while (dirent* e = readdir(d)) {
      const int k = eventNumberOf(e->d_name);
      if (k >= nb_event) stale.push_back(e->d_name);
    }
    closedir(d);
  }
  for (const std::string& name : stale) {
    if (!ok) break;
    ok = renameLogged(pending.target + "/" + name, aside + "/" + name);
  }
  // A stored window of the run's numbers is an old event's: aside too, even
  // where the run could not write its own.
  for (int k = pending.from; ok && k < nb_event; ++k) {
    const std::string name = "buffEvent" + std::to_string(k);
    const std::string fresh = pending.dir + "/" + name;
    const std::string stored = pending.target + "/" + name;
    if (exists(stored)) ok = renameLogged(stored, aside + "/" + name);
    if (ok && exists(fresh)) ok = renameLogged(fresh, stored);
  }
  if (!ok) {
    restoreSwappedEventWindows();
    return -1;
  }
  pending.swapped = true;
  return 1;
}

void restoreSwappedEventWindows() {
  for (auto it = pending.renames.rbegin(); it != pending.renames.rend(); ++it)
    if (std::rename(it->second.c_str(), it->first.c_str()) != 0) std::perror(("Can't move back " + it->second).c_str());
  pending.renames.clear();
  pending.swapped = false;
}

void dropPendingEventWindows() {
  if (!pending.dir.empty()) removeFolder(pending.dir);
  pending = PendingSet{};
}

void removeLeftoverEventWindows() {
  const std::string dir = readBufferDir() + "/" + kPendingFolder;
  if (exists(dir)) {
    std::printf("removing new event windows never saved: %s\n", dir.c_str());
    removeFolder(dir);
  }
}
