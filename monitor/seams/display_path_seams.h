// What the spectrum draw path reads of work not built yet: the replay and
// dialog state. Each has its final name; the work that builds it removes it
// from here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/display/draw_sink.h"
#include "common/records/event_record.h"
#include "monitor/emboli/event_list.h"


// Replay: 0 stopped, 1 playing, 2 paused.
extern int fftTimerStarted;
// 1 while a dialog holds the monitoring window: live drawing is suspended.
extern int flag_window;  // defined with the start-up globals

