// Trend graphs (PtTrend). Setting Pt_ARG_TREND_DATA also appends; setting it
// with no data empties the trend.
#pragma once
#include "platform/gui/pt_widget.h"

int PtTrendAppend(PtWidget_t* w, const short* data, int n);
int PtTrendClear(PtWidget_t* w);
int PtTrendCount(PtWidget_t* w);
