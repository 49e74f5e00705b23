#include "monitor/seams/archive_seams.h"


char pathname_exam[101] = "/home/ArchiveExam";
char file_name[51] = "";
char file_name_monit[21] = "";
char file_name_snapshot[21] = "";
int flag_preview = 0;
int white_background = 0;
PtWidget_t* previewPageWidget() { return nullptr; }
void goBackToWinMonitoring() {}
void showModeLigneBaseHS() {}
void setSnapshotBackColor(int) {}
