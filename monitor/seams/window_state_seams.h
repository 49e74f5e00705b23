// Monitoring window state shown or changed by the acquisition start: alarm
// and monitoring-mode indicators, velocity cursors. The monitoring window and display work build them for
// real and remove them from here.
#pragma once

void showAlarmState();
int moveHorizontalCursorInOut(int out);
void unblockFilterProgress(int g);
void flushDisplay();

// Window state read and reset by the acquisition start.
