// Stand-in of the device's video encoder "mpeg_encode": reads our parameter
// file (argument 1, a device path) and encodes its PPM frames into an
// MPEG-1 video with the mjpegtools (ppmtoy4m into mpeg2enc). Parameter file,
// one key a line ('#' starts a comment):
//   INPUT /tmp/file%04d    frame path pattern (device path), frames from 0
//   FRAMES 32              number of frames
//   FRAME_RATE 25          frames per second
//   OUTPUT /tmp/brix.mpg   the video (device path)
// The encoding chain needs even sizes: an odd last row or column is
// dropped. Exits 0 only when the video was written; SIGTERM ends the chain
// and leaves no video.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devroot.h"

namespace {

volatile sig_atomic_t chain_pid = 0;
char partial[4096];

void onTerm(int) {
  if (chain_pid > 0) kill(-pid_t(chain_pid), SIGTERM);
  if (partial[0]) unlink(partial);
  _exit(128 + SIGTERM);
}

struct Params {
  std::string input, output;
  int frames = 0, rate = 25;
};

bool readParams(const char* path, Params& p) {
  std::ifstream in(platform::devicePath(path));
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string key;
    if (!(f >> key) || key[0] == '#') continue;
    if (key == "INPUT") f >> p.input;
    else if (key == "OUTPUT") f >> p.output;
    else if (key == "FRAMES") f >> p.frames;
    else if (key == "FRAME_RATE") f >> p.rate;
  }
  return !p.input.empty() && !p.output.empty() && p.frames > 0 && p.rate > 0;
}

// One P6 frame with its odd last row and column dropped.
bool readFrame(const std::string& path, int& w, int& h, std::vector<unsigned char>& rgb) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  int maxval = 0;
  char magic[3] = {};
  bool ok = std::fscanf(f, "%2s %d %d %d", magic, &w, &h, &maxval) == 4 && std::strcmp(magic, "P6") == 0 &&
            w > 1 && h > 1 && maxval == 255 && std::fgetc(f) != EOF;
  std::vector<unsigned char> all;
  if (ok) {
    all.resize(size_t(w) * size_t(h) * 3);
    ok = std::fread(all.data(), 1, all.size(), f) == all.size();
  }
  std::fclose(f);
  if (!ok) return false;
  const int ew = w & ~1, eh = h & ~1;
  rgb.resize(size_t(ew) * size_t(eh) * 3);
  for (int y = 0; y < eh; ++y) std::memcpy(&rgb[size_t(y) * ew * 3], &all[size_t(y) * w * 3], size_t(ew) * 3);
  w = ew;
  h = eh;
  return true;
}

bool writeAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t k = write(fd, p, n);
    if (k <= 0) return false;
    p += k;
    n -= size_t(k);
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mpeg_encode <parameter file>\n");
    return 2;
  }
  Params p;
  if (!readParams(argv[1], p)) {
    std::fprintf(stderr, "mpeg_encode: cannot read parameters %s\n", argv[1]);
    return 2;
  }
  const std::string output = platform::devicePath(p.output);
  std::snprintf(partial, sizeof partial, "%s.part", output.c_str());
  unlink(output.c_str());
  signal(SIGTERM, onTerm);
  signal(SIGPIPE, SIG_IGN);

  int fds[2];
  if (pipe(fds) != 0) return 1;
  char command[4400];
  // The rate travels in the stream header from ppmtoy4m to mpeg2enc.
  std::snprintf(command, sizeof command, "ppmtoy4m -v 0 -F %d:1 -S 420mpeg2 | mpeg2enc -v 0 -f 0 -o '%s'", p.rate,
                partial);
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    setpgid(0, 0);
    dup2(fds[0], 0);
    close(fds[0]);
    close(fds[1]);
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(child, child);
  chain_pid = child;
  close(fds[0]);
  bool ok = true;
  std::vector<unsigned char> rgb;
  for (int k = 0; ok && k < p.frames; ++k) {
    char name[4096];
    std::snprintf(name, sizeof name, p.input.c_str(), k);
    int w = 0, h = 0;
    ok = readFrame(platform::devicePath(name), w, h, rgb);
    if (!ok) {
      std::fprintf(stderr, "mpeg_encode: frame %s unreadable\n", name);
      break;
    }
    char header[64];
    const int n = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", w, h);
    ok = writeAll(fds[1], header, size_t(n)) && writeAll(fds[1], rgb.data(), rgb.size());
  }
  close(fds[1]);
  int ws = 0;
  while (waitpid(child, &ws, 0) < 0) {
  }
  chain_pid = 0;
  ok = ok && WIFEXITED(ws) && WEXITSTATUS(ws) == 0 && access(partial, F_OK) == 0 &&
       rename(partial, output.c_str()) == 0;
  if (!ok) unlink(partial);
  return ok ? 0 : 1;
}
