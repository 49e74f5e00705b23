/*
 * Sorts the program's arguments into a StartCommand without opening a file or changing a global,
 * and supplies the bounded copy for fixed name buffers.
 */
#include "monitor/startup/command_line.h"

#include <cstdlib>
#include <cstring>

StartCommand parseCommandLine(int argc, const char* const* argv) {
  StartCommand c;
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return c;
  // Text with no leading number gives 0, so "abc" ends as UnknownMode.
  c.mode = atoi(argv[1]);
  bool named = argc >= 3 && argv[2] != nullptr;
  if (named) c.name = argv[2];
  // argc counts the program name: three arguments give 4, and a fourth makes it 5, which leaves
  // the directory out.
  if (argc == 4 && argv[3] != nullptr) {
    c.hasDirectory = true;
    c.directory = argv[3];
  }
  switch (c.mode) {
    case 1: c.kind = named ? StartKind::Preset : StartKind::MissingPreset; break;
    case 2:
    case 3: c.kind = named ? StartKind::Archive : StartKind::MissingArchive; break;
    default: c.kind = StartKind::UnknownMode; break;
  }
  return c;
}

void copyBounded(char* dst, size_t capacity, const char* src) {
  if (capacity == 0) return;
  // One byte is held back for the terminator, so a capacity of 8 takes at most 7 characters. A
  // null src gives an empty string.
  size_t n = src ? strnlen(src, capacity - 1) : 0;
  if (n) memcpy(dst, src, n);
  dst[n] = '\0';
}
