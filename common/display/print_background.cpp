/*
 * Swaps background and line colours in a captured picture, pixel by pixel and in place, and keeps
 * the chosen mode as a yes/no setting. The two directions rely on distinct near-black values to
 * tell former lines from background.
 */
#include "common/display/print_background.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/config/pxconfig.h"

namespace {

constexpr const char* kSettingsFile = "/home/config/fileInit.cfg";
constexpr uint32_t kWhite = 0xFEFEFE;
// One step away from the normal background 0x00003C, so that the return pass can recognise a line
// and make it white again.
constexpr uint32_t kLineInWhiteMode = 0x00003D;
constexpr uint32_t kBackgroundInNormalMode = 0x00003C;

void recolour16(uint8_t* p, int white) {
  // Copied through memcpy because p is a byte pointer with no promise of 16-bit alignment.
  uint16_t v;
  std::memcpy(&v, p, 2);
  if (white == 1 && v == 7) v = 4095;
  else if (white != 1 && v == 4095) v = 7;
  else return;
  std::memcpy(p, &v, 2);
}

// The new colour of a 24-bit value, or the value itself when unchanged.
uint32_t recolour24(uint32_t v, int white) {
  if (white == 1) {
    // A second whitening pass would take 0x00003D (61) for background, as it lies within 1..128,
    // and lose the lines.
    if (v == kWhite) return kLineInWhiteMode;
    if (v >= 1 && v <= 128) return kWhite;  // the dark blue spectrum background
    return v;
  }
  if (v == kWhite) return kBackgroundInNormalMode;
  if (v == kLineInWhiteMode) return kWhite;
  return v;
}

void recolourWide(uint8_t* p, int bytes, int white) {
  const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  const uint32_t n = recolour24(v, white);
  // Leaves an unchanged pixel's fourth byte as it was.
  if (n == v) return;
  p[0] = uint8_t(n);
  p[1] = uint8_t(n >> 8);
  p[2] = uint8_t(n >> 16);
  if (bytes == 4) p[3] = n == kWhite ? 254 : 0;
}

}  // namespace

void recolourSnapshot(PhImage_t* image, int white) {
  if (!image || !image->image || image->size.w == 0) return;
  // Integer division absorbs small row padding: 304 bytes for 100 pixels still gives 3.
  const int bytes = image->bpl / image->size.w;
  if (bytes != 2 && bytes != 3 && bytes != 4) return;
  for (int y = 0; y < image->size.h; ++y) {
    uint8_t* row = reinterpret_cast<uint8_t*>(image->image) + size_t(y) * size_t(image->bpl);
    for (int x = 0; x < image->size.w; ++x) {
      uint8_t* p = row + size_t(x) * size_t(bytes);
      if (bytes == 2) recolour16(p, white);
      else recolourWide(p, bytes, white);
    }
  }
}

int readPrintFlagInFile() {
  if (!PxConfigOpen(kSettingsFile, PXCONFIG_READ)) return -1;
  int value = 0;
  PxConfigReadBool("Print", "PrintMode", 0, &value);
  PxConfigClose();
  return value != 0 ? 1 : 0;
}

int writePrintFlagInFile(int white) {
  if (!PxConfigOpen(kSettingsFile, PXCONFIG_WRITE) && !PxConfigOpen(kSettingsFile, PXCONFIG_CREATE)) return -1;
  const int written = PxConfigWriteBool("Print", "PrintMode", PXCONFIG_FMT_BOOL_YES, white);
  // Closed even when the write failed; both results must be good for a 1.
  const int closed = PxConfigClose();
  // Asks the system to write its cached data to disk rather than leave the setting in memory.
  sync();
  return written && closed ? 1 : -1;
}
