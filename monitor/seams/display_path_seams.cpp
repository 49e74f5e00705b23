/*
 * Holds the replay state: 0 at start, 1 while replaying, 2 once paused.
 */
#include "monitor/seams/display_path_seams.h"

int fftTimerStarted = 0;

