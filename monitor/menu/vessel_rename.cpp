/*
 * Writes a vessel name and side into the active gate's record and, when getCanalLinked finds a
 * partner, into that gate too, then redraws the labels of all four.
 */
#include "monitor/menu/vessel_rename.h"

#include <cstdio>

#include "common/records/gate_records.h"
#include "common/records/name_field.h"
#include "monitor/state/gate_globals.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/state/save_state.h"

namespace {

void store(DoppGate* d, const char* name, int side) {
  if (!d) return;
  // The size passed includes one byte for the terminator after the longest name.
  copyNameField(d->vesselName, kMaxNameBytes + 1, name);
  d->side = uint8_t(side);
}

}  // namespace

int renameVessel(const char* name, int side) {
  if (!name || !*name) {
    std::printf("pas de nom de vaisseau selectionne !!\n");
    return -1;
  }
  // A saved monitoring is changed since: its Save button comes back.
  activateExamMonitModified();
  const int g = num_spectre_actif;
  if (g < 0 || g > 3) return -1;
  store(pCurrentDopp[g], name, side);
  const int linked = getCanalLinked(g);
  // A negative result means no linked gate.
  if (linked >= 0) store(pCurrentDopp[linked], name, side);
  for (int i = 0; i < 4; ++i) {
    affVesselSide(i);
    affVesselName(i);
  }
  std::printf("vessel name = %s, side:%d\n", pCurrentDopp[g]->vesselName, side);
  return 0;
}
