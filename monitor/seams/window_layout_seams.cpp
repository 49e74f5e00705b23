/*
 * showTrendIndices has an empty body, so calling it changes nothing.
 */
#include "monitor/seams/window_layout_seams.h"

void showTrendIndices() {}
