/*
 * Sends formatted pieces to an AtomicFile and remembers the first failure, which finish() turns
 * into giving the file up.
 */
#include "common/export/export_text_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "platform/devroot.h"

ExportTextFile::ExportTextFile(const char* path) : file_(platform::devicePath(path)) {}

bool ExportTextFile::open() { return file_.open(); }

void ExportTextFile::put(const char* format, ...) {
  // After one failure later pieces are dropped.
  if (!ok_ || !file_.stream()) return;
  va_list args;
  va_start(args, format);
  if (std::vfprintf(file_.stream(), format, args) < 0) ok_ = false;
  va_end(args);
}

int ExportTextFile::finish() {
  // ferror also catches a buffered write that failed without vfprintf reporting it.
  if (!ok_ || !file_.stream() || std::ferror(file_.stream())) {
    abandon();
    return -1;
  }
  return file_.commit() ? 0 : -1;
}

void ExportTextFile::abandon() {
  // The error that ended the export is the one the user is shown.
  const int error = errno;
  file_.abandon();
  errno = error;
}
