/*
 * Clears leftover ".tmp" files from the restore, review and archive folders in one pass over each.
 * A candidate must be a regular file, and the name before ".tmp" must then pass a test that
 * depends on the folder: a fixed set of names for the two working sets, the file's content for the
 * archive.
 */
#include "diag/files/interrupted_writes.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/archive/unfinished_write.h"
#include "diag/exam/working_set.h"
#include "platform/devroot.h"

namespace {

constexpr const char kTmp[] = ".tmp";
constexpr size_t kTmpSize = sizeof kTmp - 1;

// lstat does not follow links, so a symbolic link with a matching name is left alone.
bool isRegular(const std::filesystem::path& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names a working set holds: the restore copy and "file_vaisseau<n>".
bool isWorkingSetName(const std::string& stem) {
  if (stem == "restoreExam.safe") return true;
  const std::string prefix = "file_vaisseau";
  if (stem.size() <= prefix.size() || stem.compare(0, prefix.size(), prefix) != 0) return false;
  // "file_vaisseau12" passes and "file_vaisseau1a" does not; the bare prefix was refused above.
  return stem.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

int removeFrom(const std::string& folder, bool archive) {
  namespace fs = std::filesystem;
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(platform::devicePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The size test comes first: it keeps the subtraction from wrapping on short names and skips a
    // file called just ".tmp".
    if (name.size() <= kTmpSize || name.compare(name.size() - kTmpSize, kTmpSize, kTmp) != 0) continue;
    const std::string stem = name.substr(0, name.size() - kTmpSize);
    if (!isRegular(it->path())) continue;
    if (archive ? isUnfinishedExamFile(it->path().string(), stem) : isWorkingSetName(stem)) found.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& p : found) {
    if (fs::remove(p, ec)) {
      std::printf("%s: left by an interrupted write, removed\n", p.c_str());
      ++removed;
    }
  }
  return removed;
}

}  // namespace

int removeInterruptedWrites(const std::string& archiveDir) {
  return removeFrom(DIR_RESTORE_EXAM, false) + removeFrom(DIR_REVIEW_EXAM, false) + removeFrom(archiveDir, true);
}
