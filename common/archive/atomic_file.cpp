#include "common/archive/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

namespace {

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Six characters that differ between calls, threads and processes.
std::string uniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 random(std::random_device{}());
  const unsigned long mix = (unsigned long)getpid() * 2654435761UL + counter.fetch_add(1) * 40503UL + random();
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(6, 'a');
  unsigned long v = mix;
  for (char& c : s) {
    c = kChars[v % 62];
    v /= 62;
  }
  return s;
}

}  // namespace

AtomicFile::AtomicFile(std::string path, std::string tempName)
    : path_(std::move(path)), fixedTemp_(std::move(tempName)) {}

AtomicFile::~AtomicFile() { abandon(); }

bool AtomicFile::open() {
  abandon();
  auto slash = path_.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  // The file gets its mode from the open call itself: the process umask is
  // shared by every thread and must never be changed to learn or set it.
  int fd = -1;
  if (!fixedTemp_.empty()) {
    temp_ = folder + fixedTemp_;
    ::unlink(temp_.c_str());
    fd = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kDataFileMode);
  }
  for (int attempt = 0; fixedTemp_.empty() && attempt < 100 && fd < 0; ++attempt) {
    temp_ = folder + "." + base + "." + uniqueSuffix();
    fd = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kDataFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    int e = errno;
    temp_.clear();
    errno = e;
    return false;
  }
  file_ = fdopen(fd, "w+b");
  if (!file_) {
    int e = errno;
    close(fd);
    unlink(temp_.c_str());
    temp_.clear();
    errno = e;
    return false;
  }
  return true;
}

namespace {

// Puts `from` at `to` only when nothing has that name: the test and the
// rename are one step, so no other writer can slip in between.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without that rename: a hard link fails the same way on a
  // taken name.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return -1;
  // Nor links (a medium's file system): the name is looked at just before.
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from.c_str(), to.c_str());
}

}  // namespace

bool AtomicFile::commit() { return finish(true); }

bool AtomicFile::commitNew() { return finish(false); }

bool AtomicFile::finish(bool replace) {
  if (!file_) return false;
  bool ok = fflush(file_) == 0 && !ferror(file_);
  if (!ok) perror(("write " + temp_).c_str());
  if (ok && fsync(fileno(file_)) != 0) {
    perror(("fsync " + temp_).c_str());
    ok = false;
  }
  if (fclose(file_) != 0 && ok) {
    perror(("close " + temp_).c_str());
    ok = false;
  }
  file_ = nullptr;
  int renameError = 0;
  if (ok && (replace ? rename(temp_.c_str(), path_.c_str()) : renameNoReplace(temp_, path_)) != 0) {
    renameError = errno;
    perror(("rename " + path_).c_str());
    ok = false;
  }
  if (!ok) {
    const int e = renameError ? renameError : errno;
    unlink(temp_.c_str());
    temp_.clear();
    errno = e;
    return false;
  }
  temp_.clear();
  // The rename itself must reach the disk before the write counts as done.
  int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

void AtomicFile::abandon() {
  if (file_) {
    fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}
