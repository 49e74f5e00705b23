// Recording start and stop: the restore marker, the ring reset, the last
// half ring and the ordered ring at the stop, the controls of each of the
// four states (set-up, spectrum playback, recording, monitoring playback)
// and the end-of-monitoring alert.
#pragma once

#include "monitor/state/monitoring_state.h"  // real_time_start, getTimeExam
// current_time_monit (monitor/state/archive_state.h): HHMMSS shown by the window's clock.

constexpr int kEventLimit = 1000;
constexpr long kColumnLimit = 4320000;  // 6 hours

int startMonitoring();
int startPedale1();
// The foot pedal's twin of PtButtonPedale1 (freeze, or the preview when frozen).
void activateButtonPedale();
// 0, or -1 when the marker could not be written.
int startRecording();
void stopAcquisition();
void showModeMonitoring();
int getMaxPowerMonit();
void launchMsgEndMonitoring(int limit);
// The recording's start buttons and the sign/Redo button by the names the
// resource files give them, and F5's start and F6's freeze
// (monitor/recording/event_stepping.h).
void registerRecordingCallbacks();
