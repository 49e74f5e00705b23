/*
 * Keeps a process-wide list of buffers, each pairing a virtual range with a bus range, and
 * translates between the two. mapContiguous adds entries, mem_offset64 goes from pointer to bus
 * address, and dmaWrite goes back from bus address to memory. Entries are never removed, and one
 * mutex guards the list and the address counter.
 */
#include "platform/pci/dma.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Buffer {
  uint8_t* virt;
  size_t len;
  uint64_t phys;
};

struct DmaRegistry {
  std::mutex m;
  std::vector<Buffer> buffers;
  uint64_t nextPhys = 0x10000000;
};

DmaRegistry& dmaRegistry() {
  static auto* r = new DmaRegistry;
  return *r;
}

}  // namespace

int mem_offset64(const void* addr, int, size_t, off64_t* offset, size_t* contig_len) {
  auto& r = dmaRegistry();
  auto a = static_cast<const uint8_t*>(addr);
  std::lock_guard<std::mutex> lock(r.m);
  for (const auto& b : r.buffers) {
    if (a >= b.virt && a < b.virt + b.len) {
      if (offset) *offset = static_cast<off64_t>(b.phys + static_cast<uint64_t>(a - b.virt));
      if (contig_len) *contig_len = b.len - static_cast<size_t>(a - b.virt);
      return 0;
    }
  }
  return -1;
}

namespace platform {

void* mapContiguous(size_t len) {
  if (len == 0) return nullptr;
  // aligned_alloc wants a size that is a multiple of the alignment, so 2048 becomes 4096 and 4097
  // becomes 8192.
  void* p = std::aligned_alloc(4096, (len + 4095) / 4096 * 4096);
  if (!p) return nullptr;
  std::memset(p, 0, len);
  auto& r = dmaRegistry();
  std::lock_guard<std::mutex> lock(r.m);
  r.buffers.push_back({static_cast<uint8_t*>(p), len, r.nextPhys});
  // Steps in units of 0x10000, so bus ranges do not overlap: after a 2048 byte buffer at
  // 0x10000000 the next one starts at 0x10010000.
  r.nextPhys += (len + 0xFFFF) / 0x10000 * 0x10000;
  return p;
}

bool dmaWrite(uint64_t phys, const void* data, size_t len) {
  auto& r = dmaRegistry();
  std::lock_guard<std::mutex> lock(r.m);
  for (const auto& b : r.buffers) {
    if (phys >= b.phys && phys + len <= b.phys + b.len) {
      std::memcpy(b.virt + (phys - b.phys), data, len);
      return true;
    }
  }
  return false;
}

}  // namespace platform
