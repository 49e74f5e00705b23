// One trend slot (`TrendIndex`): which index a trend curve follows, its
// texts, scales and alarm limits. Stored in presets and archives in two
// layouts: the current 168-byte form and the older 156-byte form that lacks
// the direction and the two words after it.
#pragma once
#include <cstddef>
#include <cstdint>

struct TrendIndex {
  int32_t id;           // 0: index identifier
  int32_t entry;        // 4: entry of the gate's live index table; input number for an analog input
  int32_t num_spectre;  // 8: gate 0-3, -1 for an analog input
  char name[60];        // 12
  char unit[20];        // 72
  char format[10];      // 92: printf format of the value
  uint8_t pad[2];       // 102
  double rangeMin;      // 104
  double rangeMax;      // 112
  double scaleMin;      // 120: display minimum
  double scaleMax;      // 128: display maximum
  double alarmMin;      // 136
  double alarmMax;      // 144
  int32_t direction;    // 152: 1 forward, anything else reverse
  int32_t word156;
  int32_t word160;
  int32_t inUse;        // 164: 1 = the slot's trend is computed and drawn
};
static_assert(sizeof(TrendIndex) == 168);
static_assert(offsetof(TrendIndex, name) == 12 && offsetof(TrendIndex, unit) == 72 &&
              offsetof(TrendIndex, format) == 92 && offsetof(TrendIndex, rangeMin) == 104 &&
              offsetof(TrendIndex, scaleMin) == 120 && offsetof(TrendIndex, direction) == 152 &&
              offsetof(TrendIndex, inUse) == 164);

constexpr size_t kTrendIndexSize = 168;
constexpr size_t kTrendIndexOldSize = 156;
constexpr int kNbTrendSlots = 4;

// Current layout, field by field.
void encodeTrendIndex(const TrendIndex& t, uint8_t out[kTrendIndexSize]);
void decodeTrendIndex(const uint8_t in[kTrendIndexSize], TrendIndex& t);

// Older layout: bytes 0-151 as the current one (the format text written
// whole, the pad zeroed), then the in-use word at 152.
void encodeTrendIndexOld(const TrendIndex& t, uint8_t out[kTrendIndexOldSize]);
// Converts an older slot: direction 1, words 156 and 160 zero, in-use word
// from 152.
void decodeTrendIndexOld(const uint8_t in[kTrendIndexOldSize], TrendIndex& t);
