/*
 * Reads and writes whole records, and replaces a file only after its new content is complete and
 * synced.
 */
#include "diag/files/file_io.h"

#include <unistd.h>

// With n 0, fread returns 0 items, which would pass for a failure, so an empty record succeeds
// without a call.
bool readExact(FILE* stream, void* data, size_t n) {
  return n == 0 || std::fread(data, n, 1, stream) == 1;
}

bool writeExact(FILE* stream, const void* data, size_t n) {
  return n == 0 || std::fwrite(data, n, 1, stream) == 1;
}

bool atEndFrom(FILE* stream, long offset) {
  std::clearerr(stream);
  return offset >= 0 && std::fseek(stream, offset, SEEK_SET) == 0 && bytesLeft(stream) == 0;
}

int writeFileReplacing(const std::string& path, const std::function<int(FILE*)>& writer) {
  const std::string tmp = path + ".tmp";
  FILE* out = std::fopen(tmp.c_str(), "wb");
  if (!out) {
    std::perror(tmp.c_str());
    return 1;
  }
  int result = writer(out);
  if (result == 0 && (std::fflush(out) != 0 || fsync(fileno(out)) != 0)) {
    std::perror("sync");
    result = 1;
  }
  // The stream is closed even after a failure, and an earlier error code is kept over a failed
  // close.
  if (std::fclose(out) != 0 && result == 0) result = 1;
  if (result == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::perror("rename");
    result = 1;
  }
  if (result != 0) std::remove(tmp.c_str());
  return result;
}
