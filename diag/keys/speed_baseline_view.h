// The Doppler window once its vessel's sweep speed or baseline changed by a
// key or a button.
#pragma once

#include "common/records/proto_records.h"

// After the record's speed or baseline changed: labels, and the frozen page
// drawn again (processed again for a new baseline, cursors moved); the
// examination is marked modified.
void showSpeedDopp(ParamDop* param);
void showBaseLine(ParamDop* param);
