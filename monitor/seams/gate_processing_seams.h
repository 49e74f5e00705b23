// Processing and recording state that the acquisition start resets: live
// indices, per-gate processing state, trends and events, the display order
// of the rings, the monitoring flags. The processing core, emboli and
// recording work build them for real and remove them from here.
#pragma once

#include "common/processing/param_to.h"
#include "monitor/processing/monitor_processing.h"



extern int num_filter;          // index smoothing filter
extern float max_correl[4];
extern float max_correl_M1[4];
extern int flag_embole;         // 1: emboli detection on
extern int flag_monitoring;
extern int trend_flag;
extern int flag_event;
extern int flag_alarm;
extern int num_current_buffer;
extern int real_time_start;     // HHMMSS
