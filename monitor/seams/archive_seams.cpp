#include "monitor/seams/archive_seams.h"

void saveCurrentMonitoringInFile() {}
int readArchiveMonitoring(FILE*) { return 0; }

char pathname_exam[101] = "/home/ArchiveExam";
char file_name[51] = "";
