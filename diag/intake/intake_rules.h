// Decisions of tcddiag's acquisition thread kept apart from the board so the
// tables can be checked directly: what a status byte asks for, what a DMA
// block puts into the column of the rings, the start watchdog, the analog
// envelope output and the first live column shown.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/acquisition/dma_block.h"
#include "common/records/proto_records.h"

namespace diagintake {

enum class StatusAction : uint8_t { Ignored, PlaybackRequest, ExtendedKey, Key };
struct StatusDecision {
  StatusAction action = StatusAction::Ignored;
  int key = 0;
};

// Status byte s (status_etendu `extended`): playback requests count only
// while a replay runs; keys are dropped while a board command waits, simple
// keys also when the keyboard micro-controller handles them (flag_pSoc).
StatusDecision classifyStatusByte(uint8_t s, uint32_t extended, bool commandWaiting, bool pSoc, bool replayRunning);

// Where one DMA block goes: the raw spectrum column (320 bytes), the M-mode
// column (first 32 bytes) and the sound-track column (u32 count, samples).
// The raw column takes the 320 bytes after the block's first four, then the
// unit 0 spectrum; records of other units are not kept. Returns the parse,
// whose faults the caller reports.
dma::ColumnView storeDmaBlock(const uint8_t* block, size_t length, uint8_t* raw, uint8_t* modeM, uint8_t* sound);
// The console lines of a parse, in this program's words.
void printDmaFaults(const dma::ColumnView& view);

enum class WatchdogAction : uint8_t { None, Restart, GiveUp };
// One wake of the thread after an acquisition start: counts the wake (up to
// 201); a time-out within the first 199 wakes while the FFT runs restarts
// the board, twice; the third ends the acquisition.
WatchdogAction startWatchdog(int& timer_start_valid, int& cmpt_error_start, bool timedOut, bool fftStarted,
                             bool debugDSP);

// The analog envelope output of a processed column for the vessel's record,
// the displayed curves and the scale's resolution code.
uint16_t envelopeOutput(const uint8_t* processed, const ParamDop& p, int courbe, int code_scale_resol);

// First displayed column of the live sweep after column v: v at the start of
// every page, the last full page once the ring has wrapped (never before the
// ring's start); otherwise unchanged.
int liveFirstColumn(int v, int current, int speed, int length, bool wrapped);

}  // namespace diagintake
