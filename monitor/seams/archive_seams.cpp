#include "monitor/seams/archive_seams.h"

int flag_preview = 0;
int white_background = 0;
PtWidget_t* previewPageWidget() { return nullptr; }
void goBackToWinMonitoring() {}
void showModeLigneBaseHS() {}
void setSnapshotBackColor(int) {}
