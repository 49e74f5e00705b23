/*
 * Gathers what the mode lists show, from the protocol file or from a directory, and turns a saved
 * index into a position to select.
 */
#include "home/mode_lists.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "home/proto_list.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

bool readProtoNames(std::vector<std::string>& names) {
  names.clear();
  std::vector<ProtoLine> lines;
  if (!readProtoLines(lines)) return false;
  // Skips the same lines as protoEntryAt and delProtoList, so a list position means the same entry
  // in all three.
  for (const ProtoLine& l : lines)
    if (l.listed) names.push_back(l.name.substr(0, MAX_NAME_PROTO));
  return true;
}

std::vector<std::string> readDirectoryList(const char* dir, const char* what) {
  std::vector<std::string> items;
  std::string base = platform::devicePath(dir);
  DIR* d = opendir(base.c_str());
  if (!d) return items;
  // Counts accepted entries, so skipped ones use up no room.
  while (items.size() < size_t(MAX_LIST_ENTRIES)) {
    struct dirent* e = readdir(d);
    if (!e) break;
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    std::string path = base + (base.back() == '/' ? "" : "/") + e->d_name;
    const int fd = platform::openRegularFile(path);
    if (fd < 0) {
      std::fprintf(stderr, "unable to open filenam %s: %s\n", what, std::strerror(errno));
      continue;
    }
    ::close(fd);
    items.push_back(e->d_name);
  }
  closedir(d);
  return items;
}

int clampedListPosition(int index, int count) {
  if (count <= 0) return 0;
  // With 3 items, index 1 gives 2 and index 7 gives 3.
  return std::clamp(index + 1, 1, count);
}
