#include "common/acquisition/dma_block.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace dma {
namespace {

uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

bool tagIs(uint16_t tag, uint16_t kind) { return (tag & 0xFF00) == kind; }

// Walks the records; `limit` is the end of what may be read.
struct Cursor {
  const uint8_t* block;
  size_t limit;
  size_t offset;  // of the current record's header
  bool done;
  uint16_t tag = 0;
  uint16_t size = 0;

  // Reads the header at `offset`; stops when the header or its data would
  // pass the limit (such a record is not taken).
  bool load(ColumnView& view) {
    if (offset >= limit) {
      done = true;
      return false;
    }
    if (offset + 4 > limit) {
      note(view, Fault::Truncated, int(offset));
      return false;
    }
    tag = readU16(block + offset);
    size = readU16(block + offset + 2);
    if (offset + 4 + size > limit) {
      note(view, Fault::Truncated, int(offset));
      return false;
    }
    return true;
  }
  const uint8_t* data() const { return block + offset + 4; }
  // Moves past the current record; done when its data reached the end.
  void next() {
    offset += 4 + size;
    if (offset >= limit) done = true;
  }
  void note(ColumnView& view, Fault f, int value) {
    done = true;
    if (view.nbFaults < int(std::size(view.faults))) view.faults[view.nbFaults++] = {f, value};
  }
};

void addFault(ColumnView& view, Fault f, int value) {
  if (view.nbFaults < int(std::size(view.faults))) view.faults[view.nbFaults++] = {f, value};
}

}  // namespace

ColumnView parseColumnBlock(const uint8_t* block, size_t length, int nbUnits) {
  ColumnView view;
  if (length < 4) {
    view.refused = true;
    return view;
  }
  view.total = readU16(block + 2);
  if (view.total > kBlockBufferSize) {
    view.refused = true;
    addFault(view, Fault::TotalTooLarge, view.total);
    return view;
  }
  Cursor c{block, std::min<size_t>({size_t(view.total), length, size_t(kBlockBufferSize)}), 4, false};
  if (!c.load(view)) return view;

  if (tagIs(c.tag, kTagAnalog)) {
    view.analog = {c.data(), uint16_t(std::min<int>(c.size, kAnalogRowBytes))};
    c.next();
    if (!c.done && !c.load(view)) return view;
  }

  nbUnits = std::clamp(nbUnits, 0, kMaxUnits);
  for (int u = 0; u < nbUnits && !c.done; ++u) {
    // Each record kind is optional, in this order; a tag that matches none
    // ends the unit and is tried again for the next one.
    const uint16_t order[] = {kTagSpectrum0, kTagSpectrum1, kTagModeM, kTagSound};
    for (uint16_t kind : order) {
      if (c.done || !tagIs(c.tag, kind)) continue;
      switch (kind) {
        case kTagSpectrum0:
        case kTagSpectrum1: {
          int k = kind == kTagSpectrum0 ? 0 : 1;
          if (c.size == kSpectrumBytes)
            view.spectrum[u][k] = {c.data(), c.size};
          else
            addFault(view, k == 0 ? Fault::Spectrum0Size : Fault::Spectrum1Size, c.size);
          break;
        }
        case kTagModeM:
          if (c.size == kModeMBytes)
            view.modeM[u] = {c.data(), c.size};
          else
            addFault(view, Fault::ModeMSize, c.size);
          break;
        case kTagSound:
          if (c.size < kSoundLimitBytes) view.sound[u] = {c.data(), c.size};
          break;
      }
      c.next();
      if (!c.done && !c.load(view)) return view;
    }
  }
  return view;
}

void printFaults(const ColumnView& view) {
  for (int i = 0; i < view.nbFaults; ++i) {
    const FaultNote& f = view.faults[i];
    switch (f.kind) {
      case Fault::TotalTooLarge: printf("error buffer_size_tot = %d\n", f.value); break;
      case Fault::Spectrum0Size: printf("error size spectre 0 : %d!!\n", f.value); break;
      case Fault::Spectrum1Size: printf("error size spectre 1 : %d!!\n", f.value); break;
      case Fault::ModeMSize: printf("error size mode M : %d!!\n", f.value); break;
      case Fault::Truncated: printf("error record truncated at offset %d\n", f.value); break;
    }
  }
}

}  // namespace dma
