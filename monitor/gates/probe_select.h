// Probe choice of tcdmonitor: the probe type codes a gate record carries,
// the probes each gate may take (slot table, permission table, fitted
// probes of the device options), the search for the next valid probe of
// the probe keys and the loading of a probe's record into a gate.
//
// Used by the probe keys of the monitoring window and by the probe dialog.
#pragma once

struct DoppGate;

// Probe type codes (DoppGate::probeType). The codes of the same probe on
// gate 1 outside configurations 2 and 6, or on gate 3 (4, 7, 9, 13, 17),
// have no record of their own.
enum ProbeTypeCode {
  kProbe4M = 1,
  kProbe8M = 2,
  kProbe2MFirst = 3,
  kProbe2MGate1 = 5,  // gate 1 in configurations 2 and 6
  kProbe2MSecond = 6,
  kProbe16M = 8,
  kProbe16MGate1 = 10,
  kProbeTO = 11,
  kProbe1MFirst = 12,
  kProbe1MGate1 = 14,
  kProbeSS = 15,
  kProbe1MSecond = 16,
};

// The seven probe slots of a gate, in their fixed order.
enum ProbeSlot { kSlot1M, kSlot2M, kSlot4M, kSlot8M, kSlot16M, kSlotTO, kSlotSS, kNbProbeSlots };

// Code of each probe on each gate, 0 where the gate cannot take it.
extern const int ProbeSlotTable[4][kNbProbeSlots];
// 1 where ProbeSlotTable holds a code.
extern const int ProbePermissionTable[4][kNbProbeSlots];

// The device options' fitted flag of a slot (flag_1M ... flag_SS).
int probeFitted(int slot);
// 1 when gate g may take the probe of slot s now: permitted, fitted, and on
// gate 0 of configurations 2 and 6 only the 4 MHz, 8 MHz or TO probe; else 0.
int checkProbeValid(int g, int s);
// The code of the next valid probe of gate g after `code` in `direction`
// (+1 or -1), seven slots at most; when none is valid, the code of the
// slot after the starting one. "sonde non valide" for each slot skipped.
int getNewValidProbecodeAnalog(int g, int code, int direction);
// The slot of a code in gate g's row, -1 when the row does not hold it.
int probeSlotOfCode(int g, int code);

// The remembered record of a probe type code (nullptr: no record), and
// the one its pulsed probe loads into the linked second gate.
DoppGate* probeTemplate(int code);
DoppGate* probeLinkedTemplate(int code);
// Gate g's own working record, the one the gate's pointer holds once a
// probe was loaded: the per-probe records stay the probe's memory.
DoppGate* gateWorkingRecord(int g);
// Loads the record of `code` into gate g and, for a pulsed probe, the
// matching second-gate record into the linked gate. Codes without a
// record change nothing.
void fillStructProbeAnalog(int g, int code);

// Probe dialog: the item (1..7) that shows a gate's probe type, and the
// code an item loads on gate g (0: nothing to load).
int probeMenuItem(const DoppGate& record);
int probeCodeForMenuItem(int item, int g, int config);
// The slot an item (1..7) names, -1 for any other item.
int probeSlotOfMenuItem(int item);
