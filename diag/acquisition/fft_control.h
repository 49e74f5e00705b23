// The start and stop of the board's FFT for the Doppler window.
#pragma once

// Board stopped and drained, ring index reset, board started; returns 1.
int startFFT();
// Board stopped, time order rebuilt, ring index reset, boost off, drained; -1.
int stopFFT();
