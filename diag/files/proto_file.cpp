#include "diag/files/proto_file.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "common/records/plain_name.h"
#include "devlib/board_tables.h"
#include "diag/files/file_io.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

void copyOldInstruInNewInstru(const ParamDop_old* old_rec, ParamDop* new_rec) {
  std::memset(new_rec, 0, sizeof *new_rec);
  auto* dst = reinterpret_cast<uint8_t*>(new_rec);
  const uint8_t* src = old_rec->head;
  std::memcpy(dst, src, 9);             // settings 0-8
  dst[9] = 0;                           // byte 9 was no cursor flag
  std::memcpy(dst + 10, src + 10, 8);   // curves, high speed, velocity cursors, gain, filter
  new_rec->indiceP = 1;
  new_rec->indiceN = 0;
  std::memcpy(dst + 20, src + 20, 4);   // frozen time
  new_rec->pos_rc[0] = new_rec->pos_rc[1] = 0;
  std::memcpy(dst + 28, src + 28, 6);   // sign .. pulse
  new_rec->modeEnvOnly = 0;
  dst[35] = src[35];                    // record version
  std::memcpy(new_rec->indice, old_rec->indice, sizeof new_rec->indice);
}

void readWriteArchiveDIAG(int direction, ParamDop* rec) {
  if (direction != 0) return;
  rec->signe = rec->signe == 2 ? 1 : 0;
}

void setDefaultOldParamDop(ParamDop* rec) {
  for (auto& pos : rec->pos_curseur)
    if (pos == 0) pos = rec->decalage;
  rec->pos_rc[0] = rec->pos_rc[1] = 0;
  rec->indiceP = 1;
  rec->indiceN = 0;
  rec->modeEnvOnly = 0;
}

const char* paramDopOutOfRange(const ParamDop& p) {
  // A vessel made in the program before any probe was chosen has frequency 0,
  // which every board call takes as 2 MHz.
  const int mhz = p.probefrequency == 0 ? 2 : p.probefrequency;
  const BoardGateSettings settings{mhz, p.pulse == 1 ? 1 : 0, p.powerconsigne, p.depth, p.gate,
                              p.resolcode + (p.mode_hs == 1 ? 3 : 0), p.filtre, p.gain};
  if (const char* bad = gateSettingOutOfRange(settings)) return bad;
  return modeMSettingOutOfRange(p.spectre.modeM, p.spectre.modeMValue[0], p.spectre.modeMGain[0], mhz);
}

bool vesselRecordRefused(const Vessel& vessel, const char* file) {
  if (const char* bad = paramDopOutOfRange(vessel.param)) {
    std::printf("%s: vessel %.48s: %s out of range\n", file, vessel.v.name, bad);
    return true;
  }
  if (vessel.v.acquired && !isPlainName(vessel.v.file_name, sizeof vessel.v.file_name)) {
    std::printf("%s: vessel %.48s: its file name is not a plain name\n", file, vessel.v.name);
    return true;
  }
  return false;
}

namespace {

Exam* refuseProto(Exam* exam, const char* file, const char* what) {
  std::printf("%s: %s\n", file, what);
  delete exam;
  return nullptr;
}

}  // namespace

