/*
 * Stretches one column of interleaved two-channel samples into the shared interpol_buffer. Every
 * input frame gets a block of output frames that ramps toward the next input frame, and both
 * channels go through the same block lengths, so they stay aligned. Each call overwrites the
 * previous result.
 */
#include "common/acquisition/sound_track.h"

#include <algorithm>
#include <cstring>

int16_t interpol_buffer[kSoundTrackOutput];

namespace {

// One channel: `in` frames of `samples` (stride 2) into `out` frames of
// interpol_buffer from `channel`.
void stretchChannel(const int16_t* samples, int in, int out, int channel) {
  auto put = [&](int p, int v) {
    if (p < out) interpol_buffer[2 * p + channel] = int16_t(v);
  };
  auto s = [&](int i) { return int(samples[2 * i + channel]); };
  const int q = out / in, r = out - q * in;
  const double step = r != 0 ? double(out) / r : 0;
  int p = 0, j = 1;
  double T = step;
  // Advances j and T when it grants the extra frame, so it must be called exactly once per input
  // frame, in order.
  auto blockLength = [&]() {
    if (r != 0 && p <= T && T <= p + q) {
      ++j;
      T = j * step;
      return q + 1;
    }
    return q;
  };
  for (int i = 0; i + 1 < in; ++i) {
    const int length = blockLength();
    const int d = length > 0 ? (s(i + 1) - s(i)) / length : 0;
    for (int k = 0; k < length; ++k) put(p + k, s(i) + k * d);
    p += length;
  }
  // The last frame has no successor: it is held, not ramped toward silence.
  const int length = blockLength();
  for (int k = 0; k < length; ++k) put(p + k, s(in - 1));
  // The blocks can end one frame short: 10 frames into 78 give lengths that add up to 77. Without
  // this write, frame 77 would keep the zero from the memset.
  put(out - 1, s(in - 1));
}

}  // namespace

void generateBuffSoundTrack(const int16_t* samples, int n, int m) {
  if (n <= 0 || samples == nullptr) return;
  m = std::clamp(m, 0, kSoundTrackOutput);
  std::memset(interpol_buffer, 0, sizeof(int16_t) * size_t(m));
  if (n > m) {
    std::memcpy(interpol_buffer, samples, sizeof(int16_t) * size_t(m));
    return;
  }
  const int in = n / 2, out = m / 2;
  // A single value is not a whole frame: the output stays zeroed, and the division by in is
  // avoided.
  if (in == 0 || out == 0) return;
  for (int channel = 0; channel < 2; ++channel) stretchChannel(samples, in, out, channel);
}
