/*
 * Starts both sweeps at x offset 0 with every background still uncleared.
 */
#include "monitor/state/draw_state.h"

int speedDopp = 1;
int num_col_aff = 0;
int num_col_aff_acq = 0;
int pos_col_aff = 0;
int damage_spectre_ok[4] = {0, 0, 0, 0};
int posAxeFFT[4];
int mode_module_Q7 = 0;
int pos_col_aff_modeM = 0;
int damage_modeM_ok[2] = {0, 0};