Exam* loadProto(FILE* stream, const char* file) {
  uint32_t version = 0;
  if (!readExact(stream, &version, sizeof version)) return refuseProto(nullptr, file, "error with size version");
  if ((version & 0xFF) != 1) return refuseProto(nullptr, file, "Error reading file : bad version");
  const bool current_param = ((version >> 24) & 0xFF) != 0;
  const bool current_sign = ((version >> 16) & 0xFF) != 0;

  Exam* exam = new (std::nothrow) Exam();
  if (!exam) {
    perror("erreur malloc proto");
    return nullptr;
  }
  if (!readExact(stream, &exam->head, sizeof exam->head)) return refuseProto(exam, file, "Error reading protocol");
  exam->head.flag_exam_saved = 0;
  exam->head.slot_patient = exam->head.slot_user = exam->head.slot_vessels = 0;
  exam->head.flag_live = 0;

  const long per_vessel = sizeof(Vaisseau) + (current_param ? sizeof(ParamDop) : sizeof(ParamDop_old));
  const uint32_t count = exam->head.nb_vaisseau;
  // The file holds exactly its counted vessels: bytes inserted, removed or
  // left after them would shift every record that follows.
  if (bytesLeft(stream) != static_cast<long>(count) * per_vessel) {
    std::printf("%s: %u vessels announced in %ld bytes\n", file, count, bytesLeft(stream));
    delete exam;
    return nullptr;
  }
  for (uint32_t i = 0; i < count; ++i) {
    auto vessel = std::make_unique<Vessel>();
    if (!readExact(stream, &vessel->v, sizeof vessel->v)) return refuseProto(exam, file, "Error reading .dat");
    if (current_param) {
      if (!readExact(stream, &vessel->param, sizeof vessel->param))
        return refuseProto(exam, file, "Error reading ParamDop");
      if (vessel->param.version < 2) {
        std::printf("flag_param < 2!!! --> set default values!\n");
        setDefaultOldParamDop(&vessel->param);
      }
    } else {
      ParamDop_old old_rec;
      if (!readExact(stream, &old_rec, sizeof old_rec)) return refuseProto(exam, file, "Error reading ParamDop_old");
      copyOldInstruInNewInstru(&old_rec, &vessel->param);
    }
    Vaisseau& v = vessel->v;
    v.acquired = 0;
    std::memset(v.file_name, 0, sizeof v.file_name);
    std::memset(v.remark, 0, 4);
    v.slot_param = v.slot_blocks = v.slot_visavis = 0;
    vessel->param.decalage = 0;
    if (!current_sign) readWriteArchiveDIAG(0, &vessel->param);
    if (vesselRecordRefused(*vessel, file)) {
      delete exam;
      return nullptr;
    }
    exam->vessels.push_back(std::move(vessel));
  }
  searchAllVisavis(exam);
  return exam;
}

int saveProto(Exam* exam, FILE* stream) {
  const uint32_t version = VERSION_PROTO;
  if (!writeExact(stream, &version, sizeof version)) {
    perror("Error writing version proto");
    return 1;
  }
  ProtoHeader head = exam->head;
  head.nb_vaisseau = static_cast<uint32_t>(exam->vessels.size());
  head.slot_vessels = head.slot_patient = head.slot_user = 0;
  if (!writeExact(stream, &head, sizeof head)) {
    perror("Error writing Protocol:");
    return 1;
  }
  for (auto& vessel : exam->vessels) {
    Vaisseau v = vessel->v;
    v.slot_param = v.slot_blocks = v.slot_visavis = 0;
    if (!writeExact(stream, &v, sizeof v)) {
      perror("Error writing exam:");
      return 1;
    }
    if (!writeExact(stream, &vessel->param, sizeof vessel->param)) {
      perror("Error writing instrument:");
      return 1;
    }
  }
  return 0;
}

int findProtoInList(const char* name, std::string& path) {
  FILE* list = platform::fopenRegularFile(platform::devicePath(FILE_LIST_PROTO), platform::kMaxSettingsFile);
  if (!list) return -1;
  // A line is "name|path"; longer lines than the buffer are cut, never overrun.
  char line[2048];
  int found = -2;
  while (std::fgets(line, sizeof line, list)) {
    if (!std::strchr(line, '\n')) {  // cut line: drop its rest
      int c;
      while ((c = std::fgetc(list)) != EOF && c != '\n') {
      }
    }
    line[strcspn(line, "\r\n")] = '\0';
    char* bar = std::strchr(line, '|');
    if (!bar) continue;
    *bar = '\0';
    if (std::strcmp(line, name) == 0 && bar[1] != '\0') {
      path = platform::devicePath(bar + 1);
      found = 0;
      break;
    }
  }
  std::fclose(list);
  return found;
}
