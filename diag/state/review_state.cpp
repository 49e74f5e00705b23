/*
 * Starts with the review down, vessel pages only, Tab on the protocol and page numbers counted
 * from 1.
 */
#include "diag/state/review_state.h"

int flag_preview = 0;
int mode_config_print = 0;
int mode_display_comment = 1;
int flag_switch_vessel = 0;
int nb_page_rapport = 1;
int current_page_preview = 1;
PgColor_t color_default_spectrum = 0x0A1E3C;
PgColor_t color_active_spectrum = 0x3C6EA0;
int mode_focus_text = 0;
