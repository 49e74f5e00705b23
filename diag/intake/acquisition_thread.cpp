/*
 * Does the acquisition side's work for each column and board signal. acquireColumn copies a DMA
 * block into the rings, tags it with the settings in force, and derives the spectrum and the
 * envelope value from it. handleStatusByte sorts board status into keys and playback requests; a
 * request sends one stored column's sound to the board and its index to the GUI thread.
 * watchdogStartAcquisition restarts a board that did not start, or ends the program.
 */
#include "diag/intake/acquisition_thread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/display/envelope_trace.h"
#include "common/records/device_options.h"
#include "devlib/board_channel.h"
#include "devlib/board_commands.h"
#include "devlib/board_fifo.h"
#include "devlib/board_pci.h"
#include "devlib/front_keys.h"
#include "diag/board/board_programming.h"
#include "diag/intake/intake_rules.h"
#include "diag/processing/column_processing.h"
#include "diag/state/channel_state.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/state/settings_state.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_types.h"
#include "platform/gui/pt_widget.h"
#include "platform/kernel/channel.h"

int timer_start_valid = 0;
int cmpt_error_start = 0;
// Is 1 during a replay; atomic because the GUI side and the status handling both read it.
std::atomic<int> fftTimerStarted{0};
int num_col_aff_acq = 0;

namespace {

void damage(const char* name) {
  if (PtWidget_t* w = ApWidget(name)) PtDamageWidget(w);
}

// A sound column starts with a 4-byte count, followed by that many pairs of 16-bit samples.
int soundCount(const uint8_t* column) {
  uint32_t n;
  std::memcpy(&n, column, 4);
  return static_cast<int>(n);
}

// The board asks for the next stored column of a replay.
void servePlaybackRequest(int c) {
  // The last column of the buffer is not played: with a length of 1000, a request for 999 ends the
  // playback.
  if (c >= buff_spectre_length - 1) {
    std::printf("End of buffer --> stop PLAYBACK!\n");
    MsgSendPulse(coid, -1, 0, PULSE_END_PLAYBACK);
    return;
  }
  const uint8_t* track = tab_sound_track_order[c];
  const ColonneSpectre* raw = reinterpret_cast<const ColonneSpectre*>(bufferOrderBrut[c]);
  // The board's sound at a rate that is no whole number of pairs a column
  // comes as the two neighbouring counts in turn: only a new resolution, or
  // a count further away, is a change of rate the board must follow.
  const bool rateChanged =
      c > num_last_colonne && c > 0 &&
      (raw->w(colw::kResolution) !=
           reinterpret_cast<const ColonneSpectre*>(bufferOrderBrut[c - 1])->w(colw::kResolution) ||
       std::abs(soundCount(track) - soundCount(tab_sound_track_order[c - 1])) > 1);
  // Counts of 441 and 442 in neighbouring columns pass as the same rate; 441 and 443 bring the
  // board here. Columns up to num_last_colonne are not compared.
  if (rateChanged) {
    // The stored column changes resolution: the board follows it.
    ParamDop* p = currentParamDop();
    // Playback mode is off while resolution and buffer size change, and returns only once both are
    // set.
    setModePlaybackSoundTrack(0);
    p->resolcode = static_cast<uint8_t>(raw->w(colw::kResolution));
    p->mode_hs = static_cast<uint8_t>(raw->w(colw::kModeHS));
    setModeHS(0, p->mode_hs);
    // High-speed codes lie 3 above the normal ones: resolcode 2 with mode_hs 1 programs 5.
    setResolution(p->resolcode + (p->mode_hs == 1 ? 3 : 0));
    setSizeBufferSoundTrack(soundCount(track));
    setModePlaybackSoundTrack(1);
  }
  // The cap keeps the copy inside samples, which holds MAX_SOUND_COUNT pairs.
  const int n = std::min(soundCount(track), MAX_SOUND_COUNT);
  uint16_t samples[2 * MAX_SOUND_COUNT];
  std::memcpy(samples, track + 4, 4u * static_cast<unsigned>(n));
  sendBufferSound(static_cast<uint32_t>(n), samples);
  MsgSendPulse(coid, -1, 0, c);
  std::lock_guard<std::mutex> lock(mutex);
  ++num_colonne;
}

}  // namespace

