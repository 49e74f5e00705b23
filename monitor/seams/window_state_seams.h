// Monitoring window state shown or changed by the acquisition start: alarm
// and monitoring-mode indicators, velocity cursors, audiogram module, damage
// of the gate views. The monitoring window and display work build them for
// real and remove them from here.
#pragma once

void showAlarmState();
int moveHorizontalCursorInOut(int out);
void showModuleAudiogramme(int show);
void damageModeMWidget(int unit);
void unblockFilterProgress(int g);
void flushDisplay();

// Window state read and reset by the acquisition start.
extern int pos_col_aff_modeM;
extern int flag_audiogramme;
