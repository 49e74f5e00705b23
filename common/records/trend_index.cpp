/*
 * Converts a trend slot to and from bytes at fixed offsets, so the stored form does not depend on
 * how the struct lies in memory. Both layouts share the head routines for bytes 0-151 and differ
 * only in the words that follow. Each encoder and its decoder must keep the same offsets and the
 * same order of values.
 */
#include "common/records/trend_index.h"

#include <cstring>

#include "common/records/byte_codec.h"

using namespace records;

namespace {

void putF64(uint8_t* b, size_t at, double v) {
  uint64_t u;
  // Copying the bits keeps the double exact. The low word goes first: 250.0 is stored as 0, then
  // 0x406F4000.
  std::memcpy(&u, &v, 8);
  putU32(b, at, uint32_t(u));
  putU32(b, at + 4, uint32_t(u >> 32));
}

double getF64(const uint8_t* b, size_t at) {
  uint64_t u = uint64_t(getU32(b, at)) | uint64_t(getU32(b, at + 4)) << 32;
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

// Bytes 0-151, common to both layouts.
void encodeHead(const TrendIndex& t, uint8_t* out) {
  putU32(out, 0, uint32_t(t.id));
  putU32(out, 4, uint32_t(t.entry));
  putU32(out, 8, uint32_t(t.num_spectre));
  putBytes(out, 12, t.name, sizeof t.name);
  putBytes(out, 72, t.unit, sizeof t.unit);
  // Texts are copied at full field width, so a format of ten characters has no terminating zero.
  putBytes(out, 92, t.format, sizeof t.format);
  out[102] = out[103] = 0;
  // The order here sets the layout, from rangeMin at 104 to alarmMax at 144, and must match the
  // pointer list in decodeHead.
  const double values[6] = {t.rangeMin, t.rangeMax, t.scaleMin, t.scaleMax, t.alarmMin, t.alarmMax};
  for (int i = 0; i < 6; ++i) putF64(out, 104 + 8 * i, values[i]);
}

void decodeHead(const uint8_t* in, TrendIndex& t) {
  t.id = int32_t(getU32(in, 0));
  t.entry = int32_t(getU32(in, 4));
  t.num_spectre = int32_t(getU32(in, 8));
  getBytes(in, 12, t.name, sizeof t.name);
  getBytes(in, 72, t.unit, sizeof t.unit);
  getBytes(in, 92, t.format, sizeof t.format);
  t.pad[0] = t.pad[1] = 0;
  double* values[6] = {&t.rangeMin, &t.rangeMax, &t.scaleMin, &t.scaleMax, &t.alarmMin, &t.alarmMax};
  for (int i = 0; i < 6; ++i) *values[i] = getF64(in, 104 + 8 * i);
}

}  // namespace

void encodeTrendIndex(const TrendIndex& t, uint8_t out[kTrendIndexSize]) {
  encodeHead(t, out);
  putU32(out, 152, uint32_t(t.direction));
  putU32(out, 156, uint32_t(t.word156));
  putU32(out, 160, uint32_t(t.word160));
  putU32(out, 164, uint32_t(t.inUse));
}

void decodeTrendIndex(const uint8_t in[kTrendIndexSize], TrendIndex& t) {
  decodeHead(in, t);
  t.direction = int32_t(getU32(in, 152));
  t.word156 = int32_t(getU32(in, 156));
  t.word160 = int32_t(getU32(in, 160));
  t.inUse = int32_t(getU32(in, 164));
}

void encodeTrendIndexOld(const TrendIndex& t, uint8_t out[kTrendIndexOldSize]) {
  encodeHead(t, out);
  // Offset 152 holds the direction in the current layout, so a slot read with the wrong decoder
  // would take one word for the other.
  putU32(out, 152, uint32_t(t.inUse));
}

void decodeTrendIndexOld(const uint8_t in[kTrendIndexOldSize], TrendIndex& t) {
  decodeHead(in, t);
  t.direction = 1;
  t.word156 = 0;
  t.word160 = 0;
  t.inUse = int32_t(getU32(in, 152));
}
