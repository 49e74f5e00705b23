// The clock labels of the window and of the page headers: a fixed time of
// day, or a cover over the clock when the time of day is not shown.
#pragma once

struct PtWidget_t;

// 1 when the window shows the time of day (an archive without a start time
// clears it).
extern int flag_time;

// The clock shows a fixed time of day (a time of -1 lets it run).
void setClock(PtWidget_t* clock, int hhmmss);
// The clock at `hhmmss` in front of its cover, or the cover over it when the
// time of day is not shown (either widget may be null).
void setRealTimeClock(PtWidget_t* clock, PtWidget_t* cover, int hhmmss);
