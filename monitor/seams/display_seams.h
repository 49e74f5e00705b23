// Monitoring window display that the spine calls: M-mode images, probe
// labels (see README.md in this folder).
#pragma once
#include "monitor/window/window_widgets.h"  // ptLabelIndice, ptLabelIndiceN
#include "platform/gui/pt_widget.h"

extern int mode_create_video;     // 1 while a video is being made

void adjustParamModeM(int column);
void fillLabelSonde();
void setParamAffineModeM(int level, int percent);
void createBuffImageDrawModeM(int width);
void destroyBuffImageDrawModeM();
