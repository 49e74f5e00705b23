/*
 * Builds the names under which examinations are saved, remembers the save kind the dialog offers
 * first, and clears away temporary files of saves that were cut short. One prefix table turns a
 * kind into the start of its name, and the stamp from the clock completes it. The remembered kind
 * lives in a configuration file that is opened and closed within each call. The clean-up
 * recognises files by the same three prefixes, so a new prefix must also go into its pattern.
 */
#include "diag/save/save_names.h"

#include <cstdio>
#include <filesystem>
#include <regex>

#include "common/archive/stamped_name.h"
#include "diag/exam/proto_model.h"
#include "diag/state/diag_globals.h"
#include "platform/config/pxconfig.h"
#include "platform/devroot.h"

int mode_save_exam = KIND_EXAM;

namespace {

constexpr const char* kFileInit = "/home/config/fileInit.cfg";
constexpr const char* kSection = "Sauvegarde examen DIAGNOSTIC";
constexpr const char* kKey = "mode_save_exam";

const char* prefixOf(int kind) {
  switch (kind) {
    case KIND_EXAM: return "exam";
    case KIND_SNAPSHOT: return "event";
    case KIND_FULL: return "fdiag";
    default: return nullptr;
  }
}

}  // namespace

int readModeSaveExamInFile() {
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) return -1;
  int mode = KIND_EXAM;
  PxConfigReadInt(kSection, kKey, KIND_EXAM, &mode);
  PxConfigClose();
  return mode;
}

void writeModeSaveExamInFile(int mode) {
  if (!PxConfigOpen(kFileInit, PXCONFIG_CREATE)) {
    std::printf("error writing %s\n", kFileInit);
    return;
  }
  PxConfigWriteInt(kSection, kKey, PXCONFIG_FMT_INT_DECIMAL, mode);
  PxConfigClose();
}

std::string nameExamAt(int kind, std::time_t when) {
  const char* prefix = prefixOf(kind);
  return prefix ? stampedName(prefix, when) : "none";
}

// With exam240131_101500 already in the folder, a start at that same second gives
// exam240131_101501.
std::string getNameExamFrom(int kind, std::time_t start) {
  const char* prefix = prefixOf(kind);
  // Only the full kind has a "rep_<name>" folder of vessel files.
  const std::string name = prefix ? freeStampedName(pathname_exam, prefix, start, kind == KIND_FULL) : "none";
  std::printf("getNameExam nameExam: %s\n", name.c_str());
  return name;
}

std::string getNameExam(int kind) { return getNameExamFrom(kind, std::time(nullptr)); }

bool isUnfinishedSaveFile(const std::string& file) {
  // The whole name must match: fdiag240131_101500.tmp does, while the same name without .tmp, a
  // finished examination, does not.
  static const std::regex pattern(R"((exam|event|fdiag)\d{6}_\d{6}\.tmp)");
  return std::regex_match(file, pattern);
}

void removeUnfinishedSaveFiles(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (auto it = fs::directory_iterator(platform::devicePath(dir), ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string file = it->path().filename().string();
    std::error_code type_ec;
    // symlink_status does not follow links, so a link with a matching name is left alone.
    if (it->symlink_status(type_ec).type() != fs::file_type::regular || !isUnfinishedSaveFile(file)) continue;
    std::printf("removing %s, left by a save that did not end\n", file.c_str());
    // A separate error code keeps a failed removal from ending the scan, which stops on ec.
    std::error_code rm_ec;
    fs::remove(it->path(), rm_ec);
  }
}
