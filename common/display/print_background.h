// The white-background print mode shared by both examination programs: the
// stored flag in the settings file and the recolouring of a captured screen
// (the dark spectrum background turns white and the white lines a near-black
// blue, and back).
#pragma once
#include "platform/gui/pt_types.h"

// Recolours one picture in place (16-, 24- and 32-bit pixels; other sizes
// are left alone). `white` 1 whitens, 0 returns to the normal colours.
void recolourSnapshot(PhImage_t* image, int white);

// "PrintMode" of section "Print" of the settings file: the stored mode
// (0 when absent), or -1 when the file cannot be opened.
int readPrintFlagInFile();
// Stores `white`; 1, or -1 when the file cannot be written.
int writePrintFlagInFile(int white);
