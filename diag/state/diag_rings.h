// The acquisition rings of tcddiag's single channel: static stores sized for
// 12000 columns of which buff_spectre_length (12000, or 4000 in short-buffer
// mode) are used, their pointer tables in ring order (written at num_colonne)
// and in time order (oldest first, rebuilt at each stop).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

constexpr int BUFF_SPECTRE_MAX = 12000;
constexpr int BUFF_SPECTRE_SHORT = 4000;
constexpr size_t SIZE_COLONNE_SPECTRE = 320;
constexpr size_t SIZE_COLONNE_MODEM = 64;
constexpr size_t SIZE_COLONNE_SOUND = 516;  // u32 sample count, then 256 16-bit samples
constexpr int MAX_SOUND_COUNT = 128;        // stereo frames of one column

extern int buff_spectre_length;

extern uint8_t tab_ech_stat_brut[BUFF_SPECTRE_MAX][SIZE_COLONNE_SPECTRE];
extern uint8_t tab_ech_stat_FFT[BUFF_SPECTRE_MAX][SIZE_COLONNE_SPECTRE];
extern uint8_t tab_ech_stat_modeM[BUFF_SPECTRE_MAX][SIZE_COLONNE_MODEM];
extern uint8_t tab_sound_track_src[BUFF_SPECTRE_MAX][SIZE_COLONNE_SOUND];

extern uint8_t* tab_ech_brut[BUFF_SPECTRE_MAX];
extern uint8_t* tab_ech_FFT[BUFF_SPECTRE_MAX];
extern uint8_t* tab_ech_modeM[BUFF_SPECTRE_MAX];
extern uint8_t* tab_sound_track_ptr[BUFF_SPECTRE_MAX];

extern uint8_t* bufferOrderBrut[BUFF_SPECTRE_MAX];
extern uint8_t* bufferOrder[BUFF_SPECTRE_MAX];
extern uint8_t* bufferOrderModeM[BUFF_SPECTRE_MAX];
extern uint8_t* tab_sound_track_order[BUFF_SPECTRE_MAX];

// Ring index of the column being filled, guarded by `mutex`.
extern int num_colonne;
// First valid column (time order), first displayed column.
extern int num_last_colonne;
extern int num_col_aff;
extern std::atomic<int> bufferFill;
extern std::mutex mutex;

// Points both pointer tables of every store at the ring elements in ring order.
void initRingTables();
// Zeroes every column of the used length and resets the tables to ring order.
void clearRings();
// Time order of the rings from num_colonne and bufferFill; sets num_last_colonne.
void setbufferOrder();
