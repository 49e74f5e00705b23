// Byte-level builders for golden files: fields are placed at explicit
// offsets, independently of the structs under test.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

struct Bytes {
  std::string b;
  explicit Bytes(size_t n = 0) : b(n, '\0') {}
  Bytes& u8(size_t at, uint8_t v) { b[at] = static_cast<char>(v); return *this; }
  Bytes& u16(size_t at, uint16_t v) { return u8(at, v & 0xFF).u8(at + 1, v >> 8); }
  Bytes& u32(size_t at, uint32_t v) { return u16(at, v & 0xFFFF).u16(at + 2, v >> 16); }
  Bytes& str(size_t at, const char* s) { std::memcpy(&b[at], s, std::strlen(s)); return *this; }
  Bytes& f32(size_t at, float f) { uint32_t v; std::memcpy(&v, &f, 4); return u32(at, v); }
  Bytes& append(const Bytes& o) { b += o.b; return *this; }
  Bytes& append(const std::string& s) { b += s; return *this; }
};

inline Bytes le32(uint32_t v) { return Bytes(4).u32(0, v); }

// A FILE* reading from / writing to memory.
inline FILE* memReader(const std::string& bytes) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

inline std::string slurp(FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}
