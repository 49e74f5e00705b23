/*
 * Holds the static storage of the column rings and event windows, and the pointer tables through
 * which other code reaches them. The tables are flat: column c of gate g is entry g * kRingLength
 * + c, and the units index theirs the same way. The pointers start as null, so layoutColumnRings
 * must run before a column is stored or read. The shared column position, its fill state and the
 * two mutexes are defined here too.
 */
#include "monitor/intake/rings.h"

#include <cstddef>

namespace {

// The spectral and result columns are laid out as plain bytes of their
// stored sizes, so the rings do not depend on how the processing names the
// fields inside a column.
constexpr size_t kSpectreBytes = 320;
// Column 1 starts at byte 44, so odd columns are aligned to 4 bytes only, although the array is
// aligned to 8; CalculRecord must not need more than that.
constexpr size_t kCalculBytes = 44;

// 320 is a multiple of 8, so each column keeps the alignment of the array.
alignas(8) unsigned char tab_spectre[kNbGates][kRingLength][kSpectreBytes];
alignas(8) unsigned char tab_spectre_brut[kNbGates][kRingLength][kSpectreBytes];
alignas(8) unsigned char SaveCalcul[kNbGates][kRingLength][kCalculBytes];
ColonneModeM tab_stat_modeM[kNbUnits][kRingLength];
ColonneSoundTrack tab_stat_soundTrack[kNbUnits][kRingLength];
ColonneInput Tab_stat_input[kRingLength];
ColonneInput SaveCalcul_IO[kRingLength];
alignas(8) unsigned char tab_spectre_event[kNbGates][kEventWindowLength][kSpectreBytes];
alignas(8) unsigned char tab_spectre_event_brut[kNbGates][kEventWindowLength][kSpectreBytes];
ColonneModeM tab_spectre_event_modeM[kNbUnits][kEventWindowLength];
ColonneSoundTrack tab_stat_event_sound_track[kNbUnits][kEventWindowLength];

ColonneSpectre* spectre(unsigned char* bytes) { return reinterpret_cast<ColonneSpectre*>(bytes); }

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

// Points every table entry back at its fixed slot, which undoes a reordering of the pointers but
// leaves the stored columns, num_colonne and bufferFill as they are. It takes neither mutex, so no
// other thread may use the tables meanwhile.
void layoutColumnRings() {
  for (int g = 0; g < kNbGates; ++g) {
    for (int c = 0; c < kRingLength; ++c) {
      int i = g * kRingLength + c;
      // Both tables start on the same storage, so a write through one shows in the other at the
      // same index.
      tab_ech_FFT[i] = bufferOrder[i] = spectre(tab_spectre[g][c]);
      tab_ech_brut[i] = bufferOrderBrut[i] = spectre(tab_spectre_brut[g][c]);
      RecupCalcul[i] = reinterpret_cast<CalculRecord*>(SaveCalcul[g][c]);
    }
    for (int c = 0; c < kEventWindowLength; ++c) {
      pTab_event[g * kEventWindowLength + c] = spectre(tab_spectre_event[g][c]);
      pTab_event_brut[g * kEventWindowLength + c] = spectre(tab_spectre_event_brut[g][c]);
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
  // The inputs belong to the column as a whole, so there is one row per column and no gate or unit
  // in the index.
  for (int c = 0; c < kRingLength; ++c) {
    tab_input[c] = tab_input_order[c] = &Tab_stat_input[c];
    RecupCalcul_IO[c] = &SaveCalcul_IO[c];
  }
}

int getLengthMaxBuff() { return kRingLength; }
