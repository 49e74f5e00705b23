/*
 * Flips a gate's sound through the board and stores what the board answered, not what was asked,
 * before affSound is called with the gate.
 */
#include "monitor/controls/sound_keys.h"

#include <cstdio>

#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "monitor/labels/parameter_labels.h"

int requestGateSound(int g, int on) {
  const int answer = setSound(g, on);
  return answer == 0 || answer == 1 ? answer : -1;
}

void toggleGateSound(int g) {
  DoppGate* d = pCurrentDopp[g];
  if (!d || d->probeType == 0) return;
  // Any nonzero state counts as on: 0 asks for 1, everything else for 0.
  const int wanted = d->sound == 0 ? 1 : 0;
  std::printf("init sound =%d\n", d->sound);
  std::printf("new required sound =%d\n", wanted);
  const int answer = requestGateSound(g, wanted);
  std::printf("returned sound =%d\n", answer);
  if (answer >= 0) d->sound = uint8_t(answer);
  affSound(g);
}
