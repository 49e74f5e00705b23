#include "common/export/product_copy.h"

#include <cstdio>
#include <string>

#include "common/export/export_kind.h"
#include "common/export/export_names.h"
#include "common/export/mpeg_encode.h"
#include "common/export/video_frames.h"
#include "platform/devroot.h"
#include "platform/proc/pt_spawn.h"

namespace {

// The destination as the writers give it: the base name cut before its
// first "." and given the kind's extension.
std::string finalName(const char* path, int kind) {
  const std::string p = path;
  const size_t slash = p.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : p.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  return exportFinalPath(dir.c_str(), base.c_str(), kind);
}

}  // namespace

int copyExam(const char* window, const char* source, const char* destination) {
  openMpegWaitDialog(window, "PtLabelDialWaitCopyMPEG", 200);
  mpeg_encodeFinished = 0;
  const std::string from = platform::devicePath(source);
  const std::string to = platform::devicePath(destination);
  const char* argv[] = {"/bin/cp", "-f", from.c_str(), to.c_str(), nullptr};
  if (PtSpawn("/bin/cp", argv, nullptr, nullptr, on_terminateSpawnMPEG, nullptr, nullptr) == -1) {
    closeMpegWaitDialog();
    std::puts("Be careful!! export file not copied!!");
    return -1;
  }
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
  return copyExam(window, kSoundFile, finalName(path, EXPORT_SOUND).c_str());
}

int exportDataVideo(const char* window, const char* path) {
  if (platform::deviceFileExists(kVideoFile)) {
    std::printf("access %s successful!!\n", kVideoFile);
  } else {
    std::printf("access %s cannot be found!!\n", kVideoFile);
    if (!platform::deviceFileExists(kVideoSilentFile)) {
      std::printf("access %s cannot be found!!\n", kVideoSilentFile);
      return -1;
    }
    if (runShell("cp  /tmp/brix.mpg /tmp/video_doppler.mpg") != 0) return -1;
    std::puts("video_doppler.mpg sans son...");
  }
  return copyExam(window, kVideoFile, finalName(path, EXPORT_VIDEO).c_str());
}
