// The working state of a monitoring that the acquisition start resets and
// the recording, trends, events, alarms and processing read: the
// recording and detection flags, the half-ring pair shown, the start time.
#pragma once

#include "common/processing/param_to.h"

extern int num_filter;          // index smoothing filter level (1..5)
extern float max_correl[4];
extern float max_correl_M1[4];
extern int flag_embole;         // 1: emboli detection on
extern int flag_monitoring;     // 1: the monitoring is being recorded
extern int trend_flag;          // 1: a half-ring pair is shown instead of the last ring
extern int flag_event;          // 1: a stored event's window is shown
extern int flag_alarm;          // 1: index alarms on
extern int num_current_buffer;  // half-ring pair loaded, -1 for the ring
extern int real_time_start;     // HHMMSS of the recording's start
// The time of day as HHMMSS.
int getTimeExam();
