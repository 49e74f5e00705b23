// Presets, monitoring archive and crash-restore archive (see README.md in
// this folder).
#pragma once
#include <cstdint>
#include <cstdio>

#include "monitor/archive/config_preset.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/startup/start_globals.h"  // archive directory and names

extern int flag_preview;             // 1 while the preview window is open

// The preview page widget (null until the preview window exists) and the
// return to the monitoring window after an off-screen preview.
struct PtWidget_t* previewPageWidget();
void goBackToWinMonitoring();
void showModeLigneBaseHS();
void setSnapshotBackColor(int white);
extern int white_background;
