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

// Power indices of every table below.
constexpr int NB_POWER = 8;
extern const int32_t power_value1M[8];
extern const int32_t power_value2M[8];
extern const int32_t power_value4M[8];
extern const int32_t power_value8M[8];
extern const int32_t power_value16M[8];

// With cw 0, codes 0-11 take the old values; codes 12-16 stay.
void initTabResolution(int32_t cw);
// tab_resol[code] for codes 0-16, 0.0 otherwise.
float calculResolution(int32_t code);
// The power byte of index 0-7 for a probe frequency; 250 for 1 and 2 MHz
// with boost 1; -1 for an index outside the table (nothing to send).
int getPowerValue(int index, int mhz, int boost);
int getDepthMinProbe(int mhz);
int getDepthMaxProbe(int mhz);
// The highest resolution code (at most 9) whose pulse repetition byte is
// still at least the limit, clamped to the table's range.
int getLimitResolution(int32_t limit);
// The shortest period that a gate's depth allows, in pulse repetition units.
int32_t getMintimeValue(int32_t modeM, float scale, int32_t depthGated, int32_t step, int32_t referenceDepth,
                        int32_t ignored, int32_t window);

// The ranges of the settings a stored record hands to the board: what the
// tables above are indexed with and what the board takes as it stands.
constexpr int NB_FILTER = 4;          // wall filters 0-3
constexpr int GAIN_MAX = 32;          // display gain 0-32
constexpr int GAIN_MODE_M_MAX = 30;   // M-mode gain 0-30
constexpr int WINDOW_MAX = 31;        // sample-volume length in depth steps

// The probe frequency codes: 1 (1.6 MHz), 2, 4, 8, 16.
bool isProbeFrequency(int mhz);

// One gate's settings as a stored record gives them.
struct BoardGateSettings {
  int mhz;         // probe frequency code
  int depthGated;  // 1: depth, window and power apply
  int power;
  int depth;
  int window;
  int resolution;  // the code sent, high-speed offset included
  int filter;
  int gain;
};
// nullptr when every setting lies in its range, else the name of the first
// that does not. Every reader of a stored gate or vessel record asks this
// before anything of the record is used.
const char* gateSettingOutOfRange(const BoardGateSettings& s);
// The same for the M-mode settings of a unit: on/off, the depth of the
// M-mode window and its gain (mhz 0: the unit has no probe).
const char* modeMSettingOutOfRange(int modeM, int depth, int gain, int mhz);
