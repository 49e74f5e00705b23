// What the spectrum draw path calls or reads of work not built yet: the
// event list and its display mode, the replay and dialog state, the M-mode
// pages and the audiogram window bar. Each has its final name and does
// nothing visible; the work that builds it removes it from here.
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

