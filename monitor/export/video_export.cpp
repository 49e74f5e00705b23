#include "monitor/export/video_export.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "common/export/export_dialog.h"
#include "common/export/export_names.h"
#include "common/export/export_settings.h"
#include "common/export/video_frames.h"
#include "monitor/display/draw_state.h"
#include "monitor/display/pane_layout.h"
#include "monitor/export/export_binding.h"
#include "monitor/export/sound_export.h"
#include "monitor/export/video_capture.h"
#include "monitor/gates/gate_globals.h"
#include "monitor/intake/intake_state.h"
#include "monitor/recording/monitoring_state.h"
#include "monitor/replay/replay_state.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/session/message_texts.h"
#include "monitor/startup/start_globals.h"
#include "platform/devroot.h"
#include "platform/gui/photon.h"
#include "platform/kernel/thread.h"
#include "platform/proc/pt_spawn.h"

int cancelMPEG = 0;
int mpeg_encodeFinished = 0;
int ret_copyMPEG = 0;

namespace {

const char* const kParamFile = "/home/mpeg.param";
const char* const kMp2enc = "cat  /tmp/sound_doppler.wav  | mp2enc  -v2  -V  -o  /tmp/sound_doppler.mp2";
const char* const kMplex = "mplex  -o  /tmp/video_doppler.mpg  /tmp/sound_doppler.mp2  /tmp/brix.mpg";

PtBlockedList_t* setup_blocked = nullptr;  // the monitoring window under the set-up dialog
PtBlockedList_t* wait_blocked = nullptr;   // ... under the wait dialog

bool exists(const char* devicePath) {
  struct stat st;
  return ::stat(platform::devicePath(devicePath).c_str(), &st) == 0;
}

bool isSet(const char* name) {
  PtWidget_t* w = ApWidget(name);
  return w && (PtGetLong(w, Pt_ARG_FLAGS) & Pt_SET) != 0;
}

void setFlag(const char* name, long bits, bool on) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_FLAGS, on ? bits : 0L, bits);
}

// Processes the loop's work for `ms` milliseconds, as the long operations
// of this program do.
void keepLoopAlive(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    PtBkgdHandlerProcess();
    delay(2);
  } while (std::chrono::steady_clock::now() < end);
}

void unblockSetup() {
  if (setup_blocked) PtUnblockWindows(setup_blocked);
  setup_blocked = nullptr;
}

int onSetupDestroyed(PtWidget_t*, void*, PtCallbackInfo_t*) {
  unblockSetup();
  return Pt_CONTINUE;
}

// The wait dialog over the monitoring window, its gauge from 0 to `max`.
void openWaitDialog(const char* textLabel, int max) {
  PtWidget_t* window = ApWidget("monitoring");
  PtWidget_t* dialog = ApCreateModule("dialog_waitMPEG", window, nullptr);
  if (window && !wait_blocked) wait_blocked = PtBlockWindow(window, Ph_CURSOR_WAIT, 0);
  if (!dialog) return;
  const std::string text = msgText(textLabel);
  if (PtWidget_t* label = ApWidget("PtLabelMenuWaitMPEG")) PtSetResource(label, Pt_ARG_TEXT_STRING, text.c_str(), 0);
  if (PtWidget_t* gauge = ApWidget("PtProgressMenuWaitMPEG")) {
    PtSetResource(gauge, Pt_ARG_GAUGE_MAXIMUM, max, 0);
    PtSetResource(gauge, Pt_ARG_GAUGE_VALUE, 0, 0);
  }
  PtFlush();
}

void setWaitGauge(int value) {
  if (PtWidget_t* gauge = ApWidget("PtProgressMenuWaitMPEG")) PtSetResource(gauge, Pt_ARG_GAUGE_VALUE, value, 0);
  PtFlush();
}

void closeWaitDialog() {
  if (PtWidget_t* dialog = ApWidget("dialog_waitMPEG")) PtDestroyWidget(dialog);
  if (wait_blocked) PtUnblockWindows(wait_blocked);
  wait_blocked = nullptr;
  PtFlush();
}

// Our encoder's parameter file: the frames, their count and rate, the output.
bool writeParamFile(const char* name, int frames) {
  const std::string path = platform::devicePath(kParamFile);
  std::ofstream out(path, std::ios::trunc);
  out << "# video encoder parameters\n"
      << "INPUT /tmp/file%04d\n"
      << "FRAMES " << frames << "\n"
      << "FRAME_RATE 25\n"
      << "OUTPUT /tmp/" << name << "\n";
  out.close();
  return bool(out);
}

// A shell command's outcome: -1 when no shell could run, else its exit status.
int runShell(const char* command) {
  const int ws = platform::system(command);
  if (ws == -1) return -1;
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + (WIFSIGNALED(ws) ? WTERMSIG(ws) : 0);
}

