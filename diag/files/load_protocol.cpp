/*
 * Makes a protocol or the restore copy the current examination and sets the acquisition globals to
 * match. The file is read completely before proto_current is replaced. The two sources then part:
 * a restored examination hands its cards to the program, while a protocol receives the current
 * cards and takes its gain and baseline from the probe records.
 */
#include "diag/files/load_protocol.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/display/transfer_tables.h"
#include "diag/exam/current_cards.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/probe_file.h"
#include "diag/files/proto_file.h"
#include "diag/processing/gain_tables.h"
#include "diag/state/diag_globals.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

int addV_HP = 0;
int modeProto = 0;
char name_proto_explorer[401] = "**** MODE_EXPLORER ****";

namespace {

Exam* readProtocol(const char* name) {
  std::string path;
  const int found = findProtoInList(name, path);
  if (found == -1) {
    std::printf("error open /home/listProto\n");
    return nullptr;
  }
  // A name that the list does not hold opens nothing.
  if (found != 0) return nullptr;
  FILE* in = platform::fopenRegularFile(path, kMaxProtocolFile);
  if (!in) return nullptr;
  Exam* exam = loadProto(in, path.c_str());
  std::fclose(in);
  return exam;
}

Exam* readRestoreCopy() {
  const std::string path = platform::devicePath(FILE_RESTORE_EXAM);
  FILE* in = platform::fopenRegularFile(path);
  if (!in) return nullptr;
  Exam* exam = loadProtoExam(in, path.c_str());
  std::fclose(in);
  return exam;
}

}  // namespace

int loadParamDoppler(const char* name) {
  const bool restore = std::strcmp(name, "saveExam") == 0;
  Exam* exam = restore ? readRestoreCopy() : readProtocol(name);
  // An examination without vessels is refused because the code below uses vessel 0 unchecked.
  if (!exam || exam->vessels.empty()) {
    std::printf("error open protocol file\n");
    freeProto(exam);
    return 2;
  }
  // The old examination is freed only now that its successor is known to be usable, so a failed
  // load leaves proto_current as it was.
  freeProto(proto_current);
  proto_current = exam;
  // This comes before initParamGlobal and initCurrentProbe, which both work on the vessel at this
  // index.
  index_exam_current = 0;
  if (restore) {
    takeCardsOfRestoredExam(exam);
    // The next acquisition takes gainValue and current_decalage: without this
    // a restored examination would acquire at gain 0 and baseline 0.
    initParamGlobal(exam);
  } else {
    ParamDop& first = exam->vessels[0]->param;
    // The explorer protocol is looked up in the list like the others, but its first vessel's
    // settings are then replaced by those of the probe last in use.
    if (std::strcmp(name, name_proto_explorer) != 0) {
      const ParamDop* probe = currentPenOf(first.probefrequency);
      gainValue = probe->gain;
      current_decalage = probe->decalage;
      initModeHS(&first);
      setParamAffineSpectre(0, gainValue, CurrentParamSpectre.threshold);
      setGainTablesForVessel(&first);
    } else {
      std::printf("mode proto explorer --> get current probe\n");
      initCurrentProbe(exam);
    }
    giveCurrentCardsToExam(exam);
    fftStarted = 1;
  }
  exam->head.flag_exam_saved = 0;
  addV_HP = 0;
  modeProto = 1;
  return 0;
}
