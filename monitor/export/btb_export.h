// Export kind 5: the beat-to-beat index inputs of every gate in use, one row
// at each beat of a gate, recomputed over the whole recording.
#pragma once

// 0, or -1 when the file cannot be written or the recording not read.
int exportDataMonitoringBTB(const char* path);
