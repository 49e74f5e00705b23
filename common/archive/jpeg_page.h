// JPEG pictures of pages written into an open file at its current position:
// from pixels in memory (quality 85 for the archive previews) and from a
// 24-bit bitmap file (quality 75, pages that went through the print file).
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>

// Quality of pictures made from an image in memory, and of printed pages.
constexpr int JPEG_QUALITY_IMAGE = 85;
constexpr int JPEG_QUALITY_PRINTED = 75;

// The colour of pixel (x, y) as 0x00RRGGBB.
using PixelRGBFn = std::function<uint32_t(int x, int y)>;

// Compresses a width x height picture into the file; 0, or -1 when the
// library fails (a failed write included) or memory runs out.
int writeJPEG(FILE* file, int width, int height, const PixelRGBFn& pixel, int quality);

// Compresses a 24-bit bitmap file (bottom row first, blue-green-red) into the
// open file; 0, or -1 when the bitmap cannot be read or is malformed.
int convBMPtoFILEpJPEG(const char* bitmap_path, FILE* file, int quality);
