// The column step's processing of one gate, on the program's processing
// instance, and the live index entries by gate number.
#pragma once
#include "common/processing/gate_processing.h"
#include "common/processing/live_indices.h"

// The column's resolution and high-speed words, spectrum processing into the
// processed ring, beats and indices of both directions, and the result row
// while recording.
void processColumnOfGate(int g, int col);

// Every gate's beats start afresh: no beat in progress, no index valid
// until a whole beat was measured again. For rings that start again at
// column 0 in the middle of an acquisition (a recording's start): a beat
// begun before would be measured across the jump, its systole and end read
// from columns of another time (diastole above systole).
void restartBeatProcessing();

// The program's processing instance with the program's current flags, as the
// column step and the replay of stored pages both need them.
ProcessingEnv& syncMonitorProcessingEnv();
// The same flags with the board's state as given, the gates' emboli routing
// left as the column step last set it: for stored columns processed again
// with the board stopped.
ProcessingEnv& setMonitorProcessingFlags(bool boardRunning);

StructIndice& getTabIndice(int g, int k);
StructIndice& getTabIndiceN(int g, int k);
