/*
 * Rules that turn what the board delivers into plain decisions or bytes in buffers the caller
 * supplies. A status byte becomes an action with a key, a DMA block is copied and parsed into raw,
 * M-mode and sound columns, and its faults are printed separately from the returned view. The
 * watchdog keeps its counts in the caller's variables, so nothing here holds state between calls.
 */
#include "diag/intake/intake_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/processing/colonne_spectre.h"
#include "common/processing/round_value.h"
#include "devlib/board_tables.h"

namespace diagintake {

namespace {

constexpr size_t kRawColumnBytes = 320;

// Only unit 0's records are this program's: the tag must match whole.
bool unitZero(const dma::Record& r) {
  if (!r.present()) return false;
  const uint8_t* header = r.data - 4;
  return header[0] == 0;  // low byte of the little-endian tag
}

}  // namespace

StatusDecision classifyStatusByte(uint8_t s, uint32_t extended, bool commandWaiting, bool pSoc, bool replayRunning) {
  StatusDecision d;
  if ((s & 0xF0) == 0xF0) {
    // Bytes 0xFC to 0xFF end here whether or not a replay runs, so 0xFC, whose low bits are also
    // 4, never reaches the extended key test.
    if ((s & 0xFC) == 0xFC) {
      if (replayRunning) d.action = StatusAction::PlaybackRequest;
      return d;
    }
    // Only 0xF4 gets through: with extended = 0x00120000 the key is 0x12, taken from bits 16 to
    // 23.
    if ((s & 7) == 4 && !commandWaiting) {
      d.action = StatusAction::ExtendedKey;
      d.key = static_cast<int>((extended >> 16) & 0xFF);
    }
    return d;
  }
  if (s < 0x40 && !commandWaiting && !pSoc) {
    d.action = StatusAction::Key;
    d.key = s & 63;
  }
  return d;
}

dma::ColumnView storeDmaBlock(const uint8_t* block, size_t length, uint8_t* raw, uint8_t* modeM, uint8_t* sound) {
  // The length test keeps the unsigned subtraction from wrapping; a block of 4 bytes or less
  // copies nothing. This copy comes before the parse, so a refused block still changes the raw
  // column.
  std::memcpy(raw, block + 4, std::min(kRawColumnBytes, length > 4 ? length - 4 : 0));
  dma::ColumnView view = dma::parseColumnBlock(block, length, 1);
  if (view.refused) return view;
  const dma::Record& spectrum = view.spectrum[0][0];
  if (unitZero(spectrum)) std::memcpy(raw, spectrum.data, dma::kSpectrumBytes);
  if (unitZero(view.modeM[0])) std::memcpy(modeM, view.modeM[0].data, dma::kModeMBytes);
  const dma::Record& track = view.sound[0];
  if (unitZero(track) && track.size >= 1 && track.size < dma::kSoundLimitBytes) {
    const uint32_t count = track.size / 4u;
    std::memcpy(sound, &count, 4);
    std::memcpy(sound + 4, track.data, track.size & ~1u);
  }
  return view;
}

void printDmaFaults(const dma::ColumnView& view) {
  for (int i = 0; i < view.nbFaults; ++i) {
    const dma::FaultNote& f = view.faults[i];
    switch (f.kind) {
      case dma::Fault::TotalTooLarge:
        // The size word is signed on the board.
        if (f.value & 0x8000)
          std::printf("buffer_size_tot < 0 !!!\n");
        else
          std::printf("buffer_size_tot > SIZE_BUFFER_DMA_MAX = %d!!!\n", dma::kBlockBufferSize);
        break;
      case dma::Fault::Spectrum0Size: std::printf("error size spectre 0 : %d!!\n", f.value); break;
      case dma::Fault::Spectrum1Size: std::printf("error size spectre 1 : %d!!\n", f.value); break;
      case dma::Fault::ModeMSize: std::printf("error size mode M : %d!!\n", f.value); break;
      case dma::Fault::Truncated: std::printf("error record truncated at offset %d\n", f.value); break;
    }
  }
}

WatchdogAction startWatchdog(int& timer_start_valid, int& cmpt_error_start, bool timedOut, bool fftStarted,
                             bool debugDSP) {
  // Counting stops at 201, so the counter cannot overflow. It is raised before the test: wake 199
  // may still restart the board, wake 200 no longer.
  if (timer_start_valid < 201) ++timer_start_valid;
  if (debugDSP || timer_start_valid >= 200 || !timedOut || !fftStarted) return WatchdogAction::None;
  if (cmpt_error_start > 1) return WatchdogAction::GiveUp;
  ++cmpt_error_start;
  return WatchdogAction::Restart;
}

uint16_t envelopeOutput(const uint8_t* processed, const ParamDop& p, int courbe, int code_scale_resol) {
  const float scale = calculResolution(code_scale_resol);
  // A zero scale gives a ratio of 0, hence a zero height or envelope, instead of a division by
  // zero.
  const float r = scale != 0.0f ? calculResolution(p.resolcode) / scale : 0.0f;
  const auto word = [&](int n) {
    uint16_t w;
    std::memcpy(&w, processed + 2 * n, 2);
    return w;
  };
  if (courbe & 1) {
    if (p.indiceP == 1) return static_cast<uint16_t>(float(word(colw::kFwdHeight)) * r);
    if (p.indiceN == 1) return static_cast<uint16_t>(float(word(colw::kRevHeight)) * r);
    return 0;
  }
  if (courbe & 4) {
    const int v = roundValue(float(int16_t(word(colw::kDirEnvelope))) * r);
    const int8_t low = static_cast<int8_t>(v & 0xFF);
    const uint8_t halved = static_cast<uint8_t>(static_cast<int8_t>(low / 2));
    // The low byte ends up centred on 128: v = 100 halves to 50 and gives 0xFFB2, low byte 178; v
    // = -100 gives 78.
    return static_cast<uint16_t>(int(halved) - 128);
  }
  return 0;
}

int liveFirstColumn(int v, int current, int speed, int length, bool wrapped) {
  // With speed 2 a page is 1600 columns: v = 1600 starts a page at 1600, or at 6400 once a ring of
  // 8000 has wrapped. The test for page <= 0 also guards the modulo.
  const int page = speed * 800;
  if (page <= 0 || v % page != 0) return current;
  if (!wrapped) return v;
  // A page longer than the short ring would start before it.
  return std::max(length - page, 0);
}

}  // namespace diagintake
