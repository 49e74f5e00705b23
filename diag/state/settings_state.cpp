/*
 * Gives the settings the values they hold until a settings file or a dialog changes them.
 */
#include "diag/state/settings_state.h"

int soundValue = 6;
int code_scale_resol = 9;
int flag_IO_active = 0;
int flag_optimize_preview = 1;
int mode_next_vessel = 1;
int flag_ask_next_vessel = 0;
// Room for 48 characters and the terminating zero.
char label_no_name_vessel[49] = "-";
int flag_name_vessel = 0;
int gainValue = 0;
int current_decalage = 0;
