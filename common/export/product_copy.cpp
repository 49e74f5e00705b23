/*
 * Takes a finished sound or video file from its fixed place and copies it to the destination it is
 * given. The two exporters find the product, build the final name and hand both to copyExam, which
 * runs the copy as a child process and keeps the wait dialog going meanwhile. The wait ends
 * through mpeg_encodeFinished, where zero means still running, -1 failed and other values done.
 */
#include "common/export/product_copy.h"

#include <cstdio>
#include <string>

#include "common/export/export_kind.h"
#include "common/export/export_names.h"
#include "common/export/mpeg_encode.h"
#include "common/export/video_frames.h"
#include "common/report/message_alert.h"
#include "platform/gui/photon.h"
#include "platform/devroot.h"
#include "platform/proc/pt_spawn.h"

namespace {

// The destination as the writers give it: the base name cut before its
// first "." and given the kind's extension.
std::string finalName(const char* path, int kind) {
  const std::string p = path;
  const size_t slash = p.rfind('/');
  // Without a slash the directory is "."; a slash at index 0 keeps "/" instead of an empty string,
  // so "/exam" gives "/" and "exam".
  const std::string dir = slash == std::string::npos ? "." : p.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  return exportFinalPath(dir.c_str(), base.c_str(), kind);
}

void alertVideoWithoutSound(const char* window, const std::string& written) {
  std::printf("video %s written without its sound\n", written.c_str());
  const std::string title = messageText("PtLabelVideoWithoutSoundTitle");
  const std::string text = messageText("PtLabelVideoWithoutSound") + "\n" + written;
  const std::string button = messageText("PtButtonOK");
  const char* buttons[] = {button.c_str()};
  PtAlert(ApWidget(window), nullptr, title.c_str(), nullptr, text.c_str(), "helv14", 1, buttons, nullptr, 1, 1,
          Pt_MODAL);
}

}  // namespace

int copyExam(const char* window, const char* source, const char* destination) {
  openMpegWaitDialog(window, "PtLabelDialWaitCopyMPEG", 200);
  // Cleared before the spawn: a value left by an earlier run would end the wait below at once.
  mpeg_encodeFinished = 0;
  const std::string from = platform::devicePath(source);
  const std::string to = platform::devicePath(destination);
  const char* argv[] = {"/bin/cp", "-f", from.c_str(), to.c_str(), nullptr};
  if (PtSpawn("/bin/cp", argv, nullptr, nullptr, on_terminateSpawnMPEG, nullptr, nullptr) == -1) {
    closeMpegWaitDialog();
    std::puts("Be careful!! export file not copied!!");
    return -1;
  }
  // The gauge value climbs from 0 and stays at 201 however long the copy takes; only the flag ends
  // the loop.
  for (int poll = 0; mpeg_encodeFinished == 0; poll = poll < 201 ? poll + 1 : poll) {
    keepLoopAlive(100);
    setMpegWaitGauge(poll);
  }
  const int state = mpeg_encodeFinished;
  mpeg_encodeFinished = 0;
  closeMpegWaitDialog();
  if (state == -1) {
    std::puts("Be careful!! export file not copied!!");
    return -1;
  }
  std::puts("copy of export file successful");
  return 0;
}

int exportDataSound(const char* window, const char* path) {
  if (!platform::deviceFileExists(kSoundFile)) {
    std::printf("access %s cannot be found!!\n", kSoundFile);
    return -1;
  }
  std::printf("access %s successful!!\n", kSoundFile);
  // The temporary string lives until copyExam returns, so its c_str() stays valid throughout.
  return copyExam(window, kSoundFile, finalName(path, EXPORT_SOUND).c_str());
}

int exportDataVideo(const char* window, const char* path) {
  bool silent = false;
  if (platform::deviceFileExists(kVideoFile)) {
    std::printf("access %s successful!!\n", kVideoFile);
  } else {
    std::printf("access %s cannot be found!!\n", kVideoFile);
    if (!platform::deviceFileExists(kVideoSilentFile)) {
      std::printf("access %s cannot be found!!\n", kVideoSilentFile);
      return -1;
    }
    // Given the name of the video with sound, the soundless one goes through the same copyExam
    // call below.
    if (runShell("cp  /tmp/brix.mpg /tmp/video_doppler.mpg") != 0) return -1;
    std::puts("video_doppler.mpg sans son...");
    silent = true;
  }
  const std::string destination = finalName(path, EXPORT_VIDEO);
  const int result = copyExam(window, kVideoFile, destination.c_str());
  // The user hears no sound in that video: told which file it is.
  if (result == 0 && silent) alertVideoWithoutSound(window, destination);
  return result;
}
