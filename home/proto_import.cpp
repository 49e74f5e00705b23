#include "home/proto_import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/archive/atomic_file.h"
#include "common/archive/config_block.h"
#include "common/records/plain_name.h"
#include "common/archive/proto_reading.h"
#include "home/base1.h"
#include "home/home_alerts.h"
#include "home/home_globals.h"
#include "home/proto_list.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

namespace {

constexpr int kKindMonitoringAlt = 0x12;

// The folders an import writes into, and the name its file has there until
// it is whole: a kill leaves at most that name, which the next start removes.
const char* const kEntryFolders[] = {"/home/proto", "/home/listConfig", "/home/listTestsPhysio"};
constexpr const char* kImportStage = ".import.tmp";

// No entry is larger than a settings file: the protocols and presets that
// tcddiag and tcdmonitor read have that bound, and a test program's
// configuration is no bigger.
constexpr off_t kMaxEntryFile = platform::kMaxSettingsFile;

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int kindOf(const std::string& bytes) {
  if (bytes.size() < 4) return -1;
  const int kind = static_cast<uint8_t>(bytes[0]);
  return kind == kKindMonitoringAlt ? MODE_MONITORING : kind;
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

// An entry of the right kind that its program would refuse, or too large.
ImportResult refuseDamaged(const std::string& name, const std::string& why) {
  std::printf("selected file %s refused: %s\n", name.c_str(), why.c_str());
  homeAlert("PtLabelBeCareful", "PtLabelMsgEntryDamaged", {"PtButtonOK"}, 1, 1, name + ": " + why + ".");
  return IMPORT_REFUSED;
}

// The entry as its program reads it, whole; "" when it would be read, else
// why not. A test program's configuration is read by that program alone.
std::string entryRefusal(const std::string& bytes, const std::string& name) {
  if (mode_ondix == MODE_TESTS_PHYSIO) return "";
  FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!stream) return "it cannot be read";
  std::string why;
  bool read = false;
  if (mode_ondix == MODE_DIAGNOSTIC) {
    ProtoFileRecords records;
    read = readProtoRecords(stream, name.c_str(), records, &why);
  } else {
    uint32_t mode = 0;
    ConfigurationBlock block;
    read = readConfigurationPreset(stream, name.c_str(), &mode, &block, &why, static_cast<long>(bytes.size())) == 0;
  }
  std::fclose(stream);
  return read ? "" : why.empty() ? "it cannot be read" : why;
}

// Writes the checked bytes under the device path `to`, whole or not at all:
// nothing is read again from the medium, which may have changed meanwhile.
int placeEntry(const std::string& bytes, const std::string& from, const std::string& to) {
  const std::string target = platform::devicePath(to);
  struct stat st;
  // Named whole, so that a link standing under that name is refused, never
  // written through.
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::printf("cp %s %s refused: the destination is a symbolic link\n", from.c_str(), to.c_str());
    return -1;
  }
  AtomicFile out(target, kImportStage);
  const bool done = out.open() && std::fwrite(bytes.data(), 1, bytes.size(), out.stream()) == bytes.size() &&
                    out.commit();
  std::printf("cp %s %s ret %d\n", from.c_str(), to.c_str(), done ? 0 : -1);
  return done ? 0 : -1;
}

ImportResult importDiagnostic(const std::string& bytes, const std::string& path, const std::string& name) {
  // The name becomes a "name|path" line of the list and a file of the
  // protocol folder.
  if (!protoNameStorable(name) || !isPlainName(name)) return refuse();
  ProtoLine listed;
  if (findProtoEntry(name, listed)) {
    if (!replaceWanted()) return IMPORT_DECLINED;
    if (placeEntry(bytes, path, listed.path) != 0) {
      std::printf("error copying protocol\n");
      return IMPORT_REFUSED;
    }
    return IMPORT_DONE;
  }
  const std::string target = DIR_PROTO + name;
  mkdir(platform::devicePath("/home/proto").c_str(), 0755);
  if (placeEntry(bytes, path, target) != 0 || appendProtoLine(name, target) != PROTO_LIST_OK) {
    std::printf("error copying protocol\n");
    return IMPORT_REFUSED;
  }
  showModeOndix();
  return IMPORT_DONE;
}

ImportResult importIntoFolder(const std::string& bytes, const std::string& path, const std::string& name,
                              const char* folder) {
  if (platform::deviceFileExists(std::string(folder) + "/" + name) && !replaceWanted()) return IMPORT_DECLINED;
  // A missing list folder is made, the import inside.
  mkdir(platform::devicePath(folder).c_str(), 0755);
  if (placeEntry(bytes, path, std::string(folder) + "/" + name) != 0) {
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
  // Read once, never past the bound (a file still growing on the medium
  // included); what is checked is what is written.
  std::string bytes;
  if (!platform::readRegularFile(platform::devicePath(file), bytes, kMaxEntryFile)) {
    if (errno == EFBIG)
      return refuseDamaged(name, "it holds more than the " + std::to_string(kMaxEntryFile >> 20) +
                                     " MB an entry of the list may hold");
    return refuse();
  }
  if (name.empty() || kindOf(bytes) != mode_ondix) return refuse();
  if (mode_ondix != MODE_DIAGNOSTIC && mode_ondix != MODE_MONITORING && mode_ondix != MODE_TESTS_PHYSIO)
    return refuse();
  if (const std::string why = entryRefusal(bytes, name); !why.empty()) return refuseDamaged(name, why);
  switch (mode_ondix) {
    case MODE_DIAGNOSTIC: return importDiagnostic(bytes, file, name);
    case MODE_MONITORING: return importIntoFolder(bytes, file, name, "/home/listConfig");
    default: return importIntoFolder(bytes, file, name, "/home/listTestsPhysio");
  }
}

void removeInterruptedImports() {
  for (const char* folder : kEntryFolders) {
    const std::string stage = std::string(folder) + "/" + kImportStage;
    if (std::remove(platform::devicePath(stage).c_str()) == 0)
      std::printf("an import was interrupted: %s goes\n", stage.c_str());
  }
}
