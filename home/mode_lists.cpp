#include "home/mode_lists.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/devroot.h"

bool readProtoNames(std::vector<std::string>& names) {
  names.clear();
  FILE* f = std::fopen(platform::devicePath(FILE_LIST_PROTO_HOME).c_str(), "r");
  if (!f) return false;
  // One line "name|path"; a line of any length is taken whole.
  std::string line;
  int c;
  auto flush = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t bar = line.find('|');
    if (bar != std::string::npos && bar > 0) names.push_back(line.substr(0, std::min<size_t>(bar, MAX_NAME_PROTO)));
    line.clear();
  };
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n')
      flush();
    else
      line.push_back(char(c));
  }
  flush();
  std::fclose(f);
  return true;
}

std::vector<std::string> readDirectoryList(const char* dir, const char* what) {
  std::vector<std::string> items;
  std::string base = platform::devicePath(dir);
  DIR* d = opendir(base.c_str());
  if (!d) return items;
  while (items.size() < size_t(MAX_LIST_ENTRIES)) {
    struct dirent* e = readdir(d);
    if (!e) break;
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    std::string path = base + (base.back() == '/' ? "" : "/") + e->d_name;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
      std::fprintf(stderr, "unable to open filenam %s: %s\n", what, std::strerror(errno));
      continue;
    }
    std::fclose(f);
    items.push_back(e->d_name);
  }
  closedir(d);
  return items;
}

int clampedListPosition(int index, int count) {
  if (count <= 0) return 0;
  return std::clamp(index + 1, 1, count);
}
