/*
 * Carries board interrupts to the display through three stages. interruptHandler records what
 * happened in the atomics int_local and intDMA, the thread's loop takes them and runs a status or
 * column step, and sendPulse tells the GUI thread. num_colonne is the ring's write position,
 * guarded by `mutex`; the loop reads it before waiting, and columnStep advances it only if it is
 * still the same afterwards. Replay uses the same counter but is paced by board statuses instead
 * of DMA blocks.
 */
#include "monitor/state/draw_state.h"
#include "monitor/replay/replay_indices.h"
#include "monitor/state/replay_state.h"
#include "monitor/acquisition/interrupt_thread.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "common/processing/beat_analysis.h"
#include "common/processing/gate_binding.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_channel.h"
#include "devlib/board_commands.h"
#include "devlib/board_pci.h"
#include "devlib/front_keys.h"
#include "devlib/interrupt_loop.h"
#include "monitor/controls/analog_output_settings.h"
#include "monitor/controls/board_handback.h"
#include "monitor/controls/buzzer_alarm.h"
#include "monitor/gates/board_programming.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/input/input_plan.h"
#include "monitor/intake/acquisition_rules.h"
#include "monitor/intake/board_attach.h"
#include "monitor/intake/board_status.h"
#include "monitor/intake/column_processing.h"
#include "monitor/intake/column_store.h"
#include "monitor/intake/envelope_output.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"
#include "common/display/envelope_trace.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/start_globals.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/replay_state.h"
#include "monitor/archive/config_preset.h"
#include "monitor/controls/buzzer_alarm.h"
#include "monitor/controls/label_dialog.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/controls/alarm_controls.h"
#include "platform/gui/pt_loop.h"
#include "platform/kernel/channel.h"
#include "platform/kernel/interrupt.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/timer_timeout.h"
#include "platform/pci/io.h"

namespace {

struct sigevent int_event;
struct sigevent evt_timeout;
const uint64_t t_timeout = 1000000000ull;  // 1 s

// tcdmonitor leaves the bridge's PCI enable on, every other interrupt off.
InterruptLoop thread_loop(INTCSR_PCI_ENABLE);

// The ring column processed last; -1 once the acquisition stopped. A column
// that does not follow it means the rings started again.
int last_column = -1;

// The handler keeps the status byte with its pending flag, so a status
// cleared meanwhile by a command's acknowledge is not read as a key.
constexpr int kStatusPending = 0x100;

bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }

// tcdmonitor's first accesses of the mapped board, before its handler is
// attached: 600 reads of the 16-bit port.
void readBoardAfterMapping() {
  for (int i = 0; i < 600; ++i) (void)in32(io_base_16);
}

// Packs one output byte per gate, gate 0 lowest: 0x10 for gate 0 and 0x20 for gate 1 give 0x2010
// in the low half. The uint8_t cast stops a negative value from spreading its sign into the other
// gates' bytes. The handler sends the packed word when a later column is ready.
void publishEnvelopeOutputs(int col) {
  uint32_t packed = 0;
  for (int g = 0; g < kNbGates; ++g) {
    const int16_t* words = reinterpret_cast<const int16_t*>(tab_ech_FFT[g * kRingLength + col]);
    packed |= uint32_t(uint8_t(getEnvCanal(words, g))) << (8 * g);
  }
  val_env_out.store(packed);
}

// Call this without holding `mutex`: startRecording takes `mutex` from GUI callbacks that already
// hold the library lock, so the opposite order could deadlock. The buzzer is switched on after
// stopAcquisition, which would silence it, and launchMsgEndMonitoring switches it off at its end.
void endRecordingAtLimit(int limit) {
  PtEnter(0);
  stopAcquisition();
  flag_alarm = 1;
  showAlarmState();
  setBuzzerAlarm(1);
  launchMsgEndMonitoring(limit);
  PtLeave(0);
  sendPulse(input::kPulseStopped);
}

