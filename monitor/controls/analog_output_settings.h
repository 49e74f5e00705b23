// Settings of the analog envelope output, kept in
// "/home/config/analogOuput.cfg", section "Analog Ouput".
#pragma once

extern int code_scale_resol;  // resolution code whose range maps to the full output voltage
extern int flag_IO_active;    // 1: envelope output on

// Reads both keys (defaults 5 and 0; a code outside 0..9 is taken as 5); 1,
// or -1 when the file cannot be opened (the globals keep their values).
int readConfigScaleEnvInFile();
// Write one key each: the file is updated, or created when missing; when it
// cannot be written the setting is silently not kept.
void writeConfigScaleEnvInFile(int code);
void writeModeAnalogOutpuInFile(int mode);
