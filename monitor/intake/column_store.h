// Stores one parsed column block into the rings at a column.
#pragma once
#include <cstdint>

#include "common/acquisition/dma_block.h"

// `analogIO`: the analog input/output option is fitted (flag_analog_IO);
// the inputs then also go, as received, to words 152-159 of gate 0's raw
// column and the ring row holds them negated.
void storeColumnBlock(const dma::ColumnView& view, int column, bool analogIO);

// Parses the DMA block at `block` (the 2048-byte DMA buffer) into the rings
// at `column`, for the units of the configuration; malformed records are
// reported on the console and skipped.
void loadBufferDigital(const uint16_t* block, int column);