void handleStatus(uint8_t s, int col) {
  intake::ThreadStatus t = intake::classifyThreadStatus(s, status_etendu.load(), wait_cmd_exec.load() != 0,
                                                        flag_pSoc == 1, fftTimerStarted == 1);
  switch (t.action) {
    case intake::StatusAction::Key: send_key(uint8_t(t.key)); break;
    // Both extended cases are logged, but only ExtendedKey is passed on.
    case intake::StatusAction::ExtendedKey:
    case intake::StatusAction::ExtendedKeyDropped:
      puts("traitement code touche etendu");
      printf("code touche= %lx\n", (unsigned long)status_etendu.load());
      if (t.action == intake::StatusAction::ExtendedKey) send_key(uint8_t(t.key));
      break;
    case intake::StatusAction::ReplayStep: replayStep(col); break;
    case intake::StatusAction::KeyDropped:
    case intake::StatusAction::Ignored: break;
  }
  fflush(stdout);
}

}  // namespace

// The value is either a ring column or one of the input::kPulse codes. Priority -1 sends the pulse
// at the calling thread's own priority.
void sendPulse(int value) { MsgSendPulse(coid, -1, 0, value); }

// Sums wrap modulo 65536: 65535 + 2 gives 1.
void addSoundSample(uint16_t* dst, const uint16_t* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = uint16_t(dst[i] + src[i]);
}

// The ratio converts from the gate's resolution to the one selected by code_scale_resol:
// calculated resolutions of 2 and 4 give 0.5. A zero scale gives ratio 0 rather than a division by
// zero.
int16_t getEnvCanal(const int16_t* columnWords, int gate) {
  const float scale = calculResolution(code_scale_resol);
  const double ratio = scale != 0 ? calculResolution(pCurrentDopp[gate]->resolution) / scale : 0.0;
  return envelopeOutputValue(columnWords, ratio, courbeAff, CurrentParamSpectre.showForward == 1,
                             CurrentParamSpectre.showReverse == 1);
}

// Runs in interrupt context, so it keeps to port accesses and atomic stores and leaves the
// processing to the thread. A local interrupt is served first; the DMA bit is examined only when
// no local one is active. Returning nullptr leaves the thread asleep.
const struct sigevent* interruptHandler(void*, int) {
  const uintptr_t intcsr = io_config_register_PCI + REG_INTCSR;
  const uintptr_t dmacsr = io_config_register_PCI + REG_DMACSR;
  const uint32_t csr = in32(intcsr);
  if (csr & INTCSR_LOCAL_ACTIVE) {
    const uint8_t s = in8(io_base_8 + 4);
    status_simple.store(s);
    if (in32(intcsr) & INTCSR_LOCAL_ACTIVE) out32(intcsr, INTCSR_PCI_ENABLE);
    const intake::HandlerStatus h = intake::classifyHandlerStatus(s, fftStarted == 1);
    readBoardAnswer(s);
    // The analog outputs are written before the DMA of the new column starts, so they carry the
    // envelope of a column already processed.
    if (h.columnReady) {
      if (flag_analog_IO == 1 && flag_IO_active == 1) {
        out32(io_base_8, val_env_out.load());
        out8(io_base_8 + 4, DOORBELL_ANALOG);
      }
      out32(dmacsr, in32(dmacsr) | DMACSR1_START);
    }
    if (!h.raiseEvent) return nullptr;
    // A status byte of 0 becomes 0x100, distinct from the 0 that means nothing is pending.
    int_local.store(kStatusPending | s);
    return &int_event;
  }
  if (csr & INTCSR_DMA1_ACTIVE) {
    intDMA.store(1);
    out32(dmacsr, in32(dmacsr) | DMACSR1_CLEAR_INT);
    return &int_event;
  }
  return nullptr;
}

