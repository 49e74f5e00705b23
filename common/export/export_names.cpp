/*
 * Checks typed export names and builds the path a kind writes, by text work alone with no disk
 * access.
 */
#include "common/export/export_names.h"

#include <cstdio>
#include <cstring>

#include "common/export/export_kind.h"

bool exportNameBlank(const char* name) {
  char word[2];
  // "%1s" skips white space and then needs one character, so "" and "   " both fail; word holds
  // that character and its terminator.
  return !name || std::sscanf(name, "%1s", word) != 1;
}

bool exportNameAllowed(const char* name) {
  return !exportNameBlank(name) && exportNameRefusedChar(name) == '\0';
}

char exportNameRefusedChar(const char* name) {
  if (!name) return '\0';
  if (std::strchr(name, '/')) return '/';
  return name[0] == '.' ? '.' : '\0';
}

std::string exportFinalPath(const char* dir, const char* name, int kind) {
  std::string base = name;
  const char* ext = kind == EXPORT_PREVIEW ? ".jpg"
                    : kind == EXPORT_VIDEO ? ".mpg"
                    : kind == EXPORT_SOUND ? ".wav"
                                           : nullptr;
  if (ext) {
    // The cut applies to the base name only: a "." in a folder is kept.
    const size_t dot = base.find('.');
    // For kind 3, "exam.x.y" is cut at index 4 and becomes "exam.jpg".
    if (dot != std::string::npos) base.resize(dot);
    base += ext;
  }
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  return path + base;
}
