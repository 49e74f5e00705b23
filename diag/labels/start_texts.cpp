/*
 * Fills the globals that the windows read later, where a missing database or text gives an empty
 * label instead of an error.
 */
#include "diag/labels/start_texts.h"

#include <cstdio>
#include <cstring>

#include "common/records/device_options.h"
#include "platform/gui/ap_runtime.h"

char nameInstru[NB_PROBE_KINDS][SIZE_LABEL];
char side[3][SIZE_LABEL];
char label_vessel[SIZE_LABEL];
FichePatient DefaultPatient;
PhRect_t rect_raw_dopp;

namespace {

// dst must hold SIZE_LABEL bytes; a longer text is cut and still ends in a null.
void copyLabel(char* dst, ApDBase_t* db, const char* name) {
  const char* text = db ? ApGetTextRes(db, name) : "";
  std::snprintf(dst, SIZE_LABEL, "%s", text ? text : "");
}

}  // namespace

void setLabels() {
  ApDBase_t* db = ApOpenDBase("msgdbase");
  struct Probe {
    const char* label;
    int fitted;
  };
  // The fitted flags are read here, so the device options must be set before the call. The row
  // order gives the index in nameInstru.
  const Probe probes[NB_PROBE_KINDS] = {
      {"PtLabelProbe1", flag_1M}, {"PtLabelProbe2", flag_2M},   {"PtLabelProbe4", flag_4M},
      {"PtLabelProbe8", flag_8M}, {"PtLabelProbe16", flag_16M}, {"PtLabelProbeTO", flag_TO},
  };
  for (int k = 0; k < NB_PROBE_KINDS; ++k) {
    if (probes[k].fitted)
      copyLabel(nameInstru[k], db, probes[k].label);
    else
      std::snprintf(nameInstru[k], SIZE_LABEL, "---");
  }
  copyLabel(side[0], db, "PtLabelRight");
  copyLabel(side[1], db, "PtLabelLeft");
  copyLabel(side[2], db, "PtLabelNone");
  copyLabel(label_vessel, db, "PtLabelVessel");
  if (db) ApCloseDBase(db);
}

void initDefaultPatient() {
  DefaultPatient = FichePatient{};
  std::strcpy(DefaultPatient.Name, "xxx");
  std::strcpy(DefaultPatient.FirstName, "xxx");
  std::strcpy(DefaultPatient.userName, "BRIX medical");
  DefaultPatient.BirthDay = 15;
  DefaultPatient.BirthMonth = 6;
  DefaultPatient.BirthYear = 1960;
}

// Moves the rectangle 2 right and its top edge 3 down, leaving the bottom where it was. The
// offsets are added to the current values, so a second call would shift it again.
void initRectRawDopp() {
  rect_raw_dopp.ul.x += 2;
  rect_raw_dopp.ul.y += 3;
  rect_raw_dopp.lr.x += 2;
}
