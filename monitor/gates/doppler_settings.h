// Three user settings kept in "/home/config/fileInit.cfg": the save-power
// flag (section "Config_Q7"), the sound volume and the spectrum smoothing
// (section "Doppler"). A file that cannot be read leaves every variable as
// it is: the readers then return the variable's current value.
#pragma once

// Reads "flag_save_power" into flag_save_power_config; -1 when the file
// does not open (callers ignore the result).
int readSavePowerConfigInFile();
// "Sound_value" (default 6); soundValue when the file does not open.
int readSoundValueInFile();
// "Mode_smoothing" (default false); the smoothing word of
// CurrentParamSpectre when the file does not open.
int readModeSmoothingInFile();

// Open for update, else create; give up silently when both fail.
void writeSavePowerConfigInFile();
void writeSoundValueInFile();
void writeModeSmoothingInFile();
