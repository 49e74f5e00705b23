/*
 * Names the export's temporary files, pads the frame sequence and clears old files away.
 * framePadding only computes which frame goes where, and addOverImagesMultiple16 carries that plan
 * out on disk. Names are kept as device paths and turned into host paths at the file operations.
 */
#include "common/export/video_frames.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/devroot.h"

const char* const kSoundFile = "/tmp/sound_doppler.wav";
const char* const kSoundMp2File = "/tmp/sound_doppler.mp2";
const char* const kVideoFile = "/tmp/video_doppler.mpg";
const char* const kVideoSilentFile = "/tmp/brix.mpg";

std::string framePath(int k) {
  char path[32];
  std::snprintf(path, sizeof path, "/tmp/file%04d", k);
  return path;
}

FramePadding framePadding(int columns) {
  FramePadding p;
  const int k = columns / 8;
  if (k <= 0) return p;
  const bool taken = columns % 8 != 0;  // frame k exists
  // 64 columns: k is 8 but frame 8 was not taken, so frame 7 is the source and the copies run from
  // 8 to 16.
  p.source = taken ? k : k - 1;
  p.first = taken ? k + 1 : k;
  // Integer division: k = 15 gives 16, k = 16 gives 32.
  p.last = k / 16 * 16 + 16;
  return p;
}

int addOverImagesMultiple16(int columns) {
  const FramePadding p = framePadding(columns);
  std::printf("nb_over_img = %d\n", p.copies());
  const std::string source = framePath(p.source);
  for (int i = p.first; i <= p.last; ++i) {
    const std::string target = framePath(i);
    std::printf("path_source = %s\n", source.c_str());
    std::printf("path_cible = %s\n", target.c_str());
    std::error_code ec;
    std::filesystem::copy_file(platform::devicePath(source), platform::devicePath(target),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return -1;
  }
  // Without copies, the count is the columns over 8 rounded up: 7 columns give 1 frame, none give
  // 0.
  return p.copies() > 0 ? p.last + 1 : (columns + 7) / 8;
}

void removeVideoFrames() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = platform::devicePath("/tmp");
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Exactly four digits must follow "file": file0012 goes, file_keep stays.
    if (name.size() == 8 && name.rfind("file", 0) == 0 && name.find_first_not_of("0123456789", 4) == std::string::npos)
      fs::remove(it->path(), ec);
  }
}

void removeVideoProducts() {
  removeVideoFrames();
  std::error_code ec;
  // The products are made there: a device root without it gets it here.
  std::filesystem::create_directories(platform::devicePath("/tmp"), ec);
  for (const char* p : {kSoundFile, kSoundMp2File, kVideoFile, kVideoSilentFile})
    std::filesystem::remove(platform::devicePath(p), ec);
}
