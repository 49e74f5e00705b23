// Key symbols of the front keyboard beyond the PC keys, as the front-panel
// key table gives them to the windows' key handlers.
#pragma once
#include <cstdint>

constexpr uint32_t kKeySoundPlus = 0x0BA6, kKeySoundMinus = 0x0BA7;
// K_BASELINE steps the baseline up. The key the console trace prints as
// T_BASELINE_PLUS steps it down, as '-' does, in every window: the trace
// keeps the key's historical name, the code names what the key does.
constexpr uint32_t kKeyBaselineUp = 0x0BA4, kKeyBaselineDown = 0x0BA3;
constexpr uint32_t kKeySoundOnOff = 0xF0DA;
constexpr uint32_t kKeyProbeNext = 0xF0D2, kKeyProbePrevious = 0xF0D3;
constexpr uint32_t kKeyGainPlus = 0xF0D4, kKeyGainMinus = 0xF0D5;
constexpr uint32_t kKeyResolPlus = 0xF0D0, kKeyResolMinus = 0xF0D1;
constexpr uint32_t kKeyDepthPlus = 0xF0CA, kKeyDepthMinus = 0xF0CB;
constexpr uint32_t kKeyGatePlus = 0xF0CC, kKeyGateMinus = 0xF0CD;
constexpr uint32_t kKeyPowerPlus = 0xF0CE, kKeyPowerMinus = 0xF0CF;
// Function keys F25 to F31 of the front panel (F29 is kKeySoundOnOff); F25
// to F28 are also the foot pedal's four switches, F30 the print key and F31
// the save key.
constexpr uint32_t kKeyF25 = 0xF0D6, kKeyF26 = 0xF0D7, kKeyF27 = 0xF0D8, kKeyF28 = 0xF0D9, kKeyF30 = 0xF0DB,
                   kKeyF31 = 0xF0DC;
constexpr uint32_t kKeyPedal1 = kKeyF25, kKeyPedal2 = kKeyF26, kKeyPedal3 = kKeyF27, kKeyPedal4 = kKeyF28;
constexpr uint32_t kKeyPrint = kKeyF30, kKeySave = kKeyF31;
