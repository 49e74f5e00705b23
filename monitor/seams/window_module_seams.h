// What the monitoring window's set-up calls of later work: the optional
// module's panes (emboli histogram, analog inputs), the trend index pane
// and trend zone redraws, and the envelope-output control (see README.md in
// this folder).
#pragma once
#include "platform/gui/pt_widget.h"

void setHistogramPres();
void setAnalogIOPres();
void initEmboleWidgetPointers();
void affScaleInputIndex(int input);
void affTrendIndices();
void setTrendIndices();
void setCurrentScaleTabIndiceSRC();
void drawTrendZoom(long column);
void redrawTrendGlobalSpectrumFrozen(PtWidget_t* parent);
void showModeEnvOutput();
