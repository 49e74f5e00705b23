#include "home/proto_import.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/records/plain_name.h"
#include "home/base1.h"
#include "home/home_alerts.h"
#include "home/home_globals.h"
#include "home/proto_list.h"
#include "home/setup_backup.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

namespace {

constexpr int kKindMonitoringAlt = 0x12;

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool replaceWanted() {
  std::printf("protocol already in the list\n");
  return homeAlert("PtLabelBeCareful", "PtLabelProtoAlreadyInList", {"PtButtonOK", "PtButtonCancel"}, 1, 2) == 1;
}

ImportResult refuse() {
  std::printf("selected file is not a protocol !!\n");
  homeAlert("PtLabelBeCareful", "PtLabelMsgNotAProtocol", {"PtButtonOK"});
  return IMPORT_REFUSED;
}

ImportResult importDiagnostic(const std::string& path, const std::string& name) {
  // The name becomes a "name|path" line of the list and a file of the
  // protocol folder.
  if (!protoNameStorable(name) || !isPlainName(name)) return refuse();
  ProtoLine listed;
  if (findProtoEntry(name, listed)) {
    if (!replaceWanted()) return IMPORT_DECLINED;
    if (copySetupFile(path, listed.path) != 0) {
      std::printf("error copying protocol\n");
      return IMPORT_REFUSED;
    }
    return IMPORT_DONE;
  }
  const std::string target = DIR_PROTO + name;
  mkdir(platform::devicePath("/home/proto").c_str(), 0755);
  if (copySetupFile(path, target) != 0 || appendProtoLine(name, target) != PROTO_LIST_OK) {
    std::printf("error copying protocol\n");
    return IMPORT_REFUSED;
  }
  showModeOndix();
  return IMPORT_DONE;
}

ImportResult importIntoFolder(const std::string& path, const std::string& name, const char* folder) {
  if (platform::deviceFileExists(std::string(folder) + "/" + name) && !replaceWanted()) return IMPORT_DECLINED;
  // A missing list folder would make the copy a file of the folder's name.
  mkdir(platform::devicePath(folder).c_str(), 0755);
  // Named whole, so that a link standing under that name is refused, never
  // written through.
  if (copySetupFile(path, std::string(folder) + "/" + name) != 0) {
    std::printf("error loading config\n");
    return IMPORT_REFUSED;
  }
  showModeOndix();
  return IMPORT_DONE;
}

}  // namespace

int entryFileKind(const char* path) {
  FILE* f = platform::fopenRegularFile(platform::devicePath(path));
  if (!f) return -1;
  uint8_t word[4];
  bool whole = std::fread(word, 1, sizeof word, f) == sizeof word;
  std::fclose(f);
  if (!whole) return -1;
  return word[0] == kKindMonitoringAlt ? MODE_MONITORING : word[0];
}

ImportResult importProtocol(const char* path) {
  const std::string file = path, name = baseName(file);
  const int kind = entryFileKind(path);
  if (name.empty() || kind != mode_ondix) return refuse();
  switch (mode_ondix) {
    case MODE_DIAGNOSTIC: return importDiagnostic(file, name);
    case MODE_MONITORING: return importIntoFolder(file, name, "/home/listConfig");
    case MODE_TESTS_PHYSIO: return importIntoFolder(file, name, "/home/listTestsPhysio");
    default: return refuse();
  }
}
