/*
 * Names the probes for the dialog and, once a gate has its new probe, passes its record to the
 * rebuild function set at start-up and turns the sound on gate by gate. fillLabelSonde has to run
 * before nameInstru is read, since the names start out empty.
 */
#include "monitor/controls/probe_view.h"

#include <cstdio>

#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/probe_select.h"
#include "platform/gui/ap_runtime.h"

char nameInstru[kNbProbeNames][kProbeNameSize];

void fillLabelSonde() {
  static const char* const kLabels[kNbProbeNames] = {"PtLabelProbe1",  "PtLabelProbe2",  "PtLabelProbe4",
                                                      "PtLabelProbe8",  "PtLabelProbe16", "PtLabelProbeTO",
                                                      "PtLabelProbeSS"};
  ApDBase_t* db = ApOpenDBase("msgdbase");
  for (int s = 0; s < kNbProbeNames; ++s) {
    // If the database doesn't open, even the fitted probes get "---", each with a printed error; a
    // probe that isn't fitted gets it silently.
    const char* text = db && probeFitted(s) ? ApGetTextRes(db, kLabels[s]) : nullptr;
    if (probeFitted(s) && (!text || !text[0])) std::printf("error ApGetTextRes %s\n", kLabels[s]);
    std::snprintf(nameInstru[s], kProbeNameSize, "%s", probeFitted(s) && text && text[0] ? text : "---");
  }
  if (db) ApCloseDBase(db);
}

namespace {

NewProbeView newProbeView = nullptr;

}  // namespace

void setNewProbeView(NewProbeView view) { newProbeView = view; }

void showNewProbeConfig(DoppGate* record) {
  if (newProbeView) newProbeView(record);
}

void soundOnAfterProbeChange() {
  // Gates without a record, or with probe type 0, are passed over and get no command.
  for (int g = 0; g < 4; ++g) {
    DoppGate* d = pCurrentDopp[g];
    if (!d || d->probeType == 0) continue;
    // A failed command answers -1: the board's sound is then unknown, the record keeps what it had.
    if (setSound(g, 1) == 1) d->sound = 1;
    affSound(g);
  }
}