void interruptThreadWake(int col, bool timedOut) {
  switch (intake::startWatchdogWake(timer_start_valid, cmpt_error_start, timedOut, fftStarted == 1,
                                    flag_debug_DSP == 1)) {
    // Both touch the window's labels and images: under the library lock,
    // taken before any board command as the command channel requires.
    case intake::WatchdogAction::GiveUp:
      PtEnter(0);
      setParamOndixTCD();
      puts("\nProtocol can't be launched correctly, error timeout CMD_START !!");
      PtExit(-1);
    case intake::WatchdogAction::Reinitialise:
      PtEnter(0);
      initEpld();
      setParamDopp(CurrentParamSpectre.modeM, 1);
      startDoppler();
      PtLeave(0);
      break;
    case intake::WatchdogAction::None: break;
  }
  if (!timedOut) {
    // exchange reads and clears in one step, so a status the handler stores right afterwards is
    // kept for the next wake.
    const int status = int_local.exchange(0);
    if (status & kStatusPending) handleStatus(uint8_t(status & 0xFF), col);
    // The exchange comes first in the condition, so a block that ends after the FFT stopped is
    // consumed and not mistaken for a column of the next start.
    if (intDMA.exchange(0) && fftStarted == 1) columnStep(reinterpret_cast<const uint16_t*>(bufferPCI), col);
  }
  // While the FFT is stopped this runs on every wake, timed-out ones included.
  if (fftStarted == 0) {
    last_column = -1;
    sendPulse(input::kPulseStopped);
  }
}

void columnStep(const uint16_t* block, int col) {
  // The modulo accepts the wrap: after kRingLength - 1 the expected column is 0. Any other jump
  // would join unrelated columns into one beat.
  if (last_column < 0 || col != (last_column + 1) % kRingLength) restartBeatProcessing();
  last_column = col;
  loadBufferDigital(block, col);
  for (int g = 0; g < kNbGates; ++g) {
    if (!inUse(g)) continue;
    processColumnOfGate(g, col);
    if (g == 0 || g == 2) {
      const int u = getCurrentKavirex(g);
      recordParamModeM(tab_modeM[u * kRingLength + col]->paramModeM, u, g);
    }
  }
  publishEnvelopeOutputs(col);
  {
    std::lock_guard<std::mutex> lock(mutex);
    // The ring restarted while the column was processed (a recording
    // began): it counts neither in the old ring nor in the new one.
    if (num_colonne != col) return;
    // Sent while `mutex` is held: startRecording drops the queued pulses under the same lock, so
    // no pulse of the old ring can slip in after that.
    sendPulse(col);
    // One trend step per 200 columns, taken at 0, 200, 400 and so on.
    if (col % 200 == 0) {
      fillTrendArray();
      trend_time += 1;
      current_time = trend_time;
    }
    val_time_current += 1;
    nb_points_correl_embole += 1;
    // While fftTimerStarted is 1, nb_col_env keeps its length and only the current position moves.
    if (fftTimerStarted != 1) nb_col_env = val_time_current;
    if (flag_monitoring == 1) {
      scruteTimerEvent();
      if (col % 200 == 0 && flag_alarm == 1 && buzzer_alarm == 0) detectAlarmIndex();
      if (intake::halfRingDue(nb_col_env)) sendPulse(input::kPulseHalfRing);
    }
    // May reach kRingLength; nextColumn then turns it into 0 and marks the ring as full.
    num_colonne += 1;
  }
  // Both limits are tested after the mutex is released, because ending a recording takes the
  // library lock.
  if (intake::eventLimitReached(nb_event_stock)) endRecordingAtLimit(intake::kMaxStockEvents);
  if (intake::lengthLimitReached(val_time_current)) {
    if (flag_monitoring == 1) {
      endRecordingAtLimit(int(intake::kMaxRecordColumns));
    } else {
      // Outside a recording, reaching the length limit only restarts the counters, and the live
      // display carries on.
      trend_time = 0;
      nb_col_env = 0;
      val_time_current = 0;
    }
  }
}

