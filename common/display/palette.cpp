/*
 * Builds the 256-entry colour tables once and afterwards hands one of them to the draw sink or
 * reads marker colours from it. flag_wrgb is read again at each load, but the WRGB tables are
 * filled only by a buildPalettes() run with the flag at 1, so a change of flag needs a rebuild
 * first.
 */
#include "common/display/palette.h"

#include <algorithm>
#include <cstdio>

#include "common/display/draw_sink.h"

uint32_t mypal_W[256];
uint32_t mypal_eco[256];
uint32_t mypalM[256];
uint32_t mypalM_W[256];

namespace {

// Nothing is masked: a component above 255 would spill into its neighbour, so callers keep each
// within 0..255.
uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

void mixWRGB(const uint32_t* source, uint32_t* destination) {
  for (int i = 0; i < 256; ++i) {
    const int r = source[i] >> 16 & 0xFF, g = source[i] >> 8 & 0xFF, b = source[i] & 0xFF;
    destination[i] = rgb(std::min(255, r + g * 25 / 100 + b * 25 / 100),
                         std::min(255, g + r * 25 / 100 + b * 25 / 100),
                         std::min(255, b + r * 25 / 100 + g * 25 / 100));
  }
}

const uint32_t* spectrumTable() { return flag_wrgb == 1 ? mypal_W : mypal; }

}  // namespace

void adjustPaletteWRGB(const uint32_t* source, uint32_t* destination) {
  mixWRGB(source, destination);
  // Set after the mixing, which writes all 256 entries and would lighten this one.
  destination[0] = 0x00003C;
  destination[255] = 0xFEFEFE;
}

void adjustPaletteWRGB_MMode(const uint32_t* source, uint32_t* destination) {
  mixWRGB(source, destination);
  destination[0] = 0xB8CADE;
  destination[127] = 0x00003C;
}

void computePaletteEco(const uint32_t* source, uint32_t* destination) {
  for (int i = 0; i < 256; ++i) {
    // Bins 0..15 merge into the background, 16..224 keep their colour, 225..254 become one red.
    // Entry 255 must turn dark, since its usual 0xFEFEFE would vanish on this background.
    if (i <= 15)
      destination[i] = 0xFEFEFE;
    else if (i <= 224)
      destination[i] = source[i];
    else if (i <= 254)
      destination[i] = 0xFC0000;
    else
      destination[i] = 0x000020;
  }
}

void createPaletteBaseModeM256(uint32_t* destination) {
  // Components in floating point, truncated toward zero.
  destination[0] = 0xB8CADE;
  // The ramps fill 1..62, 63..126, 128..192 and 193..255 around the fixed 0 and 127. Entry 62 has
  // green 255 - 61 x 3.671875 = 31.02, stored as 31.
  for (int i = 1; i <= 62; ++i) destination[i] = rgb(20, int(255 - (i - 1) * 3.671875), 255);
  for (int j = 1; j <= 64; ++j) destination[62 + j] = rgb(20, 20, int(255 - (j - 1) * 3.671875));
  destination[127] = 0x00003C;
  for (int j = 1; j <= 65; ++j) destination[127 + j] = rgb(int(20 + (j - 1) * 3.125), 20, 20);
  for (int j = 1; j <= 63; ++j)
    destination[192 + j] =
        rgb(int(220 + (j - 1) * 0.546875), int(20 + (j - 1) * 1.5625), int(20 + (j - 1) * 0.625));
}

void buildPalettes() {
  createPaletteBaseModeM256(mypalM);
  if (flag_wrgb == 1) {
    adjustPaletteWRGB(mypal, mypal_W);
    adjustPaletteWRGB_MMode(mypalM, mypalM_W);
    std::puts("...Using palette WRGB...");
  }
  // Last, because it copies from the WRGB table when that one is in use.
  computePaletteEco(spectrumTable(), mypal_eco);
}

int setPaletteSpectre(int eco) {
  int result = display::drawSink().setPalette(spectrumTable(), 256);
  if (eco == 1) result = display::drawSink().setPalette(mypal_eco, 256);
  return result;
}

int setPaletteMMode() {
  return display::drawSink().setPalette(flag_wrgb == 1 ? mypalM_W : mypalM, 256);
}

// The marker colours ignore the economy table, even while that one is loaded.
uint32_t getColorRed() { return spectrumTable()[254]; }
uint32_t getColorGreen() { return spectrumTable()[128]; }
uint32_t getColorYellow() { return spectrumTable()[164]; }
