#include "monitor/seams/display_path_seams.h"

int fftTimerStarted = 0;

int displayDataModeM(int c, int, display::DrawPoint) { return c; }
void displayDataEventModeM(int, int, display::DrawPoint) {}
void traceMarkerAudiogramme(display::DrawPoint) {}
