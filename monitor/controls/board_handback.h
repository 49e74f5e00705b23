// Leaving the program: the gates go to the no-probe record and, when the
// board is live, it is put in its neutral state so tcdhome can take it over.
#pragma once
#include "monitor/state/gate_globals.h"  // flag_board_acquired

void setParamOndixTCD();
