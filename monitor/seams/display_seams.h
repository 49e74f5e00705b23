// Monitoring window display that the spine calls: trends and time labels,
// scales, index and analog-input panes, cursors (see
// README.md in this folder).
#pragma once
#include "monitor/window/window_widgets.h"  // ptLabelIndice, ptLabelIndiceN
#include "platform/gui/pt_widget.h"

extern int mode_create_video;     // 1 while a video is being made
extern int posAxeFFT[4];          // zero line of each gate's spectrum
// Analog inputs 0-3: positive and negative gauges.
extern PtWidget_t* ptProgressInputPlus[4];
extern PtWidget_t* ptProgressInputMoins[4];

void redrawTrendIndex();
void redrawTrendEmbole();
void drawTrendIndex(int slot, int column);
void drawTrendEmbole(int column);
void moveCursorZoom();
void moveCursorTrend();
void displayInputIndices();
void fillLabelSonde();
// Short name of the index (or analog-input slot) of the last index alarm.
const char* alarmIndexShortName();
