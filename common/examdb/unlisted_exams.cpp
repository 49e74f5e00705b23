#include "common/examdb/unlisted_exams.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/examdb/patient_db.h"
#include "common/records/fiche_patient.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

namespace {

// The card of an examination file (both the examination and the monitoring
// archive start with a version word and the card); false when the file is
// too short or the card does not name the file.
bool readOwnCard(const std::string& path, const std::string& name, FichePatient* card) {
  FILE* f = platform::fopenRegularFile(path);
  if (!f) return false;
  uint8_t bytes[4 + kFichePatientSize];
  const bool read = std::fread(bytes, sizeof bytes, 1, f) == 1;
  std::fclose(f);
  if (!read || !decodeFichePatient(bytes + 4, kFichePatientSize, *card)) return false;
  return strnlen(card->fileExam, EXAM_FILE_SIZE) == name.size() &&
         std::memcmp(card->fileExam, name.data(), name.size()) == 0;
}

}  // namespace

int enterUnlistedExams(const char* archiveDir) {
  const std::string folder = platform::devicePath(archiveDir);
  DIR* d = opendir(folder.c_str());
  if (!d) return 0;
  int entered = 0;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.' || name.size() > EXAM_FILE_SIZE) continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (isExamListed(name.c_str())) continue;
    FichePatient card{};
    if (!readOwnCard(path, name, &card)) continue;
    if (add_patient2(&card) == 0) {
      std::printf("examination %s was not in the index: entered\n", name.c_str());
      ++entered;
    }
  }
  closedir(d);
  return entered;
}
