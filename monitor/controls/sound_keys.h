// A gate's loudspeaker on or off from the monitoring window's keys (the
// volume keys use the volume dialog's setSoundVolume).
#pragma once

// Asks the board to switch gate g's loudspeaker on (1) or off (0): the
// board's answer (1 or 0), or -1 when the command failed.
int requestGateSound(int g, int on);
// Gate g's loudspeaker to the opposite state. The answer is stored only
// when the board gives one (0 or 1); a failed command keeps the state.
void toggleGateSound(int g);
