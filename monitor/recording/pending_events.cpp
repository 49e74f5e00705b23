#include "monitor/recording/pending_events.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "common/archive/atomic_file.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/state/event_list.h"

namespace {

// A set lives in one of two folders: a run writes beside the set waiting.
constexpr const char* kSetFolders[] = {"redetection", "redetection.new"};
constexpr const char* kAsideFolder = "stored";  // inside the set's folder, during a save
constexpr const char* kPlanFile = "swap";       // inside the set's folder, while new windows stand in place

struct PendingSet {
  std::string dir;     // the set's folder; empty: no set
  std::string target;  // the buffer directory it belongs to
  int from = -1;
  std::set<int> windowless;  // events of the set that have no window (none to carry)
  bool swapped = false;      // the windows stand in the buffer directory (a save is under way)
  // The swap's renames, undone in reverse order by a restore; the first
  // `aside` of them set the stored windows aside.
  std::vector<std::pair<std::string, std::string>> renames;
  size_t aside = 0;
};
PendingSet pending;  // waiting for a save
PendingSet next;     // being written by a run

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

// The names of the event windows in a folder numbered `from` and above.
std::vector<std::string> eventWindowsIn(const std::string& dir, int from) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (eventNumberOf(e->d_name) >= from) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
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

std::string windowIn(const std::string& dir, int k) { return bufferFilePath(dir, "buffEvent", k); }

// What a start needs to undo a swap: from which number the new windows
// stand in place, and the archive whose save it was.
struct SwapPlan {
  int from = -1;
  std::string archive;
};

bool writePlan(const std::string& dir, const SwapPlan& plan) {
  AtomicFile out(dir + "/" + kPlanFile);
  if (!out.open()) return false;
  std::fprintf(out.stream(), "from %d\narchive %s\n", plan.from, plan.archive.c_str());
  return out.commit();
}

bool readPlan(const std::string& dir, SwapPlan* plan) {
  FILE* f = std::fopen((dir + "/" + kPlanFile).c_str(), "r");
  if (!f) return false;
  char name[64] = "";
  const bool ok = std::fscanf(f, "from %d\narchive %63s", &plan->from, name) == 2 && plan->from >= 0;
  std::fclose(f);
  plan->archive = name;
  return ok;
}

void removePlan() {
  if (!pending.dir.empty()) std::remove((pending.dir + "/" + kPlanFile).c_str());
}

// Gives the set's folder back: what was set aside first, so that a plan is
// never found without it and taken to bring it back.
void removeSet(const std::string& dir) {
  if (dir.empty()) return;
  removeFolder(dir + "/" + kAsideFolder);
  std::remove((dir + "/" + kPlanFile).c_str());
  removeFolder(dir);
}

}  // namespace

void beginPendingEventWindows(int from) {
  abandonPendingEventWindows();
  const std::string target = readBufferDir();
  std::string dir = target + "/" + kSetFolders[0];
  if (dir == pending.dir) dir = target + "/" + kSetFolders[1];
  removeFolder(dir);
  if (mkdir(dir.c_str(), 0700) != 0) {
    std::perror("error creating the folder of the new event windows");
    return;
  }
  next.dir = dir;
  next.target = target;
  next.from = from < 0 ? 0 : from;
}

std::string nextEventWindowPath(int number) { return next.dir.empty() ? "" : windowIn(next.dir, number); }

int storePendingEventWindow(long centre, int number) {
  if (next.dir.empty() || number < next.from) return -1;
  return saveRecordedEventWindow(centre, number, next.dir);
}

int carryEventWindow(int k, int number) {
  if (next.dir.empty() || number < next.from) return -1;
  const std::string from = eventWindowPath(k);
  if (!exists(from)) {
    next.windowless.insert(number);
    return 0;
  }
  // The stored window itself, under a second name: no room taken, and a
  // swap moves either name without touching its bytes.
  const std::string to = nextEventWindowPath(number);
  std::remove(to.c_str());
  if (::link(from.c_str(), to.c_str()) == 0) return 1;
  std::error_code ec;
  if (std::filesystem::copy_file(from, to, ec)) return 1;
  std::printf("error writing %s: %s\n", to.c_str(), ec.message().c_str());
  std::remove(to.c_str());
  return -1;
}

