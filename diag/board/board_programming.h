// The board programmed from a vessel's settings: probe, pulses, gate and
// M-mode window, power, filter, resolution and high-speed mode.
#pragma once
#include "common/records/proto_records.h"

// Board programming of a vessel; full 1 also sends the probe, sign, FFT gain
// and sound-track recording. 0.
int setParamDoppDigital(ParamDop* param, int full);
int setParamDopp(ParamDop* param, int full);
// Depth into the probe's range (else its minimum), gate 2-31 (else 6),
// power 0-7 (else 0).
void checkValidParamDopp(ParamDop* param);
// The resolution the gate allows (never above the record's), and the
// high-speed mode that goes with it.
void getNewResolHS(ParamDop* param, int M);
// The same for the M-mode depth given (the unit's own in the form above).
void getNewResolHS(ParamDop* param, int M, int depthModeM);
// What follows when a probe without depth switches M-mode off (the M-mode
// module taken away), registered at start-up; nothing follows until then.
void setModeMSwitchedOff(void (*follower)());
