/*
 * Starts with the Doppler window free and both board-related values at 0.
 */
#include "diag/state/window_state.h"

int flag_window = 0;
int flag_error_386 = 0;
int externalInput = 0;
