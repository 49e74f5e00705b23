// The loudspeaker from the monitoring window's keys: a gate's sound on or
// off, and the volume.
#pragma once

// Asks the board to switch gate g's loudspeaker on (1) or off (0): the
// board's answer (1 or 0), or -1 when the command failed.
int requestGateSound(int g, int on);
// Gate g's loudspeaker to the opposite state. The answer is stored only
// when the board gives one (0 or 1); a failed command keeps the state.
void toggleGateSound(int g);
// Volume plus or minus 1 within 0 .. 16: keyboard controller, board and
// the settings file.
void stepSoundValue(int dir);