void watchdogStartAcquisition(bool timed_out) {
  using diagintake::WatchdogAction;
  const WatchdogAction a = diagintake::startWatchdog(timer_start_valid, cmpt_error_start, timed_out,
                                                     fftStarted.load() == 1, flag_debug_DSP != 0);
  if (a == WatchdogAction::None) return;
  std::printf("Sortie TimeOut CMD_START!!!!!!!!!!!!!!!!!!!!!! \n");
  if (a == WatchdogAction::GiveUp) {
    stopDoppler();
    std::printf("\nProtocol can't be launched correctly, error timeout CMD_START !!\n");
    std::fflush(stdout);
    // PtExit ends the process, so the restart below is for the remaining actions only.
    PtExit(-1);
  }
  // The restart repeats the whole sequence, as the parameters must be in the board before it
  // starts.
  initEpld();
  setParamDopp(currentParamDop(), 1);
  startDoppler();
}

void handleStatusByte(int c) {
  using diagintake::StatusAction;
  // Each status is loaded once, so the decision rests on one reading even if the value changes
  // meanwhile.
  const uint8_t s = status_simple.load();
  const diagintake::StatusDecision d = diagintake::classifyStatusByte(
      s, status_etendu.load(), wait_cmd_exec.load() != 0, flag_pSoc != 0, fftTimerStarted.load() == 1);
  switch (d.action) {
    case StatusAction::Ignored: break;
    case StatusAction::PlaybackRequest: servePlaybackRequest(c); break;
    case StatusAction::ExtendedKey:
      std::printf("send key status_simple = 0x04\n");
      send_key(static_cast<uint8_t>(d.key));
      break;
    case StatusAction::Key: send_key(static_cast<uint8_t>(d.key)); break;
  }
}

// Writes seven bytes; acquireColumn places them at offset 32 of the column's mode M record, so
// bytes 32 to 38 are taken.
void recordParamModeM(uint8_t* record) {
  const ParamDop* p = currentParamDop();
  record[0] = static_cast<uint8_t>(CurrentParamSpectre.modeM);
  record[1] = CurrentParamSpectre.modeMValue[0];
  record[2] = CurrentParamSpectre.modeMGain[0];
  record[3] = p->depth;
  record[4] = p->depth;
  record[5] = p->gate;
  record[6] = p->powerconsigne;
}

void acquireColumn(int c) {
  if (c < 0 || c >= buff_spectre_length || !bufferPCI) return;
  const dma::ColumnView view = diagintake::storeDmaBlock(bufferPCI, dma::kBlockBufferSize, tab_ech_brut[c],
                                                         tab_ech_modeM[c], tab_sound_track_ptr[c]);
  diagintake::printDmaFaults(view);
  ParamDop* p = currentParamDop();
  ColonneSpectre* raw = reinterpret_cast<ColonneSpectre*>(tab_ech_brut[c]);
  // The code is sign-extended: 0xFF is stored as 0xFFFF, and the cast to uint8_t in
  // servePlaybackRequest gives 0xFF back. These tags must follow storeDmaBlock, which fills the
  // column.
  raw->w(colw::kResolution) = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(p->resolcode)));
  raw->w(colw::kModeHS) = p->mode_hs;
  recordParamModeM(tab_ech_modeM[c] + 32);

  // Fills tab_ech_FFT[c] from the raw column, so it must run before traitement and getEnvCanal,
  // which read that entry.
  traitementSpectre(tab_ech_brut, tab_ech_FFT, p->signe, p->mode_hs, p->decalage, p->type_probe, 0, c);
  if (p->indiceP == 1) traitement(tab_ech_FFT, c, 1);
  if (p->indiceN == 1) traitement(tab_ech_FFT, c, -1);
  val_env_out = getEnvCanal(c);
}

// Gives 0 for a column outside the ring; otherwise the column must already have been through
// traitementSpectre.
uint16_t getEnvCanal(int c) {
  if (c < 0 || c >= buff_spectre_length) return 0;
  return diagintake::envelopeOutput(tab_ech_FFT[c], *currentParamDop(), courbeAff, code_scale_resol);
}
