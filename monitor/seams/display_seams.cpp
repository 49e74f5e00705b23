#include "monitor/seams/display_seams.h"

void fillLabelSonde() {}
