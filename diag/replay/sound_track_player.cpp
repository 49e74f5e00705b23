#include "diag/replay/sound_track_player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "common/export/frame_capture.h"
#include "common/export/mpeg_encode.h"
#include "common/export/video_frames.h"
#include "common/processing/colonne_spectre.h"
#include "devlib/board_commands.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/files/settings.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/index_labels.h"
#include "diag/labels/param_labels.h"
#include "diag/modem/modem_params.h"
#include "diag/panes/spectre_pane.h"
#include "diag/processing/column_processing.h"
#include "diag/replay/replay_rules.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/state/replay_state.h"
#include "diag/window/command_buttons.h"
#include "diag/window/window_blocking.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/pt_types.h"
#include "platform/gui/pt_widget.h"

namespace {

void (*videoExportFollower)() = nullptr;

constexpr long kTickNs = 5'000'000;  // one column, the acquisition rate
constexpr int kChannel = 0;          // the single live channel

int replayColumn() {
  std::lock_guard<std::mutex> lock(mutex);
  return num_colonne;
}

const ColonneSpectre* storedColumn(int c) {
  if (c < 0 || c >= buff_spectre_length || !bufferOrderBrut[c]) return nullptr;
  return reinterpret_cast<const ColonneSpectre*>(bufferOrderBrut[c]);
}

int storedSoundCount(int c) {
  if (c < 0 || c >= buff_spectre_length || !tab_sound_track_order[c]) return 0;
  uint32_t n;
  std::memcpy(&n, tab_sound_track_order[c], 4);
  return static_cast<int>(n);
}

void damage(const char* name) {
  if (PtWidget_t* w = ApWidget(name)) PtDamageWidget(w);
}

void tick(RtTimer_t*, void*) { timerFct(); }

int startTimer() {
  if (!initBuffImgMPEG()) return -2;
  timerCineloop = RtTimerCreate(CLOCK_REALTIME, -1, tick, nullptr);
  if (!timerCineloop) {
    destroyBuffImgMPEG();
    return -2;
  }
  const RtTimerValue_t every5ms{{0, kTickNs}, {0, kTickNs}};
  RtTimerSetTime(timerCineloop, 0, &every5ms, nullptr);
  return 0;
}

void deleteTimer() {
  if (!timerCineloop) return;
  RtTimerDelete(timerCineloop);
  timerCineloop = nullptr;
  destroyBuffImgMPEG();
}

// The board set up for the vessel's probe on one gate, at the resolution the
// start column was taken with, then told the size of the stored sound.
int startBoardPlayback(int c) {
  ParamDop* p = currentParamDop();
  configSondeDIAG(p->probefrequency, p->pulse);
  setNbPorte(0, 1);
  setWindow(0, 2);
  setDepthModeM(0, 18);
  setDepthRelative(0, 0);
  setGap(0, 0);
  setModeM(0, 0);
  if (const ColonneSpectre* col = storedColumn(c)) {
    p->resolcode = static_cast<uint8_t>(col->w(colw::kResolution));
    p->mode_hs = static_cast<uint8_t>(col->w(colw::kModeHS));
  }
  setModeHS(0, p->mode_hs);
  setResolution(p->resolcode + (p->mode_hs == 1 ? 3 : 0));
  const int count = storedSoundCount(c);
  if (count <= 0) {
    std::puts("error size sound track --> no sound track available !!!!!");
    return -1;
  }
  setSizeBufferSoundTrack(count);
  std::printf("length_sound track = %d, num_col_init = %d, nb_complex = %d\n", buff_spectre_length - num_last_colonne, c,
              count);
  setModePlaybackSoundTrack(1);
  if (setSound(kChannel, 1) >= 0) soundState = 1;
  setVolumeDoppler(soundValue);
  return 0;
}

void endBoardPlayback() {
  if (modeReadOnly == 1) return;
  if (setSound(kChannel, 0) >= 0) soundState = 0;
  setVolumeDoppler(0);
  setModePlaybackSoundTrack(0);
}

// The buttons, labels and panes after a change of the replay state.
void showReplayState() {
  setTextButtonDopp();
  affSound();
}

// A replay whose timer could not be created never ran: it is reported and
// everything is left as when stopped. A video capture would otherwise wait
// for an end that never comes, its wait dialog holding the window.
void replayNotStarted() {
  std::puts("error create timer replay");
  fftTimerStarted = kReplayStopped;
  if (mode_create_video == 1) {
    mode_create_video = 0;
    PtWidget_t* wait = ApWidget("dialog_waitMPEG");
    if (wait) closeDialogOfDoppler(wait);
  }
  showReplayState();
}

// The frames of a video capture, encoded once the replay has stopped.
void encodeCapturedVideo() {
  std::puts("Create_MPEG_file ");
  if (encodeMPEG("doppler", "brix.mpg", num_col_ppm / 8) == -1) {
    std::puts("error generate video!!");
    closeMpegWaitDialog();
    cancelMPEG = 0;
  } else if (videoExportFollower) {
    videoExportFollower();
  }
  mode_create_video = 0;
}

// In the replay tick: every 8th replayed column of a video capture is a frame.
// A frame that cannot be written ends the capture, not the program: the
// replay stops without encoding and the frames taken so far go. False then.
bool captureReplayFrame() {
  if (mode_create_video != 1 || num_col_ppm % 8 != 0) return true;
  if (saveFilePPM(num_col_ppm / 8) == 0) return true;
  mode_create_video = 0;
  stopSoundTrack();
  removeVideoFrames();
  return false;
}

}  // namespace

