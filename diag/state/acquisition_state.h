// State of the live acquisition that the labels and the loudspeaker controls
// read as well as the acquisition's sequences.
#pragma once

// 1 when the loudspeaker is on.
extern int soundState;
// Boosted emission power and the columns since it was switched on.
extern int mode_boost;
extern int cmpt_mode_boost;
