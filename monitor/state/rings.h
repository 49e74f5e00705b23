// The acquisition rings of tcdmonitor: static stores of 12000 columns (60 s)
// per gate or unit, reached only through pointer tables indexed by
// row x 12000 + column, with order tables rebuilt in time order for display
// and storage. The event-window stores hold 1600 columns per row.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "common/acquisition/column_types.h"
#include "common/processing/calcul_record.h"
#include "common/processing/colonne_spectre.h"

constexpr int kNbGates = 4;
constexpr int kNbUnits = 2;
constexpr int kRingLength = 12000;
constexpr int kEventWindowLength = 1600;

// Spectral rings per gate: processed, raw, and per-column results.
extern ColonneSpectre* tab_ech_FFT[kNbGates * kRingLength];
extern ColonneSpectre* bufferOrder[kNbGates * kRingLength];
extern ColonneSpectre* tab_ech_brut[kNbGates * kRingLength];
extern ColonneSpectre* bufferOrderBrut[kNbGates * kRingLength];
extern CalculRecord* RecupCalcul[kNbGates * kRingLength];

// Per unit: M-mode and sound track.
extern ColonneModeM* tab_modeM[kNbUnits * kRingLength];
extern ColonneModeM* bufferOrderModeM[kNbUnits * kRingLength];
extern ColonneSoundTrack* tab_sound_track[kNbUnits * kRingLength];
extern ColonneSoundTrack* bufferOrderSoundTrack[kNbUnits * kRingLength];

// Analog inputs: as received, in time order, and the per-column results.
extern ColonneInput* tab_input[kRingLength];
extern ColonneInput* tab_input_order[kRingLength];
extern ColonneInput* RecupCalcul_IO[kRingLength];

// Event windows (8 s).
extern ColonneSpectre* pTab_event[kNbGates * kEventWindowLength];
extern ColonneSpectre* pTab_event_brut[kNbGates * kEventWindowLength];
extern ColonneModeM* pTab_event_modeM[kNbUnits * kEventWindowLength];
extern ColonneSoundTrack* pTab_event_sound_track[kNbUnits * kEventWindowLength];

// The write position shared by every ring (0..11999) and the wrap flag.
extern int num_colonne;
extern std::atomic<uint8_t> bufferFill;
// `mutex` guards num_colonne's read at each wake and every ring reset;
// `mutex_tab` the raw spectrum copy.
extern std::mutex mutex;
extern std::mutex mutex_tab;

// Points every table at its store (order tables equal the pointer tables).
void layoutColumnRings();
int getLengthMaxBuff();
