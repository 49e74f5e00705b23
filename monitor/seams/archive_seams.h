// Presets, monitoring archive and crash-restore archive (see README.md in
// this folder).
#pragma once
#include <cstdint>
#include <cstdio>

void saveCurrentMonitoringInFile();
int readArchiveMonitoring(FILE* file);

extern char pathname_exam[101];  // archive directory
extern char file_name[51];       // archive name
