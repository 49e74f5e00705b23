// Monitoring window display that the spine calls: probe labels (see
// README.md in this folder).
#pragma once
#include "monitor/window/window_widgets.h"  // ptLabelIndice, ptLabelIndiceN
#include "platform/gui/pt_widget.h"


void fillLabelSonde();
