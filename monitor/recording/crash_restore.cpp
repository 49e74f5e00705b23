/*
 * Looks on disk for a recording to restore, alerts the operator when there is none or it cannot be
 * read, and deletes the restore marker. No state is kept here, so each check reads the disk
 * afresh.
 */
#include "monitor/recording/crash_restore.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/archive/archive_file.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/recording_alerts.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/state/start_globals.h"
#include "platform/devroot.h"

bool restorableRecordingOnDisk() {
  const std::string archive = platform::devicePath(std::string(pathname_exam) + "/" + RESTORE_ARCHIVE_NAME);
  if (access(archive.c_str(), R_OK) != 0) return false;
  // An event window (buffEvent) alone does not count; rfind at position 0 is a prefix test, so
  // numbered files match.
  for (const std::string& name : liveBufferFiles())
    if (name == "bufferOrder" || name.rfind("buffSpectre", 0) == 0 || name.rfind("buffCalcul", 0) == 0) return true;
  return false;
}

bool refuseEmptyRestore() {
  if (restorableRecordingOnDisk()) return false;
  recordingAlert("Restore", "There is no interrupted or unsaved monitoring to restore.");
  return true;
}

void sayRestoreUnreadable() {
  recordingAlert("Restore", "The interrupted monitoring cannot be read: nothing is restored.");
}

void removeRestoreMarker() {
  const std::string marker = platform::devicePath(kRestoreMarker);
  // Any other failure is only printed; the caller is not told.
  if (std::remove(marker.c_str()) != 0 && errno != ENOENT) std::printf("error removing restoreMonit.safe\n");
}
