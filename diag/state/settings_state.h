// The settings in use, read at start by files/settings and changed by the
// dialogs; the interrupt and acquisition threads read them too.
#pragma once

// Loudspeaker volume 0..16.
extern int soundValue;
// Resolution code whose range maps to the full analog output.
extern int code_scale_resol;
// 1: the envelope output is switched on.
extern int flag_IO_active;
// Review order: 1 acquisition order, 0 paired preview order.
extern int flag_optimize_preview;
// Save & Next: 1 goes to the next vessel, 0 adds a same vessel; 1 asks each time.
extern int mode_next_vessel;
extern int flag_ask_next_vessel;
// Name of a vessel added outside the protocol ("-"), and 1 to ask for the
// name of an unnamed vessel once it is stored.
extern char label_no_name_vessel[49];
extern int flag_name_vessel;
// Gain and baseline shift of the vessel in use: what the next acquisition
// takes, set from the vessel's record and by the keys.
extern int gainValue;
extern int current_decalage;
