/*
 * Builds a complete WAV file from sound-track columns. writeSoundFile gets rate and samples from
 * soundDataOf, puts the header of wavHeader before them and moves the result into place.
 * soundDataOf copies the columns when their counts agree, and otherwise sends each one through the
 * shared interpol_buffer, whose content must be taken out before the next column is resampled.
 */
#include "common/export/wav_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/acquisition/sound_track.h"
#include "devlib/board_tables.h"
#include "platform/devroot.h"

namespace {

constexpr int kResampleCode = 9;

uint32_t rateOf(int code) {
  // A code outside the table gives rate 0 rather than a read past its ends.
  const float r = code >= 0 && code < NB_RESOLUTION ? tab_resol[code] : 0.0f;
  return uint32_t(256.0f * r);
}

}  // namespace

WavHeader wavHeader(uint32_t rate, uint32_t dataBytes) {
  WavHeader h;
  std::memcpy(h.riff, "RIFF", 4);
  // The 46-byte header less the 8 bytes of riff and rLen: 480 data bytes give 518.
  h.rLen = dataBytes + 38;
  std::memcpy(h.wave, "WAVE", 4);
  std::memcpy(h.fmt, "fmt ", 4);
  h.fLen = 18;
  h.wFormatTag = 1;
  h.nChannels = 2;
  h.nSamplesPerSec = rate;
  h.nAvgBytesPerSec = rate * 4;
  h.nBlockAlign = 4;
  h.wBitsPerSample = 16;
  h.cbSize = 0;
  std::memcpy(h.data, "data", 4);
  h.dLen = dataBytes;
  return h;
}

bool soundDataOf(const std::vector<const ColonneSoundTrack*>& columns, int resolutionCode, SoundData* out) {
  if (columns.empty() || !columns[0] || columns[0]->count <= 0) return false;
  const int n = columns[0]->count;
  bool same = true;
  for (const ColonneSoundTrack* c : columns) {
    // Checked for every column before out is touched, so a refusal leaves it as it was. Later
    // columns may have 0 frames, unlike the first.
    if (!c || c->count < 0 || c->count > kSoundColumnMaxFrames) return false;
    if (c->count != n) same = false;
  }
  out->samples.clear();
  out->resampled = !same;
  if (same) {
    out->rate = rateOf(resolutionCode);
    out->samples.reserve(columns.size() * size_t(n) * 2);
    for (const ColonneSoundTrack* c : columns)
      out->samples.insert(out->samples.end(), reinterpret_cast<const int16_t*>(c->samples),
                          reinterpret_cast<const int16_t*>(c->samples) + 2 * n);
    return true;
  }
  std::puts("buffer sound can't be generated successfully : change of resolution!!");
  out->rate = rateOf(kResampleCode);
  // Counts single values, left and right together: 156 for 78 frames.
  const int m = tab_SR[kResampleCode];
  out->samples.reserve(columns.size() * size_t(m));
  for (const ColonneSoundTrack* c : columns) {
    // A column without frames is silence, not the column before it again.
    std::memset(interpol_buffer, 0, sizeof interpol_buffer);
    generateBuffSoundTrack(reinterpret_cast<const int16_t*>(c->samples), 2 * c->count, m);
    out->samples.insert(out->samples.end(), interpol_buffer, interpol_buffer + m);
  }
  return true;
}

int writeSoundFile(const char* path, const std::vector<const ColonneSoundTrack*>& columns, int resolutionCode) {
  SoundData d;
  if (!soundDataOf(columns, resolutionCode, &d)) return -1;
  std::printf("starting creation of %s\n", path);
  const std::string file = platform::devicePath(path);
  const std::string part = file + ".part";
  FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return -1;
  const uint32_t bytes = uint32_t(d.samples.size() * sizeof(int16_t));
  const WavHeader h = wavHeader(d.rate, bytes);
  std::printf("RIFF\nrLen = %u\nWAVE\nfmt \nfLen = %u\nwFormatTag = %u\nnChannels = %u\nnSamplesPerSec = %u\n"
              "nAvgBytesPerSec = %u\nnBlockAlign = %u\nFormatSpecific = %u\nbonus = %u\ndLen = %u\n",
              h.rLen, h.fLen, h.wFormatTag, h.nChannels, h.nSamplesPerSec, h.nAvgBytesPerSec, h.nBlockAlign,
              h.wBitsPerSample, h.cbSize, h.dLen);
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1;
  // fwrite returns 0 for a zero size, which would pass for a failure.
  ok = ok && (bytes == 0 || std::fwrite(d.samples.data(), bytes, 1, f) == 1);
  ok = std::fclose(f) == 0 && ok;
  // Renamed only once fully written and closed, so a failed write leaves an earlier file at the
  // final name untouched.
  ok = ok && std::rename(part.c_str(), file.c_str()) == 0;
  if (!ok) std::remove(part.c_str());
  return ok ? 0 : -1;
}
