/*
 * Copies the records present in a parsed column block into the ring slot of their gate or unit;
 * the slots of absent records keep what they held.
 */
#include "monitor/intake/column_store.h"

#include <cstring>

#include "monitor/state/rings.h"

void storeColumnBlock(const dma::ColumnView& v, int col, bool analogIO) {
  if (v.refused || col < 0 || col >= kRingLength) return;
  if (v.analog.present()) {
    ColonneInput* row = tab_input[col];
    // A short record fills only the front of the row, so without the clearing the rest would keep
    // the inputs of an earlier turn.
    memset(row, 0, sizeof *row);
    memcpy(row, v.analog.data, v.analog.size);
    if (analogIO) {
      memcpy(&tab_ech_brut[col]->w(colw::kAnalogFirst), row->input, sizeof row->input);
      // -32768 becomes 32768 in int and wraps back to -32768 in the cast.
      for (int16_t& x : row->input) x = int16_t(-int(x));
    }
  }
  for (int u = 0; u < dma::kMaxUnits; ++u) {
    if (v.spectrum[u][0].present()) {
      std::lock_guard<std::mutex> lock(mutex_tab);
      memcpy(tab_ech_brut[(2 * u) * kRingLength + col]->bins, v.spectrum[u][0].data, dma::kSpectrumBytes);
    }
    if (v.spectrum[u][1].present())
      memcpy(tab_ech_brut[(2 * u + 1) * kRingLength + col]->bins, v.spectrum[u][1].data, dma::kSpectrumBytes);
    if (v.modeM[u].present()) memcpy(tab_modeM[u * kRingLength + col]->data, v.modeM[u].data, dma::kModeMBytes);
    if (v.sound[u].present()) {
      ColonneSoundTrack* s = tab_sound_track[u * kRingLength + col];
      s->count = v.sound[u].size / 4;
      // An odd size drops its last byte: 511 bytes copy 510, with a count of 127.
      memcpy(s->samples, v.sound[u].data, v.sound[u].size & ~1u);
    }
  }
}
