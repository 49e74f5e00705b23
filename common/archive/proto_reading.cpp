#include "common/archive/proto_reading.h"

#include <cstring>

#include "common/archive/record_io.h"
#include "devlib/board_tables.h"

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

namespace {

bool readExact(FILE* stream, void* data, size_t n) { return n == 0 || std::fread(data, n, 1, stream) == 1; }

bool refuse(const char* file, const std::string& what, const std::string& told, std::string* why) {
  std::printf("%s: %s\n", file, what.c_str());
  if (why) *why = told;
  return false;
}

}  // namespace

bool readProtoRecords(FILE* stream, const char* file, ProtoFileRecords& out, std::string* why) {
  out = ProtoFileRecords{};
  uint32_t version = 0;
  if (!readExact(stream, &version, sizeof version))
    return refuse(file, "error with size version", "the file is too short to be a protocol", why);
  if ((version & 0xFF) != 1)
    return refuse(file, "Error reading file : bad version", "the file is not a diagnostic protocol", why);
  const bool current_param = ((version >> 24) & 0xFF) != 0;
  const bool current_sign = ((version >> 16) & 0xFF) != 0;

  if (!readExact(stream, &out.head, sizeof out.head))
    return refuse(file, "Error reading protocol", "the file ends inside the protocol's header", why);
  out.head.flag_exam_saved = 0;
  out.head.slot_patient = out.head.slot_user = out.head.slot_vessels = 0;
  out.head.flag_live = 0;

  const long per_vessel = sizeof(Vaisseau) + (current_param ? sizeof(ParamDop) : sizeof(ParamDop_old));
  const uint32_t count = out.head.nb_vaisseau;
  // The file holds exactly its counted vessels: bytes inserted, removed or
  // left after them would shift every record that follows.
  const long left = bytesLeft(stream);
  if (left != static_cast<long>(count) * per_vessel) {
    char what[96];
    std::snprintf(what, sizeof what, "%u vessels announced in %ld bytes", count, left);
    return refuse(file, what, std::string("its size does not match its vessels (") + what + ")", why);
  }
  out.vessels.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    ProtoVesselRecord vessel{};
    if (!readExact(stream, &vessel.v, sizeof vessel.v))
      return refuse(file, "Error reading .dat", "the file ends inside a vessel", why);
    if (current_param) {
      if (!readExact(stream, &vessel.param, sizeof vessel.param))
        return refuse(file, "Error reading ParamDop", "the file ends inside a vessel's settings", why);
      if (vessel.param.version < 2) {
        std::printf("flag_param < 2!!! --> set default values!\n");
        setDefaultOldParamDop(&vessel.param);
      }
    } else {
      ParamDop_old old_rec;
      if (!readExact(stream, &old_rec, sizeof old_rec))
        return refuse(file, "Error reading ParamDop_old", "the file ends inside a vessel's settings", why);
      copyOldInstruInNewInstru(&old_rec, &vessel.param);
    }
    Vaisseau& v = vessel.v;
    v.acquired = 0;
    std::memset(v.file_name, 0, sizeof v.file_name);
    std::memset(v.remark, 0, 4);
    v.slot_param = v.slot_blocks = v.slot_visavis = 0;
    vessel.param.decalage = 0;
    if (!current_sign) readWriteArchiveDIAG(0, &vessel.param);
    if (const char* bad = paramDopOutOfRange(vessel.param)) {
      char what[160];
      std::snprintf(what, sizeof what, "vessel %.48s: %s out of range", v.name, bad);
      return refuse(file, what, what, why);
    }
    out.vessels.push_back(vessel);
  }
  return true;
}
