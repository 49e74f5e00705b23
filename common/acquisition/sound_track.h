// Resampling of one sound-track column to a fixed count, so that a sound
// file at a fixed rate can be written from columns whose sample counts vary.
// The values are interleaved frames (real part, imaginary part): each
// channel is resampled on its own, frame by frame.
#pragma once
#include <cstdint>

constexpr int kSoundTrackOutput = 156;  // values per column at index 9 of the rate table
// The resampled column.
extern int16_t interpol_buffer[kSoundTrackOutput];

// n input values (n / 2 frames) to m output values (m / 2 frames, m at most
// 156) by piecewise-linear stretching: each frame pair gets m/n or m/n + 1
// output frames, the longer blocks spread evenly; the last frame is held
// for its block. More input than output: the first m values are taken.
// n = 0 leaves the buffer as it was.
void generateBuffSoundTrack(const int16_t* samples, int n, int m);
