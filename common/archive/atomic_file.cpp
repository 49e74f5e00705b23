#include "common/archive/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

bool AtomicFile::commit() {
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
  if (ok && rename(temp_.c_str(), path_.c_str()) != 0) {
    perror(("rename " + path_).c_str());
    ok = false;
  }
  if (!ok) {
    unlink(temp_.c_str());
    temp_.clear();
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