// The sound compressed and muxed with the soundless video. A failed tool
// leaves no muxed file: the export then takes the soundless video.
int muxSound() {
  if (!exists(kSoundFile)) return 0;  // no sound to add: the soundless video stands
  const int mp2 = runShell(kMp2enc);
  if (mp2 == -1) {
    std::puts("Error command mp2enc: shell could not be run");
    return -1;
  }
  if (mp2 != 0 || !exists(kSoundMp2File)) {
    std::remove(platform::devicePath(kSoundMp2File).c_str());
    return 0;
  }
  std::puts("File *.mp2 successfully created!");
  const int mux = runShell(kMplex);
  if (mux == -1) {
    std::puts("Error command mplex: shell could not be run");
    return -1;
  }
  if (mux != 0) {
    std::remove(platform::devicePath(kVideoFile).c_str());
    return 0;
  }
  std::puts("File *.mpeg avec *.mp2 successfully created!");
  return 0;
}

// The destination as the writers give it: the base name cut before its
// first "." and given the kind's extension.
std::string finalName(const char* path, int kind) {
  const std::string p = path;
  const size_t slash = p.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : p.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  return exportFinalPath(dir.c_str(), base.c_str(), kind);
}

void openExportDialog(const char* filter, int kind) {
  writeSpecificTypeExportFileDialogCfg(filter, kind);
  if (!ApWidget("dialog_export")) ApCreateModule("dialog_export", ApWidget("monitoring"), nullptr, on_ExportInit);
}

}  // namespace

int on_exportVideo(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (fftStarted == 1 || fftTimerStarted == 1 || flag_monitoring == 0) return Pt_CONSUME;
  if (long(speedDopp) * raw_w > nb_col_env) return Pt_CONSUME;
  PtWidget_t* window = widget ? PtGetParent(widget, PtWindow) : nullptr;
  ApCreateModule("DialogSetUpVideo", window ? window : ApWidget("monitoring"), nullptr, fillDialogSetUpVideo);
  return Pt_CONSUME;
}

int fillDialogSetUpVideo(PtWidget_t* dialog, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  PtWidget_t* window = ApWidget("monitoring");
  if (window && !setup_blocked) setup_blocked = PtBlockWindow(window, Ph_CURSOR_WAIT, 0);
  if (dialog) PtAddCallback(dialog, Pt_CB_DESTROYED, onSetupDestroyed, nullptr);
  setFlag("PtToggleButtonSpectrumMpeg", Pt_SET, mode_size_video == 0);
  setFlag("PtToggleButtonSpectrumModeMMpeg", Pt_SET, mode_size_video != 0);
  return Pt_CONTINUE;
}

int on_selectDataWaveExport(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const bool videoChosen = isSet("PtToggleButtonGenerateVideo");
  for (const char* name : {"PtLabelSizeMPEG", "PtToggleButtonSpectrumMpeg", "PtToggleButtonSpectrumModeMMpeg"})
    setFlag(name, Pt_BLOCKED | Pt_GHOST, !videoChosen);
  return Pt_CONTINUE;
}

int on_cancelGenerateVideo(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (PtWidget_t* dialog = ApWidget("DialogSetUpVideo")) PtDestroyWidget(dialog);
  unblockSetup();
  return Pt_CONTINUE;
}

int on_launchVideoCreation(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const bool video = isSet("PtToggleButtonGenerateVideo");
  if (video) {
    mode_create_video = 1;
    setVideoFrameSize(isSet("PtToggleButtonSpectrumMpeg") ? 0 : 1);
  } else {
    mode_create_video = 0;
  }
  if (PtWidget_t* dialog = ApWidget("DialogSetUpVideo")) PtDestroyWidget(dialog);
  unblockSetup();
  if (PtWidget_t* window = ApWidget("monitoring")) PtDamageWidget(window);
  PtFlush();
  keepLoopAlive(100);
  // Nothing of an earlier export may stand in for this one's products.
  removeVideoProducts();
  const int sound = generateBuffSound();
  std::puts(sound == 0 ? "Generation of sound file successful" : "Error during generation of sound file!!!!!!!!!!!!!!!!");
  if (video) {
    keepLoopAlive(200);
    playSoundTrack(1);
    if (fftTimerStarted != 1) mode_create_video = 0;
    return Pt_CONTINUE;
  }
  if (sound != 0) {
    showAlert(ApWidget("DialogSetUpVideo") ? ApWidget("DialogSetUpVideo") : ApWidget("monitoring"),
              "PtLabelMsgBeCareful", "PtLabelErrorGenerateSoundFile", "PtButtonOK", Pt_MODAL);
    std::puts("Can't export sound file!!!");
    return Pt_CONTINUE;
  }
  openExportDialogSoundFile();
  return Pt_CONTINUE;
}

int on_cancelSaveMPEG(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  cancelMPEG = 1;
  return Pt_CONTINUE;
}

void on_terminateSpawnMPEG(void*, int status) {
  std::printf("------------- status=%d------------------\n", status);
  ret_copyMPEG = status;
  if (status == 0) {
    std::puts("copy of export file successful...");
    mpeg_encodeFinished = 1;
    removeVideoFrames();
  } else {
    std::puts("error copy");
    mpeg_encodeFinished = -1;
  }
}

