// Little-endian fixed-width fields of the stored records, written and read
// one field at a time so the stored layout never depends on the compiler's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace records {

inline void putU8(uint8_t* b, size_t at, uint8_t v) { b[at] = v; }
inline void putU16(uint8_t* b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline void putU32(uint8_t* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline void putF32(uint8_t* b, size_t at, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  putU32(b, at, u);
}
inline void putBytes(uint8_t* b, size_t at, const void* src, size_t n) { std::memcpy(b + at, src, n); }

inline uint8_t getU8(const uint8_t* b, size_t at) { return b[at]; }
inline uint16_t getU16(const uint8_t* b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
inline uint32_t getU32(const uint8_t* b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}
inline float getF32(const uint8_t* b, size_t at) {
  uint32_t u = getU32(b, at);
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}
inline void getBytes(const uint8_t* b, size_t at, void* dst, size_t n) { std::memcpy(dst, b + at, n); }

// One field list serves both directions: a record's field function names
// each field once with its stored offset, and is called with a FieldWriter to
// store the record or a FieldReader to load it. Character arrays are stored at
// their full width.
struct FieldWriter {
  uint8_t* b;
  void operator()(size_t at, uint8_t v) const { putU8(b, at, v); }
  void operator()(size_t at, uint16_t v) const { putU16(b, at, v); }
  void operator()(size_t at, uint32_t v) const { putU32(b, at, v); }
  template <size_t N>
  void operator()(size_t at, const char (&f)[N]) const { putBytes(b, at, f, N); }
  template <size_t N>
  void operator()(size_t at, const uint32_t (&f)[N]) const {
    for (size_t i = 0; i < N; ++i) putU32(b, at + 4 * i, f[i]);
  }
};

struct FieldReader {
  const uint8_t* b;
  void operator()(size_t at, uint8_t& v) const { v = getU8(b, at); }
  void operator()(size_t at, uint16_t& v) const { v = getU16(b, at); }
  void operator()(size_t at, uint32_t& v) const { v = getU32(b, at); }
  template <size_t N>
  void operator()(size_t at, char (&f)[N]) const { getBytes(b, at, f, N); }
  template <size_t N>
  void operator()(size_t at, uint32_t (&f)[N]) const {
    for (size_t i = 0; i < N; ++i) f[i] = getU32(b, at + 4 * i);
  }
};

// A record stored through its field list (a generic callable taking the
// record and a codec): every byte that is no field written as zero.
template <typename Record, typename Fields>
void encodeRecord(const Record& r, uint8_t* out, size_t size, const Fields& fields) {
  std::memset(out, 0, size);
  fields(r, FieldWriter{out});
}

// A record loaded through its field list from exactly `expected` stored
// bytes, from a cleared record so that what is no field stays zero; any
// other size is refused with a console message naming the record (`what`).
template <typename Record, typename Fields>
bool decodeRecord(const char* what, const uint8_t* in, size_t size, size_t expected, Record& r, const Fields& fields) {
  if (size != expected) {
    std::fprintf(stderr, "%s record: %zu bytes instead of %zu\n", what, size, expected);
    return false;
  }
  r = Record{};
  fields(r, FieldReader{in});
  return true;
}

// A character field that may fill its whole width without a terminating
// zero, as a string bounded by that width.
inline size_t fieldLength(const char* f, size_t width) {
  const void* z = std::memchr(f, 0, width);
  return z ? size_t(static_cast<const char*>(z) - f) : width;
}

}  // namespace records
