/*
 * Decides which probe a gate may take and copies that probe's remembered record into the gate.
 * Keys step through slots and the dialog uses items, but both end in a probe type code, which
 * fillStructProbeAnalog turns into records through kRecords. Gates then work on their own copies,
 * so changing a gate's settings leaves the remembered records alone until they are saved back.
 */
#include "monitor/gates/probe_select.h"

#include <cstdio>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"

const int ProbeSlotTable[4][kNbProbeSlots] = {
    {kProbe1MFirst, kProbe2MFirst, kProbe4M, kProbe8M, kProbe16M, kProbeTO, kProbeSS},
    {kProbe1MGate1, kProbe2MGate1, 0, 0, kProbe16MGate1, 0, 0},
    {kProbe1MSecond, kProbe2MSecond, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
};

// Must keep the zero pattern of ProbeSlotTable: a 1 over an empty slot would let the key search
// return code 0 as a valid probe.
const int ProbePermissionTable[4][kNbProbeSlots] = {
    {1, 1, 1, 1, 1, 1, 1},
    {1, 1, 0, 0, 1, 0, 0},
    {1, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
};

namespace {

bool validGate(int g) { return g >= 0 && g < 4; }

// Configurations 2 and 6 put a 2 MHz or 1 MHz probe of their own on gate 1.
bool gate1Config(int config) { return config == 2 || config == 6; }

struct ProbeRecords {
  int code;
  PenKind first;
  PenKind linked;  // PEN_None: none
};

constexpr ProbeRecords kRecords[] = {
    {kProbe4M, PEN_4M1g1, PEN_4M1g2},          {kProbe8M, PEN_8M1g1, PEN_8M1g2},
    {kProbe2MFirst, PEN_2M1g1, PEN_2M1g2},     {kProbe2MGate1, PEN_2M1g12, PEN_None},
    {kProbe2MSecond, PEN_2M2g1, PEN_2M2g2},    {kProbe16M, PEN_16Mg1, PEN_16Mg2},
    {kProbe16MGate1, PEN_16Mg12, PEN_None},    {kProbeTO, PEN_TO1g1, PEN_TO1g2},
    {kProbe1MFirst, PEN_1M1g1, PEN_1M1g2},     {kProbe1MGate1, PEN_1M1g12, PEN_None},
    {kProbeSS, PEN_SS1g1, PEN_SS1g2},          {kProbe1MSecond, PEN_1M2g1, PEN_1M2g2},
};

// Codes 4, 7, 9, 13 and 17, like 0, are not in the list and give nullptr, which makes a load do
// nothing.
const ProbeRecords* recordsOf(int code) {
  for (const ProbeRecords& r : kRecords)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace

int probeFitted(int slot) {
  switch (slot) {
    case kSlot1M: return flag_1M;
    case kSlot2M: return flag_2M;
    case kSlot4M: return flag_4M;
    case kSlot8M: return flag_8M;
    case kSlot16M: return flag_16M;
    case kSlotTO: return flag_TO;
    case kSlotSS: return flag_SS;
    default: return 0;
  }
}

int checkProbeValid(int g, int s) {
  if (!validGate(g) || s < 0 || s >= kNbProbeSlots) return 0;
  if (ProbePermissionTable[g][s] * probeFitted(s) == 0) return 0;
  // Gate 0 is narrowed here because its permission row is all ones and does not depend on the
  // configuration.
  if (g == 0 && gate1Config(num_config)) return s == kSlot4M || s == kSlot8M || s == kSlotTO ? 1 : 0;
  return 1;
}

int probeSlotOfCode(int g, int code) {
  if (!validGate(g)) return -1;
  // Code 0 matches the first empty slot of a row, for example slot 2 on gate 1.
  for (int s = 0; s < kNbProbeSlots; ++s)
    if (ProbeSlotTable[g][s] == code) return s;
  return -1;
}

int getNewValidProbecodeAnalog(int g, int code, int direction) {
  if (!validGate(g)) return 0;
  const int step = direction < 0 ? -1 : 1;
  const int start = probeSlotOfCode(g, code) < 0 ? 0 : probeSlotOfCode(g, code);
  int s = start;
  for (int tried = 0; tried < kNbProbeSlots; ++tried) {
    // Adding kNbProbeSlots keeps the remainder non-negative: from slot 0 backwards, (0 - 1 + 7) %
    // 7 is 6. The seventh try lands on the start again, so a sole valid probe is found from
    // itself.
    s = (s + step + kNbProbeSlots) % kNbProbeSlots;
    if (checkProbeValid(g, s)) return ProbeSlotTable[g][s];
    std::puts("sonde non valide");
  }
  // Goes one slot forward whatever the direction. On gate 3 the result is 0, which
  // fillStructProbeAnalog ignores.
  return ProbeSlotTable[g][(start + 1) % kNbProbeSlots];
}

DoppGate* probeTemplate(int code) {
  const ProbeRecords* r = recordsOf(code);
  return r ? currentPen[r->first] : nullptr;
}

DoppGate* probeLinkedTemplate(int code) {
  const ProbeRecords* r = recordsOf(code);
  return r && r->linked != PEN_None ? currentPen[r->linked] : nullptr;
}

DoppGate* gateWorkingRecord(int g) {
  static DoppGate* const working[4] = {&CurrentPenTemp1g1, &CurrentPenTemp1g2, &CurrentPenTemp2g1,
                                       &CurrentPenTemp2g2};
  return validGate(g) ? working[g] : nullptr;
}

namespace {

// The gate takes a copy of `source` in its working record. A gate that
// still points at a probe's remembered record would otherwise overwrite
// that memory with another probe's settings.
void loadInto(int g, const DoppGate& source) {
  DoppGate* work = gateWorkingRecord(g);
  *work = source;
  pCurrentDopp[g] = work;
}

}  // namespace

void fillStructProbeAnalog(int g, int code) {
  if (!validGate(g)) return;
  const DoppGate* first = probeTemplate(code);
  if (!first) return;
  // Loaded first, because the pulsed test below reads depthGated from the gate's new record. The
  // linked gate keeps its record when the probe is not pulsed or has no second record.
  loadInto(g, *first);
  const DoppGate* second = probeLinkedTemplate(code);
  if (pCurrentDopp[g]->depthGated != 1 || !second) return;
  const int l = getCanalLinked(g);
  if (l >= 0) loadInto(l, *second);
}

int probeMenuItem(const DoppGate& r) {
  // TO and SS are recognised by type before frequency: a TO record with freqCode 4 would otherwise
  // show as item 3, the 4 MHz probe.
  if (r.probeType == kProbeTO) return 6;
  if (r.probeType == kProbeSS) return 7;
  switch (r.freqCode) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    case 16: return 5;
    default: return 2;
  }
}

int probeCodeForMenuItem(int item, int g, int config) {
  const bool own = gate1Config(config);
  switch (item) {
    case 1: {
      // Gate 1 gets 14 in configuration 2 but 13 in configuration 4, and 13 has no record to load.
      const int codes[4] = {kProbe1MFirst, own ? kProbe1MGate1 : 13, kProbe1MSecond, 17};
      return validGate(g) ? codes[g] : 0;
    }
    case 2: {
      const int codes[4] = {kProbe2MFirst, own ? kProbe2MGate1 : 4, kProbe2MSecond, 7};
      return validGate(g) ? codes[g] : 0;
    }
    case 3: return kProbe4M;
    case 4: return kProbe8M;
    case 5:
      if (g == 0) return kProbe16M;
      if (g == 1) return own ? kProbe16MGate1 : 9;
      return 0;
    case 6: return kProbeTO;
    case 7: return kProbeSS;
    default: return kProbe2MFirst;
  }
}

int probeSlotOfMenuItem(int item) { return item >= 1 && item <= kNbProbeSlots ? item - 1 : -1; }
