// Presets, monitoring archive and crash-restore archive (see README.md in
// this folder).
#pragma once
#include <cstdint>
#include <cstdio>

#include "monitor/archive/config_preset.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/startup/start_globals.h"  // archive directory and names

// The preview page widget (null until the preview window exists).
struct PtWidget_t* previewPageWidget();
