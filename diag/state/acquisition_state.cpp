#include "diag/state/acquisition_state.h"

int soundState = 0;
int mode_boost = 0;
int cmpt_mode_boost = 0;
