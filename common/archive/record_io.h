// Checked transfers of the record files: every item is written or read
// whole or the transfer is marked failed, with the item's message, and the
// following items are skipped. Counts read from a file are checked against
// the bytes that remain in it before anything is allocated for them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Bytes between the stream's position and its end, found by seeking: a
// stream over memory has no file to ask. 0 when unknown.
long bytesLeft(FILE* stream);

class RecordWriter {
 public:
  explicit RecordWriter(FILE* file) : file_(file) {}
  // Writes n bytes; on a short write prints `what` with perror and fails.
  bool bytes(const void* data, size_t n, const char* what);
  bool u32(uint32_t v, const char* what) { return bytes(&v, 4, what); }
  bool i32(int32_t v, const char* what) { return bytes(&v, 4, what); }
  bool zeros(size_t n, const char* what);
  bool ok() const { return ok_; }

 private:
  FILE* file_;
  bool ok_ = true;
};

class RecordReader {
 public:
  // end: byte offset the reader may not pass (-1: the end of the file).
  explicit RecordReader(FILE* file, long end = -1);
  // Reads n bytes; on a short read prints `what` and fails.
  bool bytes(void* data, size_t n, const char* what);
  bool u32(uint32_t* v, const char* what) { return bytes(v, 4, what); }
  bool i32(int32_t* v, const char* what) { return bytes(v, 4, what); }
  bool skip(size_t n, const char* what);
  // Marks the transfer failed with a message about a bad value; `told`, the
  // fault as a user reads it, is kept for failure() (what itself when empty).
  bool refuse(const char* what, const std::string& told = "");
  // The first bad value refused, as told; empty when none was (a transfer
  // cut short, or none failed).
  const std::string& failure() const { return failure_; }
  // Bytes left before the end.
  long remaining() const;
  bool ok() const { return ok_; }
  FILE* file() const { return file_; }
  long end() const { return end_; }

 private:
  FILE* file_;
  long end_;
  bool ok_ = true;
  std::string failure_;
};
