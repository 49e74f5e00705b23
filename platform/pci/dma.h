// DMA memory: physically contiguous, non-cached buffers that a device's bus
// master writes into. Each buffer gets a bus (physical) address that the
// device is programmed with; the device model writes through dmaWrite.
#pragma once
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// Bus address of addr inside a DMA buffer: 0 and *offset set, or -1.
int mem_offset64(const void* addr, int fd, size_t len, off64_t* offset, size_t* contig_len);

namespace platform {

// A zeroed DMA buffer of len bytes, living until the process ends; nullptr on failure.
void* mapContiguous(size_t len);
// Device side: copies len bytes to bus address phys; false when the range is
// not inside one DMA buffer.
bool dmaWrite(uint64_t phys, const void* data, size_t len);

}  // namespace platform
