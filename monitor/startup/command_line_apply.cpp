#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/records/plain_name.h"
#include "common/report/letter_window.h"
#include "monitor/state/save_state.h"
#include "monitor/state/gate_globals.h"
#include "monitor/archive/config_preset.h"
#include "common/archive/archive_file.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/pending_events.h"
#include "monitor/recording/crash_restore.h"
#include "monitor/archive/interrupted_saves.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/startup/command_line.h"
#include "monitor/state/start_globals.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

namespace {

RefusedPreset refused;

// Why a preset file could not be opened, when it exists but is no preset.
std::string openRefusal(int error) {
  if (error == EFBIG) return "the file is larger than a configuration can be";
  if (error == EINVAL) return "it is not a regular file";
  return "";
}

void useDefaults() {
  file_mode = 0;
  loadDefaultParameters(num_config);
}

void loadPreset(const std::string& name) {
  puts("mode_config");
  copyBounded(name_config, sizeof name_config, name.c_str());
  const std::string path = platform::devicePath("/home/listConfig/" + std::string(name_config));
  // A name that is no plain file name would leave the preset folder.
  const bool plain = isPlainName(name_config);
  FILE* f = plain ? platform::fopenRegularFile(path, platform::kMaxSettingsFile) : nullptr;
  if (!f) {
    // A preset that is not there starts as if none was named; one that is
    // there but no preset file is told.
    const std::string why = plain ? openRefusal(errno) : "";
    if (!why.empty()) refused = {name_config, why};
    useDefaults();
    return;
  }
  std::string why;
  if (loadConfigurationPreset(f, path.c_str(), &why) == -1) {
    puts("error lecture fichier config");
    refused = {name_config, why};
    useDefaults();
  }
  fclose(f);
}

int openArchive(const std::string& name) {
  puts("mode_archive");
  copyBounded(file_name, sizeof file_name, name.c_str());
  const std::string path = platform::devicePath(std::string(pathname_exam) + "/" + file_name);
  FILE* f = isPlainName(file_name) ? platform::fopenRegularFile(path) : nullptr;
  if (!f) {
    puts("error ouverture fichier archive");
    return -1;
  }
  const int read = readArchiveMonitoring(f);
  fclose(f);
  // A malformed archive ends the program as a missing one does: presenting
  // it would show the defaults as if they had been recorded.
  if (read != 0) {
    printf("error lecture fichier archive %s\n", path.c_str());
    return -1;
  }
  if (file_mode == 2) {
    flag_monitoring_saved = 2;
    copyBounded(file_name_monit, sizeof file_name_monit, file_name);
    flag_record_full_spectre = getModeRecordFullSpectre();
    removeLeftoverEventWindows();
  } else {
    flag_preview_saved = 2;
    copyBounded(file_name_snapshot, sizeof file_name_snapshot, file_name);
  }
  flag_letter_saved = 2;
  return 0;
}

}  // namespace

RefusedPreset takeRefusedPreset() {
  RefusedPreset taken = refused;
  refused = {};
  return taken;
}

int applyCommandLine(const StartCommand& c) {
  refused = {};
  if (c.hasDirectory) {
    copyBounded(pathname_exam, sizeof pathname_exam, c.directory.c_str());
    printf("pathname_exam = %s\n", pathname_exam);
  }
  // Before anything is read: what a killed save left is never taken for
  // an archive, and a recording it was moving is found again.
  removeInterruptedSaves(pathname_exam);
  file_mode = c.mode;
  switch (c.kind) {
    case StartKind::Default:
      puts("lancement tcdmonitor en mode default");
      useDefaults();
      return 0;
    case StartKind::Preset:
    case StartKind::MissingPreset:
      loadPreset(c.name);
      return 0;
    case StartKind::Archive:
      // A restore with nothing left to take up, or with a copy that cannot
      // be read, says so and starts nothing.
      if (c.mode == 2 && c.name == RESTORE_ARCHIVE_NAME) {
        if (refuseEmptyRestore()) return 1;
        if (openArchive(c.name) != 0) {
          sayRestoreUnreadable();
          return 1;
        }
        return 0;
      }
      return openArchive(c.name);
    case StartKind::MissingArchive:
      return openArchive(c.name);
    case StartKind::UnknownMode:
      printf("error launch config or archive: file_mode = %d\n", c.mode);
      useDefaults();
      return 0;
  }
  return 0;
}
