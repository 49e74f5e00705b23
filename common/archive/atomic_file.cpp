#include "common/archive/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() { abandon(); }

bool AtomicFile::open() {
  abandon();
  auto slash = path_.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  temp_ = folder + "." + base + ".XXXXXX";
  int fd = mkstemp(temp_.data());
  if (fd < 0) {
    temp_.clear();
    return false;
  }
  // Same permissions as a file made by fopen under the process umask.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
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
