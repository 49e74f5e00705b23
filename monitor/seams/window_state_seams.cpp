#include "monitor/seams/window_state_seams.h"

int pos_col_aff_modeM = 0;
int flag_audiogramme = 0;

void showAlarmState() {}
int moveHorizontalCursorInOut(int) { return 0; }
void showModuleAudiogramme(int) {}
void damageModeMWidget(int) {}
void unblockFilterProgress(int) {}
void flushDisplay() {}
