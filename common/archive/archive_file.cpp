/*
 * Writes and reads the monitoring archive as one fixed sequence of records, so both functions must
 * keep the same order and sizes. The low four bits of the mode word choose between the parameter
 * block and the snapshot picture. Reading checks the file to its last byte and refuses leftovers,
 * but an unreadable letter is only dropped. The letter is not part of ArchiveMonitoring: it is
 * shared state that reading replaces or frees.
 */
#include "common/archive/archive_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/archive/letter.h"
#include "common/archive/record_io.h"
#include "common/archive/section_img.h"
#include "common/archive/snapshot_block.h"

namespace {

bool writeCards(RecordWriter& w, const ArchiveMonitoring& a, const PictureWriter* preview, FILE* file) {
  uint8_t patient[kFichePatientSize];
  encodeFichePatient(a.patient, patient);
  w.u32(a.version, "Error writing version ");
  w.bytes(patient, sizeof patient, "Error save fiche patient");
  if (w.ok() && preview) {
    // The start is remembered so that a half-written preview can be cut off again. The flush comes
    // before ftruncate, which works on the descriptor and does not see bytes still buffered in the
    // stream. If the cut fails, the whole write fails, since the user card would otherwise follow
    // broken data.
    const long start = ftell(file);
    if (writeImgJpegPrev(file, 0, IMAGE_TYPE_PREVIEW, *preview) != 0) {
      // A page that cannot be pictured must not cost the recording: the
      // archive is saved without its preview, which readers step over.
      printf("preview page could not be made: the archive is saved without it\n");
      fflush(file);
      if (start < 0 || fseek(file, start, SEEK_SET) != 0 || ftruncate(fileno(file), start) != 0) return false;
    }
  }
  uint8_t user[kFicheUserSize];
  encodeFicheUser(a.user, user);
  w.bytes(user, sizeof user, "Error save fiche User");
  w.u32(a.mode, "Error writing version ");
  return w.ok();
}

int refuseArchive(RecordReader& r, ArchiveMonitoring* a, const char* what) {
  r.refuse(what);
  releaseArchive(a);
  return -1;
}

}  // namespace

int writeArchiveFile(FILE* file, const ArchiveMonitoring& a, const PictureWriter* preview) {
  RecordWriter w(file);
  if (!writeCards(w, a, preview, file)) return -1;
  if (writeConfigurationBlock(file, a.mode, a.config) != 0) return -1;
  // The mode must already hold type 2 or 3: anything but a snapshot is written as a parameter
  // block, and the reader refuses other types.
  if (a.type() == ARCHIVE_TYPE_SNAPSHOT) {
    if (writeSnapshotBlock(file, a.snapshotSize, a.snapshot) != 0) return -1;
  } else if (saveParamMonitoringInFile(file, a.monitoring) != 0) {
    return -1;
  }
  // The closing records take 50 + 2 + 4 + 44 = 100 bytes, and the reader takes the same sizes. The
  // pair after the name is written as zeros whatever twoBytes holds.
  w.bytes(a.name_config, sizeof a.name_config, "Error save nameConfig");
  w.zeros(2, "Error save nameConfig");
  w.i32(a.time, "Error save real_time_monit");
  w.zeros(44, "Error save bidon");
  if (!w.ok()) return -1;
  return saveLetterInFile(file) == LETTER_WRITE_FAILED ? -1 : 0;
}

int readArchiveFile(FILE* file, ArchiveMonitoring* a) {
  RecordReader r(file);
  if (!r.u32(&a->version, "Error read version ")) return -1;
  uint8_t patient[kFichePatientSize];
  if (!r.bytes(patient, sizeof patient, "Error read fiche patient") ||
      !decodeFichePatient(patient, sizeof patient, a->patient))
    return -1;
  // Tests only the third byte of the version: 0x03010002 & 0xFF0000 gives 0x10000, so archives
  // written here take this step.
  if ((a->version & 0xFF0000) == 0x10000) skipImageJpeg(file);
  uint8_t user[kFicheUserSize];
  if (!r.bytes(user, sizeof user, "Error read fiche User") || !decodeFicheUser(user, sizeof user, a->user))
    return -1;
  if (!r.u32(&a->mode, "Error read mode monitoring ")) return -1;
  if (a->type() != ARCHIVE_TYPE_MONITORING && a->type() != ARCHIVE_TYPE_SNAPSHOT)
    return r.refuse("archive: neither a monitoring nor a snapshot"), -1;
  if (readConfigurationBlock(file, a->mode, &a->config, r.end()) != 0) return -1;
  if (a->type() == ARCHIVE_TYPE_SNAPSHOT) {
    if (readSnapshotBlock(file, &a->snapshotSize, &a->snapshot, r.end()) != 0) return -1;
  } else if (loadParamMonitoringFromFile(file, &a->monitoring, r.end()) != 0) {
    return -1;
  }
  r.bytes(a->name_config, sizeof a->name_config, " Error read name rep monitoring");
  r.bytes(a->twoBytes, sizeof a->twoBytes, " Error read name rep monitoring");
  r.i32(&a->time, "Error read real_time_monit");
  r.skip(44, " Error read name rep monitoring");
  // The four reads above are checked together. A snapshot may be held by now, so a failure has to
  // release it.
  if (!r.ok()) {
    releaseArchive(a);
    return -1;
  }
  // The letter is the last item; without one the file may simply end here.
  uint32_t letter_word = 0;
  // Peeks at the letter word and seeks back, so that the letter is loaded from its first byte and
  // remaining() counts the word again. One to three trailing bytes leave letter_word at 0 and are
  // refused below.
  long at = ftell(file);
  bool present = r.remaining() >= 4 && fread(&letter_word, 4, 1, file) == 1 && letter_word == LETTER_PRESENT;
  fseek(file, at, SEEK_SET);
  if (!present) {
    // Nothing may follow but the word of an absent letter.
    const bool none = r.remaining() == 0 || (r.remaining() == 4 && letter_word == LETTER_NONE);
    freeLetter();
    if (!none) return refuseArchive(r, a, "archive: bytes after the last record");
    return 0;
  }
  if (loadLetterInFile(file, r.end()) != 0) {
    fprintf(stderr, "archive: the letter cannot be read and is left out\n");
    freeLetter();
    return 0;
  }
  if (r.remaining() != 0) {
    freeLetter();
    return refuseArchive(r, a, "archive: bytes after the letter");
  }
  return 0;
}

// Clearing the pointer keeps a second call from releasing the same picture twice. Do not call it
// on an archive that only borrows its snapshot for writing.
void releaseArchive(ArchiveMonitoring* a) {
  freeSnapshotImage(a->snapshot);
  a->snapshot = nullptr;
}
