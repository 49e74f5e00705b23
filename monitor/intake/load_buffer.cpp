/*
 * Links the raw DMA buffer to the rings: the configuration decides how many units are parsed, and
 * faults are printed before the sound records are stored.
 */
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/intake/column_store.h"

void loadBufferDigital(const uint16_t* block, int col) {
  dma::ColumnView v = dma::parseColumnBlock(reinterpret_cast<const uint8_t*>(block), dma::kBlockBufferSize,
                                            getNbMaxKavirex(mode_bilateral));
  dma::printFaults(v);
  storeColumnBlock(v, col, flag_analog_IO == 1);
}
