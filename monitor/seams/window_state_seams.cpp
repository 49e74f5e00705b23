/*
 * Window calls without effect; moveHorizontalCursorInOut returns 0 for either argument.
 */
#include "monitor/seams/window_state_seams.h"


void showAlarmState() {}
int moveHorizontalCursorInOut(int) { return 0; }
void unblockFilterProgress(int) {}
void flushDisplay() {}
