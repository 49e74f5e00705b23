// The settings tcddiag reads at start: language, explorer protocol name,
// loudspeaker volume, analog output scale, review order and next-vessel
// mode. Each reader leaves its variable as it was when the file cannot be
// opened.
#pragma once
#include "common/startup/language.h"
#include "diag/state/settings_state.h"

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
