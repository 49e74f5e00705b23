// Stores one parsed column block into the rings at a column.
#pragma once
#include "common/acquisition/dma_block.h"

// `analogIO`: the analog input/output option is fitted (flag_analog_IO);
// the inputs then also go, as received, to words 152-159 of gate 0's raw
// column and the ring row holds them negated.
void storeColumnBlock(const dma::ColumnView& view, int column, bool analogIO);
