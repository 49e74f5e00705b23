#include "monitor/replay/sound_track_player.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ctime>
#include <mutex>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/modem_controls.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "common/export/frame_capture.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/intake/column_processing.h"
#include "monitor/replay/replay_indices.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/labels/index_labels.h"
#include "monitor/labels/time_axis.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/start_globals.h"
#include "platform/gui/pt_loop.h"

namespace {

// What the index panes showed before a video capture replayed the recording:
// the capture recomputes the indices column by column and would leave them
// on the beat its last column cut short.
GateProcessing processing_before_capture[4];
bool capture_replaying = false;

void keepIndicesBeforeCapture() {
  std::copy(std::begin(gateProcessing), std::end(gateProcessing), std::begin(processing_before_capture));
  capture_replaying = true;
}

void restoreIndicesAfterCapture() {
  if (!capture_replaying) return;
  capture_replaying = false;
  std::copy(std::begin(processing_before_capture), std::end(processing_before_capture), std::begin(gateProcessing));
  displayIndicePane();
}

}  // namespace

namespace {

constexpr long kTickNs = 5'000'000;  // one column, the acquisition rate

bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }
bool eventShown() { return flag_event == 1; }
long screenColumns() { return long(speedDopp) * raw_w; }

int replayColumn() {
  std::lock_guard<std::mutex> lock(mutex);
  return num_colonne;
}

// The stored spectrum column of gate g at replay column c.
const ColonneSpectre* storedColumn(int g, int c) {
  return eventShown() ? pTab_event[g * kEventWindowLength + c] : bufferOrder[g * kRingLength + c];
}

const ColonneSoundTrack* storedSound(int unit, int c) {
  return eventShown() ? pTab_event_sound_track[unit * kEventWindowLength + c]
                      : bufferOrderSoundTrack[unit * kRingLength + c];
}

void tick(RtTimer_t*, void*) { timerFct(); }

ReplayColumnStep columnStep = nullptr;
VideoReplayFollower video;

void videoFailed() {
  if (mode_create_video == 1 && video.failed) video.failed();
}

int startTimer() {
  if (mode_create_video == 1 && !initBuffImgMPEG()) return -2;
  timerCineloop = RtTimerCreate(CLOCK_REALTIME, -1, tick, nullptr);
  if (!timerCineloop) {
    if (mode_create_video == 1) destroyBuffImgMPEG();
    return -2;
  }
  RtTimerValue_t v{{0, kTickNs}, {0, kTickNs}};
  RtTimerSetTime(timerCineloop, 0, &v, nullptr);
  return 0;
}

int startBoardPlayback(int c) {
  for (int g = 0; g < kNbGates; ++g)
    if (inUse(g) && storedColumn(g, c)) pCurrentDopp[g]->resolution = uint8_t(storedColumn(g, c)->w(colw::kResolution));
  setResolution(pCurrentDopp[0]->resolution);
  const ColonneSoundTrack* sound = storedSound(getCurrentKavirex(num_spectre_actif), c);
  const int count = sound ? sound->count : 0;
  if (count <= 0) {
    std::puts("error size sound track --> no sound track available !!!!!");
    return -1;
  }
  setSizeBufferSoundTrack(count);
  size_sound_track_M1 = count;
  setModePlaybackSoundTrack(1);
  setSound(num_spectre_actif, 1);
  setVolumeDoppler(soundValue);
  if (PtWidget_t* w = ApWidget("monitoring")) PtDamageWidget(w);
  return 0;
}

}  // namespace

ReplayRefusal currentReplayRefusal() {
  ReplayConditions c;
  c.readOnly = modeReadOnly == 1;
  c.live = fftStarted == 1;
  c.recorded = flag_monitoring == 1;
  c.screen = screenColumns();
  c.available = nb_col_env;
  c.replaying = fftTimerStarted == 1;
  return replayRefusal(c);
}

int initPlaybackSoundTrack(int timerChoice) {
  return timerChoice == 0 ? startBoardPlayback(replayColumn()) : startTimer();
}

