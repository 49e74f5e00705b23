// The start of a monitoring's acquisition.
#pragma once

// Clears the rings and live state, starts the FFT and the sound.
void startAcquisition();
// The save question's Redo starts the new acquisition through this, set once
// at start-up.
void registerRedoAcquisition();
