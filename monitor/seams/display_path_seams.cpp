#include "monitor/seams/display_path_seams.h"

EventRecord* tab_event[1000];
int nb_event = 0;
int num_current_event = 0;
int mode_record_event = 1;
int fftTimerStarted = 0;
int flag_window = 0;

void showModeEvent() {}
int displayDataModeM(int c, int, display::DrawPoint) { return c; }
void displayDataEventModeM(int, int, display::DrawPoint) {}
void traceMarkerAudiogramme(display::DrawPoint) {}
