// What the spectrum draw path reads of work not built yet: the dialog
// state. Each has its final name; the work that builds it removes it from
// here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/display/draw_sink.h"
#include "common/records/event_record.h"
#include "monitor/emboli/event_list.h"


// 1 while a dialog holds the monitoring window: live drawing is suspended.
extern int flag_window;  // defined with the start-up globals