void commitPendingEventWindows() {
  if (next.dir.empty()) return;
  removeSet(pending.dir);
  pending = std::move(next);
  next = PendingSet{};
}

void abandonPendingEventWindows() {
  if (!next.dir.empty()) removeFolder(next.dir);
  next = PendingSet{};
}

bool eventWindowPending(int k) { return !pending.dir.empty() && !pending.swapped && k >= pending.from; }

std::string eventWindowPath(int k) { return windowIn(eventWindowPending(k) ? pending.dir : readBufferDir(), k); }

int swapInPendingEventWindows(const std::string& archive) {
  if (pending.dir.empty()) return 1;
  // A stored window is set aside only when the set has the window that
  // takes its place: an event never loses the window it had.
  for (int k = pending.from; k < nb_event; ++k)
    if (!pending.windowless.count(k) && !exists(windowIn(pending.dir, k))) {
      std::printf("buffEvent%d of the new detection is missing: the stored windows stay\n", k);
      return -1;
    }
  pending.renames.clear();
  const std::string aside = pending.dir + "/" + kAsideFolder;
  if (!exists(aside) && mkdir(aside.c_str(), 0700) != 0) {
    std::perror("error creating the folder of the stored event windows");
    return -1;
  }
  // Every stored window from the set's first number on goes aside, those of
  // numbers the list no longer has with them; only then does the plan say
  // that what stands there from that number on is new.
  bool ok = true;
  for (const std::string& name : eventWindowsIn(pending.target, pending.from)) {
    if (!ok) break;
    ok = renameLogged(pending.target + "/" + name, aside + "/" + name);
  }
  pending.aside = pending.renames.size();
  if (ok && !writePlan(pending.dir, {pending.from, archive})) {
    std::printf("error writing the plan of the event windows' swap\n");
    ok = false;
  }
  for (int k = pending.from; ok && k < nb_event; ++k)
    if (exists(windowIn(pending.dir, k))) ok = renameLogged(windowIn(pending.dir, k), windowIn(pending.target, k));
  if (!ok) {
    restoreSwappedEventWindows();
    return -1;
  }
  pending.swapped = true;
  return 1;
}

void restoreSwappedEventWindows() {
  for (size_t i = pending.renames.size(); i-- > 0;) {
    // The new windows are out: from here on the stored ones come back, and
    // a start must not take them for new ones.
    if (i + 1 == pending.aside) removePlan();
    const auto& [from, to] = pending.renames[i];
    if (std::rename(to.c_str(), from.c_str()) != 0) std::perror(("Can't move back " + to).c_str());
  }
  removePlan();
  pending.renames.clear();
  pending.aside = 0;
  pending.swapped = false;
}

void dropPendingEventWindows() {
  abandonPendingEventWindows();
  removeSet(pending.dir);
  pending = PendingSet{};
}

void removeLeftoverEventWindows() {
  for (const char* folder : kSetFolders) {
    const std::string dir = readBufferDir() + "/" + folder;
    if (!exists(dir)) continue;
    std::printf("removing new event windows never saved: %s\n", dir.c_str());
    removeFolder(dir);
  }
}

void settleInterruptedEventWindowSwap(const std::string& dir, const std::function<bool(const std::string&)>& saved) {
  for (const char* folder : kSetFolders) {
    const std::string set = dir + "/" + folder;
    const std::string aside = set + "/" + kAsideFolder;
    if (!exists(aside)) continue;
    SwapPlan plan;
    const bool planned = readPlan(set, &plan);
    if (planned && saved(plan.archive)) {
      std::printf("%s: the save of %s ended, the windows it replaced go\n", set.c_str(), plan.archive.c_str());
    } else {
      // The archive names the stored windows: the new ones that stand in
      // their places go, and the stored ones come back.
      if (planned)
        for (const std::string& name : eventWindowsIn(dir, plan.from)) std::remove((dir + "/" + name).c_str());
      for (const std::string& name : eventWindowsIn(aside, 0))
        if (std::rename((aside + "/" + name).c_str(), (dir + "/" + name).c_str()) != 0)
          std::perror(("Can't move back " + name).c_str());
      std::printf("%s: its save did not end, the stored event windows are back\n", set.c_str());
    }
    removeSet(set);
  }
}
