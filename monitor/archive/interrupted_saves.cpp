#include "monitor/archive/interrupted_saves.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <vector>

#include "common/archive/archive_file.h"
#include "common/archive/unfinished_write.h"
#include "monitor/recording/pending_events.h"
#include "platform/devroot.h"

namespace {

namespace fs = std::filesystem;

// ".<name>.XXXXXX": the temporary name of a write to <name> (six letters or
// digits, as the writer draws them).
bool temporaryOf(const std::string& file, std::string* name) {
  static const std::regex pattern(R"(\.(.+)\.[A-Za-z0-9]{6})");
  std::smatch m;
  if (!std::regex_match(file, m, pattern)) return false;
  *name = m[1];
  return true;
}

bool isRegular(const fs::path& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isStampedName(const std::string& name) {
  static const std::regex pattern(R"((monit|event)\d{6}_\d{6})");
  return std::regex_match(name, pattern);
}

bool isBufferFileName(const std::string& name) {
  static const std::regex pattern(R"(bufferOrder|(buffSpectre|buffCalcul|buffAnalogIO|buffEvent)\d+)");
  return std::regex_match(name, pattern);
}

// The files a save moved into "rep_<name>" before it was killed go back
// to the live folder; an emptied folder goes.
void moveBack(const fs::path& folder, const fs::path& live) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (isBufferFileName(it->path().filename().string()) && isRegular(it->path())) files.push_back(it->path());
  fs::create_directories(live, ec);
  for (const fs::path& f : files) {
    const fs::path to = live / f.filename();
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) continue;
    if (std::rename(f.c_str(), to.c_str()) == 0)
      std::printf("%s: back in %s, its save did not end\n", f.c_str(), live.c_str());
  }
  if (fs::is_empty(folder, ec) && !ec) fs::remove(folder, ec);
}

// The names of the archives whose temporary files were removed go to
// `unfinished`: their saves never ended.
int removeIn(const fs::path& folder, bool archives, std::set<std::string>* unfinished = nullptr) {
  std::vector<std::pair<fs::path, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name;
    if (!temporaryOf(it->path().filename().string(), &name) || !isRegular(it->path())) continue;
    // Any other name is an archive's rewritten in place: that archive is
    // there, and the temporary file holds (at most the start of) its card.
    const bool ours = archives ? name == RESTORE_ARCHIVE_NAME || isStampedName(name) ||
                                     (isRegular(folder / name) && isUnfinishedExamFile(it->path().string(), name))
                               : isBufferFileName(name);
    if (ours) found.emplace_back(it->path(), name);
  }
  int removed = 0;
  for (const auto& [path, name] : found) {
    if (!fs::remove(path, ec)) continue;
    std::printf("%s: left by an interrupted write, removed\n", path.c_str());
    ++removed;
    if (unfinished) unfinished->insert(name);
    // Only a new name's save moves files, and new names are time-stamped.
    if (!archives || name.rfind("monit", 0) != 0 || !isStampedName(name)) continue;
    const fs::path rep = folder / ("rep_" + name);
    if (fs::symlink_status(folder / name, ec).type() == fs::file_type::not_found && fs::is_directory(rep, ec) &&
        !fs::is_symlink(rep, ec))
      moveBack(rep, folder / ("rep_" + std::string(RESTORE_ARCHIVE_NAME)));
  }
  return removed;
}

// Event windows a save was swapping when it was killed, in every buffer
// folder: back as they were unless the archive of that save got in place.
// A save under the archive's own name rewrote it: its temporary file tells
// that it never ended. A save under a new name ended once that archive is
// there.
void settleEventWindowSwaps(const fs::path& folder, const std::set<std::string>& unfinished) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string rep = it->path().filename().string();
    if (rep.rfind("rep_", 0) != 0 || it->is_symlink(ec) || !it->is_directory(ec)) continue;
    settleInterruptedEventWindowSwap(it->path().string(), [&](const std::string& archive) {
      if (!unfinished.count(archive)) return true;
      return rep != "rep_" + archive && isRegular(folder / archive);
    });
  }
}

}  // namespace

int removeInterruptedSaves(const std::string& examDir) {
  const fs::path dir = platform::devicePath(examDir);
  const int buffers = removeIn(dir / ("rep_" + std::string(RESTORE_ARCHIVE_NAME)), false);
  std::set<std::string> unfinished;
  const int archives = removeIn(dir, true, &unfinished);
  settleEventWindowSwaps(dir, unfinished);
  return buffers + archives;
}
