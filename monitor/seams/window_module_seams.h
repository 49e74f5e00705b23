// What the monitoring window's set-up calls of later work: the emboli
// histogram pane (see README.md in this folder).
#pragma once
#include "platform/gui/pt_widget.h"

void setHistogramPres();
void initEmboleWidgetPointers();
