#include "common/archive/record_io.h"

#include <sys/stat.h>

#include <cerrno>

long bytesLeft(FILE* stream) {
  const long here = std::ftell(stream);
  if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(stream);
  std::fseek(stream, here, SEEK_SET);
  return end > here ? end - here : 0;
}

bool RecordWriter::bytes(const void* data, size_t n, const char* what) {
  if (!ok_) return false;
  if (n == 0) return true;
  if (!file_ || fwrite(data, 1, n, file_) != n) {
    if (errno == 0) errno = EIO;
    perror(what);
    ok_ = false;
  }
  return ok_;
}

bool RecordWriter::zeros(size_t n, const char* what) {
  static const uint8_t kZero[256] = {};
  while (ok_ && n > 0) {
    size_t k = n < sizeof kZero ? n : sizeof kZero;
    bytes(kZero, k, what);
    n -= k;
  }
  return ok_;
}

RecordReader::RecordReader(FILE* file, long end) : file_(file), end_(end) {
  if (end_ < 0 && file_) {
    struct stat st;
    if (fstat(fileno(file_), &st) == 0) end_ = static_cast<long>(st.st_size);
  }
}

long RecordReader::remaining() const {
  if (!file_) return 0;
  long pos = ftell(file_);
  if (pos < 0 || end_ < 0) return 0;
  return end_ > pos ? end_ - pos : 0;
}

bool RecordReader::bytes(void* data, size_t n, const char* what) {
  if (!ok_) return false;
  if (n == 0) return true;
  if (!file_ || static_cast<size_t>(remaining()) < n || fread(data, 1, n, file_) != n) {
    fprintf(stderr, "%s: file cut short\n", what);
    ok_ = false;
  }
  return ok_;
}

bool RecordReader::skip(size_t n, const char* what) {
  if (!ok_) return false;
  if (!file_ || static_cast<size_t>(remaining()) < n || fseek(file_, static_cast<long>(n), SEEK_CUR) != 0) {
    fprintf(stderr, "%s: file cut short\n", what);
    ok_ = false;
  }
  return ok_;
}

bool RecordReader::refuse(const char* what, const std::string& told) {
  if (ok_) {
    fprintf(stderr, "%s\n", what);
    failure_ = told.empty() ? what : told;
  }
  ok_ = false;
  return false;
}
