// The beat-to-beat indices of a replayed column, recomputed from the stored
// columns of each gate in use (both flow directions), by whichever thread
// steps the replay: the interrupt thread for board playback, the replay
// timer otherwise.
#pragma once

void recomputeReplayIndices(int col);
