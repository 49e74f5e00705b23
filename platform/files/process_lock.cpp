#include "platform/files/process_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform {

ProcessLock holdProcessLock(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Made when missing; in a folder that cannot be written, a file that is
  // there is opened for reading, which its lock needs no more than. A FIFO
  // or a device in its place is never waited on.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return ProcessLock::Unavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return ProcessLock::Held;  // fd kept open on purpose
  const int e = errno;
  close(fd);
  errno = e;
  return e == EWOULDBLOCK ? ProcessLock::HeldElsewhere : ProcessLock::Unavailable;
}

}  // namespace platform