void activateGenerationVideo() {
  const int frames = addOverImagesMultiple16(num_col_ppm);
  std::puts("Create_MPEG_file ");
  if (frames <= 0 || encodeMPEG("brix.mpg", frames) == -1) {
    std::puts("error generate video!!");
    closeWaitDialog();
    cancelMPEG = 0;
    mode_create_video = 0;
    removeVideoProducts();
    return;
  }
  openExportDialogMPEGFile();
  mode_create_video = 0;
}

int encodeMPEG(const char* name, int frames) {
  openWaitDialog("PtLabelDialWaitEncMPEG", frames);
  if (!writeParamFile(name, frames)) {
    std::printf("error write %s\n", kParamFile);
    closeWaitDialog();
    return -1;
  }
  mpeg_encodeFinished = 0;
  const char* argv[] = {"mpeg_encode", kParamFile, nullptr};
  const int pid = PtSpawn("mpeg_encode", argv, nullptr, nullptr, on_terminateSpawnMPEG, nullptr, nullptr);
  if (pid == -1) {
    std::puts("error launch program mpeg_encode !!!");
    closeWaitDialog();
    return -1;
  }
  int polls = 0;
  while (mpeg_encodeFinished == 0 && cancelMPEG == 0) {
    keepLoopAlive(400);
    setWaitGauge(++polls);
  }
  std::printf("mpeg_encodeFinished %d, timeout %d, cancelMPEG %d\n", mpeg_encodeFinished, polls, cancelMPEG);
  const int finished = mpeg_encodeFinished;
  mpeg_encodeFinished = 0;
  if (cancelMPEG == 1) {
    kill(pid, SIGTERM);
    // Its end is awaited, so no encoder still writes when the products go.
    while (mpeg_encodeFinished == 0 && finished == 0) keepLoopAlive(50);
    mpeg_encodeFinished = 0;
    closeWaitDialog();
    return -1;
  }
  // An encoder that failed wrote no video to export.
  if (finished != 1 || !exists(kVideoSilentFile)) {
    closeWaitDialog();
    return -1;
  }
  const int r = muxSound();
  closeWaitDialog();
  return r;
}

int copyExam(const char* source, const char* destination) {
  openWaitDialog("PtLabelDialWaitCopyMPEG", 200);
  mpeg_encodeFinished = 0;
  const std::string from = platform::devicePath(source);
  const std::string to = platform::devicePath(destination);
  const char* argv[] = {"/bin/cp", "-f", from.c_str(), to.c_str(), nullptr};
  if (PtSpawn("/bin/cp", argv, nullptr, nullptr, on_terminateSpawnMPEG, nullptr, nullptr) == -1) {
    closeWaitDialog();
    std::puts("Be careful!! export file not copied!!");
    return -1;
  }
  for (int poll = 0; mpeg_encodeFinished == 0; poll = poll < 201 ? poll + 1 : poll) {
    keepLoopAlive(100);
    setWaitGauge(poll);
  }
  const int state = mpeg_encodeFinished;
  mpeg_encodeFinished = 0;
  closeWaitDialog();
  if (state == -1) {
    std::puts("Be careful!! export file not copied!!");
    return -1;
  }
  std::puts("copy of export file successful");
  return 0;
}

int exportDataSound(const char* path) {
  if (!exists(kSoundFile)) {
    std::printf("access %s cannot be found!!\n", kSoundFile);
    return -1;
  }
  std::printf("access %s successful!!\n", kSoundFile);
  return copyExam(kSoundFile, finalName(path, 6).c_str());
}

int exportDataVideo(const char* path) {
  if (exists(kVideoFile)) {
    std::printf("access %s successful!!\n", kVideoFile);
  } else {
    std::printf("access %s cannot be found!!\n", kVideoFile);
    if (!exists(kVideoSilentFile)) {
      std::printf("access %s cannot be found!!\n", kVideoSilentFile);
      return -1;
    }
    if (runShell("cp  /tmp/brix.mpg /tmp/video_doppler.mpg") != 0) return -1;
    std::puts("video_doppler.mpg sans son...");
  }
  return copyExam(kVideoFile, finalName(path, 4).c_str());
}

void openExportDialogMPEGFile() { openExportDialog("*.mpg", 4); }
void openExportDialogSoundFile() { openExportDialog("*.wav", 6); }

void registerVideoCallbacks() {
  exportProgram.writer[4] = exportDataVideo;
  exportProgram.writer[6] = exportDataSound;
  ApRegisterCallback("on_exportVideo", on_exportVideo);
  ApRegisterCallback("fillDialogSetUpVideo", fillDialogSetUpVideo);
  ApRegisterCallback("on_selectDataWaveExport", on_selectDataWaveExport);
  ApRegisterCallback("on_launchVideoCreation", on_launchVideoCreation);
  ApRegisterCallback("on_cancelGenerateVideo", on_cancelGenerateVideo);
  ApRegisterCallback("on_cancelSaveMPEG", on_cancelSaveMPEG);
}
