/*
 * Reserves the column stores in static memory and fills the pointer tables that flatten each store
 * into row x length + column. The tables start out null, so layoutColumnRings must run before any
 * entry is dereferenced. The stores are private here, so other code reaches columns through the
 * tables, and a table can be reordered without copying a column.
 */
#include "monitor/state/rings.h"

namespace {

ColonneSpectre tab_spectre[kNbGates][kRingLength];
ColonneSpectre tab_spectre_brut[kNbGates][kRingLength];
CalculRecord SaveCalcul[kNbGates][kRingLength];
ColonneModeM tab_stat_modeM[kNbUnits][kRingLength];
ColonneSoundTrack tab_stat_soundTrack[kNbUnits][kRingLength];
ColonneInput Tab_stat_input[kRingLength];
ColonneInput SaveCalcul_IO[kRingLength];
ColonneSpectre tab_spectre_event[kNbGates][kEventWindowLength];
ColonneSpectre tab_spectre_event_brut[kNbGates][kEventWindowLength];
ColonneModeM tab_spectre_event_modeM[kNbUnits][kEventWindowLength];
ColonneSoundTrack tab_stat_event_sound_track[kNbUnits][kEventWindowLength];

}  // namespace

ColonneSpectre* tab_ech_FFT[kNbGates * kRingLength];
ColonneSpectre* bufferOrder[kNbGates * kRingLength];
ColonneSpectre* tab_ech_brut[kNbGates * kRingLength];
ColonneSpectre* bufferOrderBrut[kNbGates * kRingLength];
CalculRecord* RecupCalcul[kNbGates * kRingLength];
ColonneModeM* tab_modeM[kNbUnits * kRingLength];
ColonneModeM* bufferOrderModeM[kNbUnits * kRingLength];
ColonneSoundTrack* tab_sound_track[kNbUnits * kRingLength];
ColonneSoundTrack* bufferOrderSoundTrack[kNbUnits * kRingLength];
ColonneInput* tab_input[kRingLength];
ColonneInput* tab_input_order[kRingLength];
ColonneInput* RecupCalcul_IO[kRingLength];
ColonneSpectre* pTab_event[kNbGates * kEventWindowLength];
ColonneSpectre* pTab_event_brut[kNbGates * kEventWindowLength];
ColonneModeM* pTab_event_modeM[kNbUnits * kEventWindowLength];
ColonneSoundTrack* pTab_event_sound_track[kNbUnits * kEventWindowLength];

int num_colonne = 0;
std::atomic<uint8_t> bufferFill{0};
std::mutex mutex;
std::mutex mutex_tab;

// Takes neither mutex, so a caller must keep other threads off the tables meanwhile. A repeated
// call restores the initial pointer order and leaves the column contents alone.
void layoutColumnRings() {
  for (int g = 0; g < kNbGates; ++g) {
    for (int c = 0; c < kRingLength; ++c) {
      // Gate 2, column 5 gives 2 x 12000 + 5 = 24005. Both tables of a pair receive the same
      // address, so they share one column.
      int i = g * kRingLength + c;
      tab_ech_FFT[i] = bufferOrder[i] = &tab_spectre[g][c];
      tab_ech_brut[i] = bufferOrderBrut[i] = &tab_spectre_brut[g][c];
      RecupCalcul[i] = &SaveCalcul[g][c];
    }
    for (int c = 0; c < kEventWindowLength; ++c) {
      // Event rows are 1600 apart: gate 1, column 0 is entry 1600 here but entry 12000 in the ring
      // tables.
      pTab_event[g * kEventWindowLength + c] = &tab_spectre_event[g][c];
      pTab_event_brut[g * kEventWindowLength + c] = &tab_spectre_event_brut[g][c];
    }
  }
  for (int u = 0; u < kNbUnits; ++u) {
    for (int c = 0; c < kRingLength; ++c) {
      int i = u * kRingLength + c;
      tab_modeM[i] = bufferOrderModeM[i] = &tab_stat_modeM[u][c];
      tab_sound_track[i] = bufferOrderSoundTrack[i] = &tab_stat_soundTrack[u][c];
    }
    for (int c = 0; c < kEventWindowLength; ++c) {
      pTab_event_modeM[u * kEventWindowLength + c] = &tab_spectre_event_modeM[u][c];
      pTab_event_sound_track[u * kEventWindowLength + c] = &tab_stat_event_sound_track[u][c];
    }
  }
  // The inputs have a single row, so the column number is the index.
  for (int c = 0; c < kRingLength; ++c) {
    tab_input[c] = tab_input_order[c] = &Tab_stat_input[c];
    RecupCalcul_IO[c] = &SaveCalcul_IO[c];
  }
}

int getLengthMaxBuff() { return kRingLength; }
