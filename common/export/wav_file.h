// The sound file of a recording: sound-track columns written as a 16-bit
// stereo PCM WAV file with an 18-byte format chunk. Columns of one frame
// count are written as stored at the rate of their resolution; a range whose
// counts differ is resampled to 78 frames a column at the rate of
// resolution 9.
#pragma once
#include <cstdint>
#include <vector>

#include "common/acquisition/column_types.h"

constexpr int kSoundColumnMaxFrames = 128;  // a column holds at most 128 frames
constexpr int kWavHeaderSize = 46;

struct WavHeader {
  char riff[4];
  uint32_t rLen;  // rest of the file: data length + 38
  char wave[4];
  char fmt[4];
  uint32_t fLen;  // 18
  uint16_t wFormatTag;
  uint16_t nChannels;
  uint32_t nSamplesPerSec;
  uint32_t nAvgBytesPerSec;
  uint16_t nBlockAlign;
  uint16_t wBitsPerSample;
  uint16_t cbSize;
  char data[4];
  uint32_t dLen;
} __attribute__((packed));
static_assert(sizeof(WavHeader) == kWavHeaderSize);

// The header for `dataBytes` bytes of samples at `rate` frames a second.
WavHeader wavHeader(uint32_t rate, uint32_t dataBytes);

// The rate and samples of columns in time order; resolutionCode is gate 0's.
// false when the range is empty, its first column has no frame, or a count
// is out of 0 .. 128.
struct SoundData {
  uint32_t rate = 0;
  bool resampled = false;
  std::vector<int16_t> samples;
};
bool soundDataOf(const std::vector<const ColonneSoundTrack*>& columns, int resolutionCode, SoundData* out);

// Writes the file (to a temporary name, then renamed): 0, or -1 when the
// data cannot be made or the file written.
int writeSoundFile(const char* path, const std::vector<const ColonneSoundTrack*>& columns, int resolutionCode);
