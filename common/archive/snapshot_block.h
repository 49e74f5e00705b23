// The picture of a snapshot archive: the size the screen read asked for,
// the image header as the device held it (56 bytes; its pointer slots are
// written as 0) and bytes-per-line x height pixel bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct PhImage_t;

constexpr size_t kStoredImageHeaderSize = 56;

// 0, or -1 when a write failed or the image has no pixels to match its header.
int writeSnapshotBlock(FILE* file, uint32_t size, const PhImage_t* image);
// Reads a block into a newly allocated image (release with
// freeSnapshotImage); 0, or -1 with a message when it is cut short or its
// header does not describe its pixels (unknown type, lines shorter than the
// width, more pixels than the file holds). A header with bytes per line or
// height 0 has no pixel bytes.
int readSnapshotBlock(FILE* file, uint32_t* size, PhImage_t** image, long end = -1);
void freeSnapshotImage(PhImage_t* image);
