// The alarm buzzer: through the keyboard micro-controller when it drives the
// buzzer, else the board's (no-effect) alarm command; and its indicator.
#pragma once

extern int buzzer_alarm;  // 1 while the buzzer sounds

void setBuzzerAlarm(int on);
