// The column step's processing of one gate, on the program's processing
// instance, and the live index entries by gate number.
#pragma once
#include "common/processing/beat_analysis.h"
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

// Stored columns analysed again (trend rebuild, replay) from column `from` of
// the loaded order tables on: the beats start afresh there, since what the
// analysis followed before lies in another load or at another time (a beat
// measured across the jump read HR 266 and Vm 122 for 71 and 33), and are
// armed on the loaded columns before it, from `first` on, up to
// kStoredBeatWarmUp of them, so that the values from `from` on are those of
// whole beats of that load. `pass` analyses one column.
inline constexpr int kStoredBeatWarmUp = 2 * kNoBeatLimit;  // two beats at the slowest rate counted
void restartStoredBeats(int first, int from, void (*pass)(int column));

// The program's processing instance with the program's current flags, as the
// column step and the replay of stored pages both need them.
ProcessingEnv& syncMonitorProcessingEnv();
// The same flags with the board's state as given, the gates' emboli routing
// left as the column step last set it: for stored columns processed again
// with the board stopped.
ProcessingEnv& setMonitorProcessingFlags(bool boardRunning);

StructIndice& getTabIndice(int g, int k);
StructIndice& getTabIndiceN(int g, int k);
