/*
 * Starts with no hand-over pending and no vessel to return to, -1 because 0 is a vessel index.
 */
#include "diag/state/walk_state.h"

int token_end_job = 0;
int index_restoreHP = -1;
int flag_rename_vessel = 0;
int flag_add_vessel_real = 0;
