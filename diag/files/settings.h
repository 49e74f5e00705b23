// The settings tcddiag reads at start: language, explorer protocol name,
// loudspeaker volume, analog output scale, review order and next-vessel
// mode. Each reader leaves its variable as it was when the file cannot be
// opened.
#pragma once
#include "common/startup/language.h"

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

// "Mode Explorer" / "name_proto", "name_vessel" and "flag_name_vessel" of
// fileInit.cfg into name_proto_explorer, label_no_name_vessel and flag_name_vessel;
// 0, or -1 when the file cannot be opened.
int readParamModeExplorerInFile();
// Writes the three back ("Create new fileInit.cfg ..." when it is missing);
// 0, or -1 when the file cannot be written.
int writeParamModeExplorerInFile();
// "Doppler" / "Sound_value" of fileInit.cfg (default 6); the volume read.
int readSoundValueInFile();
// soundValue into "Doppler" / "Sound_value", creating the file when missing
// and keeping its other keys; 0, or -1 when the file cannot be written.
int writeSoundValueInFile();
// "Analog Ouput" / "code_scale_resol" of analogOuput.cfg (default 9); 1, or
// -1 when the file cannot be opened.
int readConfigScaleEnvInFile(int* code);
void writeConfigScaleEnvInFile(int code);
// Writes both keys of "Vessel" and takes them as the current choice; 0, or
// -1 when the file cannot be written.
int writeModeNextVesselInFile(int mode, int ask);
// "Preview" / "flag_optimize_preview" (0 when the key is missing); -1 when
// the file cannot be opened.
int readModeOptimizationPreviewInFile();
// "Vessel" / "mode_next_vessel" (default 1) and "flag_ask_next_vessel"
// (default 0); -1 when the file cannot be opened.
int readModeNextVesselInFile();
