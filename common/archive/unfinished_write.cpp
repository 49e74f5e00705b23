/*
 * Reads just the version word and the card from the start of a file and compares the name in the
 * card with the expected one. A file that cannot be opened is not claimed as unfinished.
 */
#include "common/archive/unfinished_write.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/records/fiche_patient.h"
#include "platform/files/regular_file.h"

bool isUnfinishedExamFile(const std::string& path, const std::string& name) {
  std::FILE* f = platform::fopenRegularFile(path);
  if (!f) return false;
  uint8_t head[4 + kFichePatientSize];
  const bool whole = std::fread(head, sizeof head, 1, f) == 1;
  std::fclose(f);
  if (!whole) return true;  // cut before its card: no examination
  FichePatient card{};
  if (!decodeFichePatient(head + 4, kFichePatientSize, card)) return false;
  // The name may fill its field without a terminator. Equal lengths are required first, so a mere
  // prefix does not match.
  return strnlen(card.fileExam, sizeof card.fileExam) == name.size() &&
         std::memcmp(card.fileExam, name.data(), name.size()) == 0;
}
