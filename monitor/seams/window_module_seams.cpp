/*
 * Both set-up calls are empty and leave the widgets untouched.
 */
#include "monitor/seams/window_module_seams.h"

void setHistogramPres() {}
void initEmboleWidgetPointers() {}
