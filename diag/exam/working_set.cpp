/*
 * Builds vessel file paths from one folder string shared by the whole program; the folder is read
 * at each call, so a change affects later paths only, not those already returned.
 */
#include "diag/exam/working_set.h"

#include <cstdio>

#include "platform/devroot.h"

namespace {
std::string working_dir = DIR_RESTORE_EXAM;
}

const std::string& workingSetDir() { return working_dir; }
void setWorkingSetDir(const std::string& dir) { working_dir = dir; }

std::string vesselFileName(int index) {
  char name[20];
  std::snprintf(name, sizeof name, "file_vaisseau%d", index);
  return name;
}

std::string vesselFilePath(const std::string& file_name) {
  return platform::devicePath(working_dir + "/" + file_name);
}

void renameFileVaisseau(int i, int j) {
  std::rename(vesselFilePath(vesselFileName(i)).c_str(), vesselFilePath(vesselFileName(j)).c_str());
}
