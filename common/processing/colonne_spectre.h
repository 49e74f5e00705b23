// One spectral column of one gate as it lies in the rings and in the
// half-ring buffer files: 256 one-byte bins, then the 16-bit words 128..159
// that the processing derives from them. Word n sits at byte 2n, so the
// struct is the file layout (little-endian host).
#pragma once
#include <cstddef>
#include <cstdint>

struct ColonneSpectre {
  uint8_t bins[256];
  uint16_t words[32];  // words[n - 128] is word n

  uint16_t& w(int n) { return words[n - 128]; }
  uint16_t w(int n) const { return words[n - 128]; }
  int16_t sw(int n) const { return int16_t(words[n - 128]); }
};
static_assert(sizeof(ColonneSpectre) == 320);
static_assert(offsetof(ColonneSpectre, words) == 256);

// Word numbers of the derived values.
namespace colw {
constexpr int kFwdBeatFlag = 129;      // 1 at a counted-size forward beat
constexpr int kFwdEndDist = 130;       // columns back to the end-diastolic point
constexpr int kFlowArea = 132;         // TO probes only
constexpr int kRiseArea = 133;         // TO probes only
constexpr int kFwdSysMinusFlow = 134;  // systolic distance minus flow length
constexpr int kDirEnvelope = 135;      // signed: +forward height / -reverse height
constexpr int kFwdMean = 136;
constexpr int kRevMean = 137;
constexpr int kFwdHeight = 138;
constexpr int kRevHeight = 139;
constexpr int kFwdPower = 140;
constexpr int kRevPower = 141;
constexpr int kResolution = 142;  // resolution code of the gate for this column
constexpr int kModeHS = 143;      // high-speed mode of the gate for this column
constexpr int kEmboliFwd = 144;
constexpr int kEmboliRev = 145;
constexpr int kRevBeatFlag = 146;
constexpr int kRevEndDist = 147;
constexpr int kRevSysDist = 148;
constexpr int kRevSysMinusFlow = 149;
constexpr int kFwdSysDist = 151;
constexpr int kAnalogFirst = 152;  // 8 signed analog inputs, words 152..159
}  // namespace colw
