/*
 * Holds the video flag, 0 at start so replays capture no frames.
 */
#include "monitor/seams/display_seams.h"

int mode_create_video = 0;
