// Start and stop of the board's FFT for tcdmonitor.
#pragma once

// Stop, drain the FIFO, mark the FFT started, start; 1.
int startFFT();
// Stops the FFT (a second, and when needed a third, stop command): 1 once
// acknowledged, with the rings' display order rebuilt and the write position
// reset; -1 when neither the second nor the third stop was acknowledged.
int stopFFT();
