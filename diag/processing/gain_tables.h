// The transfer tables of a vessel, live or stored.
#pragma once

#include "common/records/proto_records.h"

// The spectrum transfer table from the vessel's gain and noise percentage,
// the M-mode one from its M-mode gain and palette minimum.
void setGainTablesForVessel(const ParamDop* param);
