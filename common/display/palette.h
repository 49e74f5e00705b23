// Colour tables of the spectrum and M-mode palette images, 0x00RRGGBB.
// Every spectrum and M-mode pixel is an index into one of them; the table
// is loaded into the draw context before each drawing, since both kinds of
// image share it.
#pragma once
#include <cstdint>

#include "common/records/device_options.h"

// Spectrum table: 0 the dark blue of an empty bin up to red at 254; 255 is
// the white of the base line and of resolution changes.
extern const uint32_t mypal[256];
// The lighter spectrum table of WRGB mode, built at start-up.
extern uint32_t mypal_W[256];
// The economy (white background) spectrum table.
extern uint32_t mypal_eco[256];
// M-mode tables: 0 the background, 127 the zero level.
extern uint32_t mypalM[256];
extern uint32_t mypalM_W[256];
// `flag_wrgb` of the device options ("Mode RGB") selects the WRGB tables.

// Start-up, once the device options are read: the M-mode table, the WRGB
// tables when `flag_wrgb` is 1, and the economy table of the table in use.
void buildPalettes();

// Each colour gains a quarter of each of the other two components; then
// entry 0 = 0x00003C and entry 255 = 0xFEFEFE.
void adjustPaletteWRGB(const uint32_t* source, uint32_t* destination);
// The same mixing; entry 0 = 0xB8CADE and entry 127 = 0x00003C.
void adjustPaletteWRGB_MMode(const uint32_t* source, uint32_t* destination);
// White for the weakest bins, flat red for the strongest, a dark 255.
void computePaletteEco(const uint32_t* source, uint32_t* destination);
// Cyan to blue above the zero level, dark red to orange below it.
void createPaletteBaseModeM256(uint32_t* destination);

// Loads the spectrum table (WRGB or not), then the economy one over it when
// `eco` is 1; the result of the last load.
int setPaletteSpectre(int eco);
int setPaletteMMode();

// Marker colours, taken from the spectrum table in use.
uint32_t getColorRed();     // entry 254
uint32_t getColorGreen();   // entry 128
uint32_t getColorYellow();  // entry 164
