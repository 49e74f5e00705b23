/*
 * Keeps the column data in fixed stores and reaches it through pointer tables, so putting columns
 * in time order moves pointers, not samples. clearRings zeroes the rows in use and then has
 * initRingTables reset the tables. setbufferOrder reads the ring-order tables, so initRingTables
 * must have run first or it copies null pointers.
 */
#include "diag/state/diag_rings.h"

#include <algorithm>
#include <cstring>

int buff_spectre_length = BUFF_SPECTRE_MAX;

uint8_t tab_ech_stat_brut[BUFF_SPECTRE_MAX][SIZE_COLONNE_SPECTRE];
uint8_t tab_ech_stat_FFT[BUFF_SPECTRE_MAX][SIZE_COLONNE_SPECTRE];
uint8_t tab_ech_stat_modeM[BUFF_SPECTRE_MAX][SIZE_COLONNE_MODEM];
uint8_t tab_sound_track_src[BUFF_SPECTRE_MAX][SIZE_COLONNE_SOUND];

uint8_t* tab_ech_brut[BUFF_SPECTRE_MAX];
uint8_t* tab_ech_FFT[BUFF_SPECTRE_MAX];
uint8_t* tab_ech_modeM[BUFF_SPECTRE_MAX];
uint8_t* tab_sound_track_ptr[BUFF_SPECTRE_MAX];

uint8_t* bufferOrderBrut[BUFF_SPECTRE_MAX];
uint8_t* bufferOrder[BUFF_SPECTRE_MAX];
uint8_t* bufferOrderModeM[BUFF_SPECTRE_MAX];
uint8_t* tab_sound_track_order[BUFF_SPECTRE_MAX];

int num_colonne = 0;
int num_last_colonne = 0;
int num_col_aff = 0;
std::atomic<int> bufferFill{0};
std::mutex mutex;

void initRingTables() {
  for (int k = 0; k < BUFF_SPECTRE_MAX; ++k) {
    tab_ech_brut[k] = bufferOrderBrut[k] = tab_ech_stat_brut[k];
    tab_ech_FFT[k] = bufferOrder[k] = tab_ech_stat_FFT[k];
    tab_ech_modeM[k] = bufferOrderModeM[k] = tab_ech_stat_modeM[k];
    tab_sound_track_ptr[k] = tab_sound_track_order[k] = tab_sound_track_src[k];
  }
}

void clearRings() {
  const size_t n = static_cast<size_t>(buff_spectre_length);
  std::memset(tab_ech_stat_brut, 0, n * SIZE_COLONNE_SPECTRE);
  std::memset(tab_ech_stat_FFT, 0, n * SIZE_COLONNE_SPECTRE);
  std::memset(tab_ech_stat_modeM, 0, n * SIZE_COLONNE_MODEM);
  std::memset(tab_sound_track_src, 0, n * SIZE_COLONNE_SOUND);
  initRingTables();
}

void setbufferOrder() {
  const int length = buff_spectre_length;
  // Keeps every ring index below within 0..length-1; n equal to length gives the same order as 0.
  const int n = std::clamp(num_colonne, 0, length);
  // Before the ring wraps only the last n time-order columns hold data: length 4000 and n 1000
  // give 3000.
  num_last_colonne = bufferFill.load() == 1 ? 0 : length - n;
  for (int i = 0; i < length; ++i) {
    // With the same numbers, i 0 maps to ring 1000, 2999 to 3999 and 3000 to 0.
    const int ring = i < length - n ? n + i : i - (length - n);
    bufferOrderBrut[i] = tab_ech_brut[ring];
    bufferOrder[i] = tab_ech_FFT[ring];
    bufferOrderModeM[i] = tab_ech_modeM[ring];
    tab_sound_track_order[i] = tab_sound_track_ptr[ring];
  }
}
