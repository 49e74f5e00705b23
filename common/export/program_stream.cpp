/*
 * Scans a file byte by byte in 64 KiB blocks. Start codes are noted on the way, the opening four
 * bytes from the first block and the closing four from a sliding copy. The result is true only
 * when all four findings hold.
 */
#include "common/export/program_stream.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr uint8_t kPackHeader = 0xBA;
constexpr uint8_t kProgramEnd = 0xB9;
bool audioStream(uint8_t id) { return id >= 0xC0 && id <= 0xDF; }
bool videoStream(uint8_t id) { return id >= 0xE0 && id <= 0xEF; }

}  // namespace

bool programStreamHasVideoAndSound(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> buf(1 << 16);
  // The last three bytes of the previous block, so that a start code
  // across two blocks is seen.
  uint8_t tail[3] = {0xFF, 0xFF, 0xFF};
  uint8_t last4[4] = {};
  bool first = true, packStart = false, video = false, audio = false;
  size_t total = 0;
  for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), f)) > 0;) {
    if (first) {
      packStart = n >= 4 && buf[0] == 0 && buf[1] == 0 && buf[2] == 1 && buf[3] == kPackHeader;
      first = false;
    }
    uint32_t window = (uint32_t(tail[0]) << 16) | (uint32_t(tail[1]) << 8) | tail[2];
    for (size_t i = 0; i < n; ++i) {
      // The three bytes before buf[i] are tested before it is shifted in: after 00 00 01, a byte
      // E0 counts as video and C0 as sound.
      if ((window & 0xFFFFFF) == 0x000001) {
        video = video || videoStream(buf[i]);
        audio = audio || audioStream(buf[i]);
      }
      window = (window << 8) | buf[i];
      last4[0] = last4[1];
      last4[1] = last4[2];
      last4[2] = last4[3];
      last4[3] = buf[i];
    }
    // Carries the window over: a block ending in 00 00 01 lets the next block's first byte be
    // judged.
    tail[0] = uint8_t(window >> 16);
    tail[1] = uint8_t(window >> 8);
    tail[2] = uint8_t(window);
    total += n;
  }
  std::fclose(f);
  const bool ended = total >= 4 && last4[0] == 0 && last4[1] == 0 && last4[2] == 1 && last4[3] == kProgramEnd;
  return packStart && ended && video && audio;
}