// Plays one column from either the event window or the ring, then advances the counters. The last
// index is not played but ends the pass: with raw_w at 400, columns 0 to 398 sound and 399 takes
// one of the closing branches.
void replayStep(int col) {
  const bool event = flag_event == 1;
  const int end = event ? raw_w - 1 : kRingLength - 1;
  if (col < end) {
    ColonneSpectre* const* source = event ? pTab_event : bufferOrder;
    const int length = event ? kEventWindowLength : kRingLength;
    if (!event) recomputeReplayIndices(col);
    const int u = getCurrentKavirex(num_spectre_actif);
    ColonneSoundTrack* sound = event ? pTab_event_sound_track[u * kEventWindowLength + col]
                                     : bufferOrderSoundTrack[u * kRingLength + col];
    size_sound_track_M0 = sound->count;
    const int resolution = source[col]->sw(colw::kResolution);
    const bool newResolution = resolution != pCurrentDopp[0]->resolution;
    pCurrentDopp[0]->resolution = uint8_t(resolution);
    // The board's sound at a rate that is no whole number of pairs a column
    // comes as the two neighbouring counts in turn: only a new resolution,
    // or a count further away, is a change of rate the board must follow.
    const bool rateChanged = newResolution || std::abs(size_sound_track_M0 - size_sound_track_M1) > 1;
    // Counts of 62 then 63 differ by 1 and leave the board alone; 62 then 64 reprogram it. The
    // first column of a playback is excluded, having no predecessor in it to compare with.
    if (rateChanged && ((event && col > 0) || (!event && col > num_last_colonne))) {
      // Playback mode is off while the resolution and buffer size change, then on again.
      setModePlaybackSoundTrack(0);
      printf("size_sound_track %d, size_sound_track_M1 %d, resol %d\n", size_sound_track_M0, size_sound_track_M1,
             resolution);
      setResolution(resolution);
      setSizeBufferSoundTrack(size_sound_track_M0);
      setModePlaybackSoundTrack(1);
    }
    // Bounds the count taken from the stored column; the unclamped value is what the next step
    // compares against.
    const int count = std::clamp(size_sound_track_M0, 0, 128);
    sendBufferSound(uint32_t(count), sound->samples);
    size_sound_track_M1 = size_sound_track_M0;
    sendPulse(col);
    val_time_current += 1;
    num_colonne += 1;
    (void)length;
  } else if (nb_col_env - 1 > val_time_current && !event && mode_create_video != 1) {
    // Recorded columns remain beyond this ring, so the GUI thread is asked for the next buffer.
    // Clearing fftTimerStarted holds the replay meanwhile. An event window or a video being
    // created goes to the end branch instead.
    puts("load next buffer for playback...");
    fftTimerStarted = 0;
    sendPulse(input::kPulseNextBuffer);
  } else {
    puts("End of buffer --> stop PLAYBACK!");
    printf("num_col_thread = %d, length_max_buff = %d, num_last_colonne =%d\n", col, event ? raw_w : kRingLength,
           num_last_colonne);
    fftTimerStarted = 0;
    sendPulse(input::kPulseEndPlayback);
  }
}

// Connections, rings and gate processing are set up before attachBoard, since interrupts can
// arrive as soon as the handler is attached.
void* interrupt_thread(void*) {
  posAxeFFT[0] = 128;
  coid_command = ConnectAttach(ND_LOCAL_NODE, 0, chid_command, _NTO_SIDE_CHANNEL, 0);
  coid = ConnectAttach(ND_LOCAL_NODE, 0, chid, _NTO_SIDE_CHANNEL, 0);
  layoutColumnRings();
  for (int g = 0; g < kNbGates; ++g) initTraitementSpectre(g);
  bufferFill = 0;
  wait_cmd_exec = 0;
  SIGEV_UNBLOCK_INIT(&evt_timeout);
  if (!thread_loop.attachBoard(id, {settleBoardAttach, interruptHandler, &int_event, readBoardAfterMapping}))
    return nullptr;

  num_colonne = 0;
  while (!thread_loop.stopRequested()) {
    // Taken before the wait, so that columnStep can tell whether the ring restarted in the
    // meantime.
    const int col = nextColumn();
    // A kernel time-out covers only the next blocking call, so it is armed again before each
    // InterruptWait.
    TimerTimeout(CLOCK_REALTIME, _NTO_TIMEOUT_INTR, &evt_timeout, &t_timeout, nullptr);
    const bool timedOut = InterruptWait(0, nullptr) == -1;
    interruptThreadWake(col, timedOut);
  }
  thread_loop.leave(id);
  return nullptr;
}

void quietBoardForExit(int timeout_ms) { thread_loop.quietForExit(id, timeout_ms); }

int nextColumn() {
  if (num_colonne > kRingLength - 1) {
    bufferFill.store(1);
    num_colonne = 0;
  }
  std::lock_guard<std::mutex> lock(mutex);
  return num_colonne;
}

// The loop tests the request between wakes, so an idle board can delay the end by up to the 1 s
// time-out.
void stopInterruptThread() { thread_loop.requestStop(); }
