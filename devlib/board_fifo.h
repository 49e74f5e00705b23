// The board's answer FIFO, shared by the acquisition programs.
#pragma once

// Reads and discards `words` double words of the FIFO (I/O privilege taken).
void drainBoardFIFO(int words);
// Empties the FIFO (512 double words), reads the status byte once and asks
// the firmware version twice; 0.
int clearFIFO();
