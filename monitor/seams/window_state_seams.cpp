#include "monitor/seams/window_state_seams.h"

int flag_audiogramme = 0;

void showAlarmState() {}
int moveHorizontalCursorInOut(int) { return 0; }
void showModuleAudiogramme(int) {}
void unblockFilterProgress(int) {}
void showWindowLive() {}
void flushDisplay() {}
