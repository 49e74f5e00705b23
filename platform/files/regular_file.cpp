#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

int openRegularFile(const std::string& path, off_t maxBytes) {
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  int refused = 0;
  if (!S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "%s: not a regular file, refused\n", path.c_str());
    refused = EINVAL;
  } else if (maxBytes >= 0 && st.st_size > maxBytes) {
    std::fprintf(stderr, "%s: %lld bytes, more than the %lld such a file may hold, refused\n", path.c_str(),
                 static_cast<long long>(st.st_size), static_cast<long long>(maxBytes));
    refused = EFBIG;
  }
  if (refused != 0) {
    ::close(fd);
    errno = refused;
    return -1;
  }
  // Reads of a regular file never block; the flag goes so that a caller
  // sees the usual blocking descriptor.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

FILE* fopenRegularFile(const std::string& path, off_t maxBytes) {
  const int fd = openRegularFile(path, maxBytes);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    const int e = errno;
    ::close(fd);
    errno = e;
  }
  return f;
}

bool readRegularFile(const std::string& path, std::string& out, off_t maxBytes) {
  out.clear();
  const int fd = openRegularFile(path, maxBytes);
  if (fd < 0) return false;
  char buf[8192];
  for (;;) {
    // Never more than the bound and one byte: a file that keeps growing
    // while read is refused there, not followed.
    size_t want = sizeof buf;
    if (maxBytes >= 0) want = std::min(want, size_t(maxBytes) + 1 - out.size());
    const ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return false;
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
    if (maxBytes >= 0 && out.size() > size_t(maxBytes)) {
      std::fprintf(stderr, "%s: grew past %lld bytes while read, refused\n", path.c_str(),
                   static_cast<long long>(maxBytes));
      ::close(fd);
      errno = EFBIG;
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace platform
