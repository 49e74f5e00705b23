/*
 * Runs the video encoder as a child process, then adds the sound with two shell commands, while a
 * wait dialog covers the program's window. encodeMPEG() writes the parameter file, starts the
 * child and keeps the Photon loop turning. The child's end callback and the Cancel button report
 * back through mpeg_encodeFinished and cancelMPEG, which the waiting loop polls. cancelMPEG is not
 * cleared here, so the caller must reset it before a new encoding.
 */
#include "common/export/mpeg_encode.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "common/export/program_stream.h"
#include "common/export/video_frames.h"
#include "common/report/message_alert.h"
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

PtBlockedList_t* wait_blocked = nullptr;  // the program's window under the wait dialog

// Our encoder's parameter file: the frames, their count and rate, the output.
bool writeParamFile(const char* name, int frames) {
  const std::string path = platform::devicePath(kParamFile);
  std::ofstream out(path, std::ios::trunc);
  out << "# video encoder parameters\n"
      << "INPUT /tmp/file%04d\n"
      << "FRAMES " << frames << "\n"
      << "FRAME_RATE 25\n"
      << "OUTPUT /tmp/" << name << "\n";
  // Closing flushes the buffer, so a full disk may show only now; the stream is tested afterwards
  // for that reason.
  out.close();
  return bool(out);
}

// The sound compressed and muxed with the soundless video. A failed tool
// leaves no muxed file: the export then takes the soundless video, and says so.
int muxSound() {
  if (!platform::deviceFileExists(kSoundFile)) return 0;  // no sound to add: the soundless video stands
  const int mp2 = runShell(kMp2enc);
  if (mp2 == -1) {
    std::puts("Error command mp2enc: shell could not be run");
    return -1;
  }
  // A zero status alone isn't enough: the output must exist too. Any partial file is removed, and
  // 0 is returned because the soundless video can still be exported.
  if (mp2 != 0 || !platform::deviceFileExists(kSoundMp2File)) {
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
    // mplex also ends with 1 after warnings such as "Frame data under-runs"
    // while the program stream it wrote is whole and holds both streams:
    // that one is kept.
    const std::string muxed = platform::devicePath(kVideoFile);
    if (!programStreamHasVideoAndSound(muxed)) {
      std::printf("mplex ended with %d: the video goes without its sound\n", mux);
      std::remove(muxed.c_str());
      return 0;
    }
    std::printf("mplex ended with %d: its program stream holds the video and the sound\n", mux);
  }
  std::puts("File *.mpeg avec *.mp2 successfully created!");
  return 0;
}

}  // namespace

void keepLoopAlive(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The body runs at least once, even for 0 ms, so pending events get a turn on each call.
  do {
    PtBkgdHandlerProcess();
    delay(2);
  } while (std::chrono::steady_clock::now() < end);
}

int runShell(const char* command) {
  const int ws = platform::system(command);
  if (ws == -1) return -1;
  // An exit with 3 gives 3, and an end by signal 9 gives 128 + 9 = 137, so a killed tool doesn't
  // pass for a success.
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + (WIFSIGNALED(ws) ? WTERMSIG(ws) : 0);
}

void openMpegWaitDialog(const char* windowName, const char* textLabel, int max) {
  PtWidget_t* window = ApWidget(windowName);
  PtWidget_t* dialog = ApCreateModule("dialog_waitMPEG", window, nullptr);
  // The window is blocked only if no block is held, since a second list would overwrite the one
  // closeMpegWaitDialog() needs to release it.
  if (window && !wait_blocked) wait_blocked = PtBlockWindow(window, Ph_CURSOR_WAIT, 0);
  if (!dialog) return;
  const std::string text = messageText(textLabel);
  if (PtWidget_t* label = ApWidget("PtLabelMenuWaitMPEG")) PtSetResource(label, Pt_ARG_TEXT_STRING, text.c_str(), 0);
  if (PtWidget_t* gauge = ApWidget("PtProgressMenuWaitMPEG")) {
    PtSetResource(gauge, Pt_ARG_GAUGE_MAXIMUM, max, 0);
    PtSetResource(gauge, Pt_ARG_GAUGE_VALUE, 0, 0);
  }
  PtFlush();
}

void setMpegWaitGauge(int value) {
  // The gauge is looked up on each call, so a call with no dialog open does no harm.
  if (PtWidget_t* gauge = ApWidget("PtProgressMenuWaitMPEG")) PtSetResource(gauge, Pt_ARG_GAUGE_VALUE, value, 0);
  PtFlush();
}

void closeMpegWaitDialog() {
  if (PtWidget_t* dialog = ApWidget("dialog_waitMPEG")) PtDestroyWidget(dialog);
  if (wait_blocked) PtUnblockWindows(wait_blocked);
  wait_blocked = nullptr;
  PtFlush();
}

int on_cancelSaveMPEG(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // Only the flag is set here; encodeMPEG() stops the child when its loop next tests it.
  cancelMPEG = 1;
  return Pt_CONTINUE;
}

void registerMpegWaitCallbacks() { ApRegisterCallback("on_cancelSaveMPEG", on_cancelSaveMPEG); }

void on_terminateSpawnMPEG(void*, int status) {
  std::printf("------------- status=%d------------------\n", status);
  ret_copyMPEG = status;
  if (status == 0) {
    std::puts("copy of export file successful...");
    mpeg_encodeFinished = 1;
    // The frames are deleted only after a success; a failed child leaves them in place.
    removeVideoFrames();
  } else {
    std::puts("error copy");
    mpeg_encodeFinished = -1;
  }
}

int encodeMPEG(const char* window, const char* name, int frames) {
  openMpegWaitDialog(window, "PtLabelDialWaitEncMPEG", frames);
  if (!writeParamFile(name, frames)) {
    std::printf("error write %s\n", kParamFile);
    closeMpegWaitDialog();
    return -1;
  }
  // Cleared before the start, so that the result of a child that ends at once isn't overwritten.
  mpeg_encodeFinished = 0;
  const char* argv[] = {"mpeg_encode", kParamFile, nullptr};
  const int pid = PtSpawn("mpeg_encode", argv, nullptr, nullptr, on_terminateSpawnMPEG, nullptr, nullptr);
  if (pid == -1) {
    std::puts("error launch program mpeg_encode !!!");
    closeMpegWaitDialog();
    return -1;
  }
  int polls = 0;
  while (mpeg_encodeFinished == 0 && cancelMPEG == 0) {
    keepLoopAlive(400);
    // The gauge counts polls of about 400 ms, not encoded frames: with 250 frames it is full after
    // some 100 seconds.
    setMpegWaitGauge(++polls);
  }
  std::printf("mpeg_encodeFinished %d, timeout %d, cancelMPEG %d\n", mpeg_encodeFinished, polls, cancelMPEG);
  // Kept before the reset because the child may have ended just as Cancel was pressed. Its
  // callback won't come again, so the wait below is entered only when finished is 0.
  const int finished = mpeg_encodeFinished;
  mpeg_encodeFinished = 0;
  if (cancelMPEG == 1) {
    kill(pid, SIGTERM);
    // Its end is awaited, so no encoder still writes when the products go.
    while (mpeg_encodeFinished == 0 && finished == 0) keepLoopAlive(50);
    mpeg_encodeFinished = 0;
    closeMpegWaitDialog();
    return -1;
  }
  // An encoder that failed wrote no video to export.
  if (finished != 1 || !platform::deviceFileExists(kVideoSilentFile)) {
    closeMpegWaitDialog();
    return -1;
  }
  const int r = muxSound();
  closeMpegWaitDialog();
  return r;
}
