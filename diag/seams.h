// Calls from the start-up and file code into work that other parts of the
// program provide; each does nothing visible until that part is built.
#pragma once
#include "diag/proto_model.h"

// Processes every stored raw column again for display.
void upgradeBufferSpectre();
// Spectrum and M-mode gain tables from a stored vessel's settings.
void setGainTablesForVessel(const ParamDop* param);

// The explorer protocol's first vessel takes the current probe's record.
void initCurrentProbe(Exam* exam);
