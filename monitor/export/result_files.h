// Export kinds 7 and 8: the archive file "FCA" (the Doppler sound samples of
// the whole recording) and the result file "FCR" (the emboli detection and
// its events), both after the same examination, patient and Doppler lines.
#pragma once

// 0, or -1 when the file cannot be written or the recording not read.
int exportDataFCA(const char* path);
int exportDataFCR(const char* path);
