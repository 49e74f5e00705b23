// The mode and each mode's current entry, kept across restarts in section
// "Ondix" of "/home/config/fileInit.cfg".
#pragma once

// ModeOndix; 0 when the file or the key is missing.
int readModeOndixInFile();
void writeModeOndixInFile(int mode);
// The current entry of a mode ("DIAG", "MONIT", "PHYSIO"); another mode
// reads as 0. -1 when the file cannot be opened (index 0).
int readNumCurrentProtoInFile(int mode, int* index);
void writeNumCurrentProtoInFile(int mode, int index);
// Section "Mode Explorer", key "name_proto" into name_proto_explorer.
int readParamModeExplorerInFile();
