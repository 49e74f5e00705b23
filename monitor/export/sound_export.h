// The recording's sound as "/tmp/sound_doppler.wav": the sound-track columns
// from the first column on screen to the ring's end, or an event's window.
#pragma once

// 0 done, -1 failed.
int generateBuffSound();
