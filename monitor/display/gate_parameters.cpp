/*
 * Refreshes the labels that belong to the gates, either for all gates in use or just for those a
 * change has touched. The gate table is read afresh on each call, so the new values must be stored
 * before calling. In M-mode its own parameters are redrawn last. The four gate pointers must not
 * be null.
 */
#include "monitor/display/gate_parameters.h"

#include "common/processing/param_to.h"
#include "common/records/gate_records.h"
#include "monitor/display/modem_controls.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/labels/to_labels.h"
#include "monitor/state/gate_globals.h"

namespace {

bool isTO(const DoppGate* r) { return r->probeType == 11 || r->probeType == 15; }

}  // namespace

void affParamDopp() {
  for (int g = 0; g < 4; ++g) {
    const DoppGate* r = pCurrentDopp[g];
    if (r->probeType == 0) continue;
    affSonde(g);
    // Depth, gate length and power are shown only for depth-gated probes.
    if (r->depthGated) {
      affDepth(g);
      affGate(g);
      affPower(g);
    }
    affGain(g);
    affSound(g);
    affVesselSide(g);
    affSigne(g);
    affVesselName(g);
    affAngle(g);
    if (isTO(r)) affParamTO();
  }
  if (CurrentParamSpectre.modeM == 1) affParamModeM(1);
  // Used as an index without a range test, so num_spectre_actif must be 0 to 3 here.
  const DoppGate* active = pCurrentDopp[num_spectre_actif];
  affResolution(active->resolution);
  affFiltre();
  blockButtonModeM(active->depthGated == 0 ? 1 : 0);
}

void affParamTO() {
  char time[sizeof CurrentParamTO.timePressure] = {0};
  getTimePressureTO(time, sizeof time);
  for (int g = 0; g < 4; ++g)
    if (isTO(pCurrentDopp[g])) showParamTO(g, getAgeTO(), getWeightTO(), getHeightTO(), getPressureTO(), time);
}

void showGateLengths(int g, int l) {
  affGate(g);
  // -1 means no linked gate; any other number outside 0 to 3 is ignored too.
  if (l >= 0 && l <= 3) affGate(l);
  if (CurrentParamSpectre.modeM == 1) affParamModeM(1);
}

void showPairDepths(int g) {
  const int l = getCanalLinked(g);
  affDepth(g);
  if (l >= 0) affDepth(l);
  if (CurrentParamSpectre.modeM == 1) affParamModeM(1);
}
