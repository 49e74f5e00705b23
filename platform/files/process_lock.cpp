#include "platform/files/process_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/files/error_words.h"

namespace platform {

namespace {

// A descriptor closed on every way out unless kept.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  int keep() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

constexpr int kFolder = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A FIFO or a device in the lock file's place is never waited on.
constexpr int kLockFile = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Errors of making a folder or a file where nothing can be made: a root
// that is read-only, not ours to write, or full.
bool nothingCanBeMade(int e) { return e == EROFS || e == EACCES || e == EPERM || e == ENOSPC || e == EDQUOT; }

// The folder `name` of `dir`, made when missing; -1 with errno set, and
// *making when it was missing and could not be made.
int openFolder(int dir, const char* name, bool* making) {
  const int fd = ::openat(dir, name, kFolder);
  if (fd >= 0 || errno != ENOENT) return fd;
  if (::mkdirat(dir, name, 0777) != 0 && errno != EEXIST) {
    *making = true;
    return -1;
  }
  return ::openat(dir, name, kFolder);
}

// The lock file `name` of `dir`, made when missing. Where nothing can be
// made, a file that is there is opened for reading, which its lock needs
// no more than; -1 with errno set, and *making when there was none.
int openLockFile(int dir, const char* name, bool* making) {
  int fd = ::openat(dir, name, O_RDWR | O_CREAT | kLockFile, 0644);
  if (fd >= 0 || !nothingCanBeMade(errno)) return fd;
  const int refused = errno;
  fd = ::openat(dir, name, O_RDONLY | kLockFile);
  if (fd < 0 && errno == ENOENT) {
    *making = true;
    errno = refused;
  }
  return fd;
}

// Why the name `name` of `dir` (the device path `where`) gave no lock:
// nothing could be made there, or it is damaged; a link is told as such
// (the system's words for it speak of loops and of folders).
ProcessLockOutcome failure(int dir, const char* name, const std::string& where, bool making, int e) {
  if (making && nothingCanBeMade(e)) return {ProcessLock::Unavailable, where, errorInWords(e)};
  struct stat st {};
  if (dir >= 0 && ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
    return {ProcessLock::Unusable, where, "a symbolic link, which the lock never follows"};
  return {ProcessLock::Unusable, where, errorInWords(e)};
}

std::vector<std::string> namesOf(const std::string& file) {
  std::vector<std::string> names;
  std::istringstream in(file);
  for (std::string name; std::getline(in, name, '/');)
    if (!name.empty()) names.push_back(name);
  return names;
}

}  // namespace

ProcessLockOutcome holdProcessLock(const std::string& root, const std::string& file) {
  const std::vector<std::string> names = namesOf(file);
  // The root itself is the one the user named, link or not.
  Descriptor dir(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (names.empty()) return {ProcessLock::Unusable, file, "no file name"};
  if (dir.get() < 0) return {ProcessLock::Unusable, "/", errorInWords(errno)};
  std::string where;
  bool making = false;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    where += "/" + names[i];
    Descriptor next(openFolder(dir.get(), names[i].c_str(), &making));
    if (next.get() < 0) return failure(dir.get(), names[i].c_str(), where, making, errno);
    dir = std::move(next);
  }
  where += "/" + names.back();
  Descriptor lock(openLockFile(dir.get(), names.back().c_str(), &making));
  if (lock.get() < 0) return failure(dir.get(), names.back().c_str(), where, making, errno);
  if (flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
    lock.keep();  // held for the life of the process
    return {ProcessLock::Held, "", ""};
  }
  const int e = errno;
  if (e == EWOULDBLOCK) return {ProcessLock::HeldElsewhere, "", ""};
  return {ProcessLock::Unusable, where, errorInWords(e)};
}

}  // namespace platform
