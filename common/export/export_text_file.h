// A text export file written whole or not at all: printf-style lines go to a
// temporary file beside the destination, every write is checked, and only a
// file whose writes and close all succeeded takes the final name (an older
// file of that name stays as it was otherwise).
#pragma once
#include <string>

#include "common/archive/atomic_file.h"

class ExportTextFile {
 public:
  // path: the device path chosen in the export dialog.
  explicit ExportTextFile(const char* path);
  // false when the file cannot be created.
  bool open();
  // One formatted piece; a failed write marks the file as failed.
  void put(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // 0 when every write and the rename succeeded, else -1 (nothing renamed).
  int finish();
  // Gives the file up: the temporary file goes, an older file stays.
  void abandon();

 private:
  AtomicFile file_;
  bool ok_ = true;
};
