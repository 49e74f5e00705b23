// Constant tables and look-ups that turn the operator's settings into board
// command arguments: resolution (pulse repetition) codes, emission power per
// probe frequency, depth limits per probe frequency.
#pragma once
#include <cstdint>

constexpr int NB_RESOLUTION = 17;
// Indexed by the resolution code 0-16: Hz per spectrum bin, the pulse
// repetition byte of command 16, the sampling rate in units of 100 Hz.
extern float tab_resol[NB_RESOLUTION];
extern int32_t tab_PRF[NB_RESOLUTION];
extern int32_t tab_SR[NB_RESOLUTION];
// Codes 0-11 of devices without the CW option.
extern const float tab_resol_old[12];
extern const int32_t tab_PRF_old[12];
extern const int32_t tab_SR_old[12];

extern const int32_t power_value1M[8];
extern const int32_t power_value2M[8];
extern const int32_t power_value4M[8];
extern const int32_t power_value8M[8];
extern const int32_t power_value16M[8];

// With cw 0, codes 0-11 take the old values; codes 12-16 stay.
void initTabResolution(int32_t cw);
// tab_resol[code] for codes 0-16, 0.0 otherwise.
float calculResolution(int32_t code);
// The power byte of index 0-7 for a probe frequency; 250 for 1 and 2 MHz with boost 1.
int getPowerValue(int index, int mhz, int boost);
int getDepthMinProbe(int mhz);
int getDepthMaxProbe(int mhz);
// The highest resolution code (at most 9) whose pulse repetition byte is
// still at least the limit, clamped to the table's range.
int getLimitResolution(int32_t limit);
// The shortest period that a gate's depth allows, in pulse repetition units.
int32_t getMintimeValue(int32_t modeM, float scale, int32_t depthGated, int32_t step, int32_t referenceDepth,
                        int32_t ignored, int32_t window);
