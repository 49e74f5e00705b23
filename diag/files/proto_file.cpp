/*
 * Turns protocol files into examinations and back, and finds a protocol's path by its name.
 * Loading leaves parsing and checking to readProtoRecords, and builds the vessels only from
 * records that passed. Saving writes the version word, the header, then each vessel's record
 * followed by its settings, an order that readers depend on.
 */
#include "diag/files/proto_file.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "common/records/plain_name.h"
#include "diag/files/file_io.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

bool vesselRecordRefused(const Vessel& vessel, const char* file) {
  // The message prints at most 48 characters of the name, so a name without a terminator cannot
  // run on.
  if (const char* bad = paramDopOutOfRange(vessel.param)) {
    std::printf("%s: vessel %.48s: %s out of range\n", file, vessel.v.name, bad);
    return true;
  }
  // The file name matters only for an acquired vessel; other vessels pass whatever theirs holds.
  if (vessel.v.acquired && !isPlainName(vessel.v.file_name, sizeof vessel.v.file_name)) {
    std::printf("%s: vessel %.48s: its file name is not a plain name\n", file, vessel.v.name);
    return true;
  }
  return false;
}

Exam* loadProto(FILE* stream, const char* file) {
  ProtoFileRecords records;
  if (!readProtoRecords(stream, file, records)) return nullptr;
  Exam* exam = new (std::nothrow) Exam();
  if (!exam) {
    perror("erreur malloc proto");
    return nullptr;
  }
  exam->head = records.head;
  for (const ProtoVesselRecord& read : records.vessels) {
    auto vessel = std::make_unique<Vessel>();
    vessel->v = read.v;
    vessel->param = read.param;
    exam->vessels.push_back(std::move(vessel));
  }
  // Pairing waits until all vessels are in the list, so that both sides can be found.
  searchAllVisavis(exam);
  return exam;
}

int saveProto(Exam* exam, FILE* stream) {
  const uint32_t version = VERSION_PROTO;
  if (!writeExact(stream, &version, sizeof version)) {
    perror("Error writing version proto");
    return 1;
  }
  // The changes go into a copy, leaving the examination as it is. The count comes from the vessel
  // list itself, so it matches the records that follow.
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
    // fgets stores at most 2047 characters here. Without this loop the rest of a longer line would
    // be read as an entry of its own. A last line without a newline also enters, and the loop ends
    // at once.
    if (!std::strchr(line, '\n')) {  // cut line: drop its rest
      int c;
      while ((c = std::fgetc(list)) != EOF && c != '\n') {
      }
    }
    line[strcspn(line, "\r\n")] = '\0';
    char* bar = std::strchr(line, '|');
    if (!bar) continue;
    *bar = '\0';
    // An entry with an empty path is passed over and the search goes on; the first complete match
    // wins.
    if (std::strcmp(line, name) == 0 && bar[1] != '\0') {
      path = platform::devicePath(bar + 1);
      found = 0;
      break;
    }
  }
  std::fclose(list);
  return found;
}