void playSoundTrack(int timerChoice) {
  if (currentReplayRefusal() != ReplayRefusal::None) return;
  val_time_init_sound_track = eventShown() ? 0 : val_time_current;
  num_col_init_sound_track = num_last_colonne;
  {
    std::lock_guard<std::mutex> lock(mutex);
    num_colonne = eventShown() ? 0 : num_col_aff;
  }
  int r = initPlaybackSoundTrack(timerChoice);
  if (r == -1) r = initPlaybackSoundTrack(1);
  if (r != 0) {
    std::puts("error create timer replay");
    videoFailed();
    return;
  }
  pos_col_aff = 0;
  pos_col_aff_modeM = 0;
  num_col_ppm = 0;
  for (int& ok : damage_spectre_ok) ok = 0;
  if (mode_create_video == 1) keepIndicesBeforeCapture();
  // The replay's indices are measured on the replayed columns from the first
  // one on, the beats armed on the loaded columns before it: the analysis
  // stood where the last walk over the columns left it, elsewhere in the
  // recording, and a second replay showed HR 250-266 and Vm 116-124 beside
  // Vs 65 in every index pane.
  if (!eventShown()) {
    int from;
    {
      std::lock_guard<std::mutex> lock(mutex);
      from = num_colonne;
    }
    restartStoredBeats(trend_flag == 1 ? 0 : std::max(num_last_colonne, 0), from, recomputeReplayIndices);
  }
  fftTimerStarted = 1;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (const ColonneSpectre* first = storedColumn(num_spectre_actif, num_colonne))
      pCurrentDopp[num_spectre_actif]->resolution = uint8_t(first->w(colw::kResolution));
  }
  showModeSoundTrack();
  setBlackBackground();
}

void pauseSoundTrack() {
  if (fftStarted == 1) return;
  if (timerCineloop) {
    RtTimerDelete(timerCineloop);
    timerCineloop = nullptr;
  }
  if (mode_doppler == 1 && modeReadOnly != 1) {
    setSound(num_spectre_actif, 0);
    setVolumeDoppler(0);
    setModePlaybackSoundTrack(0);
  }
  fftTimerStarted = 2;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const long screen = screenColumns();
    if (val_time_current - screen >= num_last_colonne) {
      val_time_current -= screen;
      num_col_aff = int(num_colonne - screen);
    } else {
      // Less than a screen into the recording: the screen stays where the
      // replay started.
      val_time_current = val_time_init_sound_track;
    }
  }
  if (!(eventShown() && flag_record_full_spectre == 0)) scrollTrend();
  restoreIndicesAfterCapture();
  setBlackBackground();
  affSpeed();
  showModeSoundTrack();
}

void stopSoundTrack() { pauseSoundTrack(); }

int timerFct() {
  const int end = eventShown() ? raw_w : kRingLength;
  const int col = replayColumn();
  if (col >= end) {
    std::puts("end of buffer --> stop replay!");
    std::printf("nb image ppm : %d\n", num_col_ppm / 8);
    stopSoundTrack();
    destroyBuffImgMPEG();
    // The encoding waits on the loop: it runs after this tick, not inside it.
    if (mode_create_video == 1 && video.ended) PtAppPostWork([](void*) { if (video.ended) video.ended(); }, nullptr);
    return -1;
  }
  if (!eventShown()) recomputeReplayIndices(col);
  // The column is drawn and the panes refreshed as for a column the board
  // played back.
  if (columnStep) columnStep(col);
  if (mode_create_video == 1 && num_col_ppm % 8 == 0 && saveFilePPM(num_col_ppm / 8) != 0) {
    videoFailed();
    return -1;
  }
  ++num_col_ppm;
  ++val_time_current;
  std::lock_guard<std::mutex> lock(mutex);
  ++num_colonne;
  return 0;
}

void setReplayColumnStep(ReplayColumnStep step) { columnStep = step; }

void setVideoReplayFollower(const VideoReplayFollower& follower) { video = follower; }
