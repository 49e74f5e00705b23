// State of the spectrum draw path shared by the input procedure, the
// controls and the panes.
#pragma once

extern int speedDopp;        // columns per pixel column of the spectrum
extern int num_col_aff;      // first column of the frozen page in the ordered ring
extern int num_col_aff_acq;  // column the live sweep draws next
extern int pos_col_aff;      // x offset of the live sweep, shared by all panes (0 .. raw_w)
// Per gate: 0 until the pane's background has been cleared for the live sweep.
extern int damage_spectre_ok[4];
extern int posAxeFFT[4];    // zero line of each gate's spectrum
extern int mode_module_Q7;  // 0 emboli histogram module, 1 analog-input module
// x offset of the live M-mode sweep, advanced by unit 0.
extern int pos_col_aff_modeM;
// Per unit: 0 until the widget's background has been cleared for the live sweep.
extern int damage_modeM_ok[2];
