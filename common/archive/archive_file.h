// The monitoring archive file: version word, patient card, optional preview
// page, user card, mode word, configuration block, then the parameter block
// of a recorded monitoring (type 2) or the picture of a snapshot (type 3),
// the configuration name, the time of day, reserved bytes and the letter
// (the letter in memory, letter.h).
#pragma once
#include <cstdint>
#include <cstdio>

#include "common/archive/config_block.h"
#include "common/archive/image_jpeg.h"
#include "common/archive/param_monitoring.h"
#include "common/records/fiche_patient.h"

struct PhImage_t;

constexpr uint32_t ARCHIVE_VERSION_MONITORING = 0x03010002;
constexpr const char* RESTORE_ARCHIVE_NAME = "saveMonitoring";
constexpr int ARCHIVE_TYPE_MONITORING = 2;
constexpr int ARCHIVE_TYPE_SNAPSHOT = 3;
constexpr int32_t kNoTimeOfDay = 240001;  // time words from here on show no time of day

struct ArchiveMonitoring {
  uint32_t version = ARCHIVE_VERSION_MONITORING;
  FichePatient patient = {};
  FicheUser user = {};
  uint32_t mode = CONFIG_MODE_MONITORING;  // archive type in bits 0-3, + 16, | 0x1000000
  ConfigurationBlock config;
  ParamMonitoring monitoring;              // type 2
  uint32_t snapshotSize = 0;               // type 3
  PhImage_t* snapshot = nullptr;           // type 3: not owned when writing; owned after reading
  char name_config[50] = {};
  uint8_t twoBytes[2] = {};
  int32_t time = 0;                        // HHMMSS

  int type() const { return int(mode & 15); }
};

// Writes the archive at the stream's position; the preview page is written
// when `preview` is given. 0, or -1 when a write failed (with its message).
int writeArchiveFile(FILE* file, const ArchiveMonitoring& a, const PictureWriter* preview);

// Reads an archive; the preview pages are skipped. 0, or -1 with a message
// when the file is cut short, malformed or of an unknown type. A letter that
// cannot be read is dropped with a message and the archive is kept.
int readArchiveFile(FILE* file, ArchiveMonitoring* a);

// Releases what readArchiveFile allocated.
void releaseArchive(ArchiveMonitoring* a);
