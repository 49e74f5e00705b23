// Loading the examination that mode 1 of the command line names: a protocol
// from the protocol list, or, for "saveExam", the crash-restore copy.
#pragma once
#include "diag/state/settings_state.h"  // gainValue, current_decalage

extern int addV_HP;
extern int modeProto;
extern char name_proto_explorer[401];

// 0, or 2 when the protocol (or restore copy) cannot be opened or read
// ("error open protocol file"); proto_current is then left unset.
int loadParamDoppler(const char* name);
