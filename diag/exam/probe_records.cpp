/*
 * Keeps one settings record and one display record per probe, starts the settings from constant
 * built-in values and picks the record that matches a probe. The records are globals handed out by
 * pointer, so a write through a returned pointer changes the settings in use.
 */
#include "diag/exam/probe_records.h"

namespace {
// Built-in settings: the values a probe section of the probe parameter file
// defaults to.
constexpr ParamDop builtIn(uint8_t probefrequency, uint8_t type_probe = 0) {
  // Value initialisation zeroes every field that is not set below.
  ParamDop p{};
  p.probefrequency = probefrequency;
  p.type_probe = type_probe;
  p.pulse = 1;
  p.powerconsigne = 6;
  p.depth = 34;
  p.gate = 6;
  p.resolcode = 3;
  p.decalage = 32;
  p.gain = 12;
  p.filtre = 1;
  p.speed = 1;
  p.diameter = 15;
  p.type_resol = 2;
  p.courbe_aff = 1;
  p.indiceP = 1;
  p.version = 2;
  p.pos_curseur[0] = p.pos_curseur[1] = 32;
  return p;
}
}  // namespace

const ParamDop DefaultPen1M = builtIn(1);
const ParamDop DefaultPen2M = builtIn(2);
const ParamDop DefaultPen4M = builtIn(4);
const ParamDop DefaultPen8M = builtIn(8);
const ParamDop DefaultPen16M = builtIn(16);
// Same frequency as the 4M record; only type_probe 2 tells the two apart.
const ParamDop DefaultPenTO = builtIn(4, 2);

ParamDop CurrentPen1M, CurrentPen2M, CurrentPen4M, CurrentPen8M, CurrentPen16M, CurrentPenTO;

ParamSpectre CurrentSpectre1M, CurrentSpectre2M, CurrentSpectre4M, CurrentSpectre8M, CurrentSpectre16M,
    CurrentSpectreTO;

std::array<ParamSpectre*, 6> allCurrentSpectre() {
  return {&CurrentSpectre1M, &CurrentSpectre2M, &CurrentSpectre4M, &CurrentSpectre8M, &CurrentSpectre16M,
          &CurrentSpectreTO};
}

// Copies by value, so a later change to a CurrentSpectre record reaches the probe record only
// through another call.
void copySpectreIntoPenRecords() {
  CurrentPen1M.spectre = CurrentSpectre1M;
  CurrentPen2M.spectre = CurrentSpectre2M;
  CurrentPen4M.spectre = CurrentSpectre4M;
  CurrentPen8M.spectre = CurrentSpectre8M;
  CurrentPen16M.spectre = CurrentSpectre16M;
  CurrentPenTO.spectre = CurrentSpectreTO;
}

// Whole records are assigned, spectre included, so copySpectreIntoPenRecords has to run after
// this, not before.
void initCurrentPenRecords() {
  CurrentPen1M = DefaultPen1M;
  CurrentPen2M = DefaultPen2M;
  CurrentPen4M = DefaultPen4M;
  CurrentPen8M = DefaultPen8M;
  CurrentPen16M = DefaultPen16M;
  CurrentPenTO = DefaultPenTO;
}

// Sees only the frequency, so 4 gives the 4M record and never CurrentPenTO.
ParamDop* currentPenOf(int probefrequency) {
  switch (probefrequency) {
    case 1: return &CurrentPen1M;
    case 4: return &CurrentPen4M;
    case 8: return &CurrentPen8M;
    case 16: return &CurrentPen16M;
    default: return &CurrentPen2M;
  }
}

ParamDop* initModeHS(ParamDop* param) {
  param->mode_hs = param->resolcode < 3 ? 1 : 0;
  return param;
}

ParamDop* currentPenFor(const ParamDop& p) {
  switch (p.probefrequency) {
    case 1: return &CurrentPen1M;
    case 2: return &CurrentPen2M;
    // Only at frequency 4 does the probe kind matter: type_probe 2 selects CurrentPenTO. Unlike
    // currentPenOf, an unlisted frequency falls back to the 4M record.
    case 4: return p.type_probe == 2 ? &CurrentPenTO : &CurrentPen4M;
    case 8: return &CurrentPen8M;
    case 16: return &CurrentPen16M;
    default: return &CurrentPen4M;
  }
}
