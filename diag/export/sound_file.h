// The sound file of the shown vessel's stored sound track for a sound or
// video export: "/tmp/sound_doppler.wav".
#pragma once

// Columns from num_col_aff (a replay paused at a position) or
// num_last_colonne up to buff_spectre_length, at the rate of the vessel's
// resolution code, or resampled when the frame count changes within them.
// 0, or -1 when the start column holds no sound or the file cannot be
// written (nothing is left then).
int generateBuffSound();
