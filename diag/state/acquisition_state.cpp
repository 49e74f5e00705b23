#include "diag/state/acquisition_state.h"

int soundState = 0;