int initPlaybackSoundTrack(int mode) { return mode == 0 ? startBoardPlayback(replayColumn()) : startTimer(); }

void playSoundTrack(int mode) {
  ReplayStartConditions now;
  now.digitalBoard = mode_doppler == 1;
  now.readOnly = modeReadOnly == 1;
  now.acquiring = fftStarted == 1;
  now.boardState2 = state_instrument == 2;
  now.playing = fftTimerStarted == kReplayPlaying;
  if (!replayMayStart(now)) return;
  const int start = replayStartColumn(fftTimerStarted, num_col_aff, num_last_colonne);
  {
    std::lock_guard<std::mutex> lock(mutex);
    num_colonne = start;
  }
  int r = initPlaybackSoundTrack(mode);
  if (r == -1) r = initPlaybackSoundTrack(1);
  if (r != 0) {
    replayNotStarted();
    return;
  }
  pos_col_aff = 0;
  num_col_ppm = 0;
  // The panes repaint whole from the replayed columns.
  damageWindowDoppler();
  fftTimerStarted = kReplayPlaying;
  ParamDop* p = currentParamDop();
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (const ColonneSpectre* col = storedColumn(start)) p->resolcode = static_cast<uint8_t>(col->w(colw::kResolution));
  }
  affResolDopp2(p);
  showReplayState();
  damage("PtRawTopDopp");
  if (CurrentParamSpectre.modeM == 1) damage("PtRawTrendModeM");
}

void pauseSoundTrack() {
  if (!pauseAllowed(fftTimerStarted, mode_create_video == 1, buff_spectre_length, num_last_colonne, speedDopp)) return;
  deleteTimer();
  endBoardPlayback();
  fftTimerStarted = kReplayPaused;
  int first;
  {
    std::lock_guard<std::mutex> lock(mutex);
    num_col_aff = pausedFirstColumn(num_colonne, num_last_colonne, speedDopp);
    first = num_col_aff;
  }
  affSpectre(first);
  affSpeedDopp();
  showReplayState();
}

void setVideoExportFollower(void (*encoded)()) { videoExportFollower = encoded; }

void stopSoundTrack() {
  if (fftTimerStarted == kReplayStopped) return;
  deleteTimer();
  endBoardPlayback();
  fftTimerStarted = kReplayStopped;
  affSpectre(-1);
  affSpeedDopp();
  if (mode_create_video == 1) encodeCapturedVideo();
  showReplayState();
}

int timerFct() {
  const int c = replayColumn();
  if (replayAtEnd(buff_spectre_length, num_last_colonne, c)) {
    std::puts("end of buffer --> stop replay!");
    stopSoundTrack();
    destroyBuffImgMPEG();
    return -1;
  }
  ParamDop* p = currentParamDop();
  if (p->indiceP == 1) traitement(bufferOrder, c, 1);
  if (p->indiceN == 1) traitement(bufferOrder, c, -1);
  num_col_aff_acq = c;
  damage("PtRawTopDopp");
  if (mode_doppler == 1 && CurrentParamSpectre.modeM == 1 && c % std::max(speedDopp, 1) == 0) damage("PtRawTrendModeM");
  if (c % 100 == 0) displayIndexLabels(p);
  if ((c - num_last_colonne) % screenColumns(speedDopp) == 0) {
    affSpeedDopp();
    affParamDopp(p, 0);
  }
  adjustParamModeM(c);
  if (!captureReplayFrame()) return -1;
  ++num_col_ppm;
  std::lock_guard<std::mutex> lock(mutex);
  ++num_colonne;
  return 0;
}
