#include "monitor/seams/display_path_seams.h"

int fftTimerStarted = 0;

void traceMarkerAudiogramme(display::DrawPoint) {}
