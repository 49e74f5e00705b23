// Device I/O: port ranges and memory regions of the devices' BARs, reached as
// the programs reach them. Every access dispatches to the device model.
#pragma once
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

constexpr uintptr_t MAP_DEVICE_FAILED = ~uintptr_t{0};
constexpr int PROT_NOCACHE = 0;  // device regions are never cached here
constexpr int NOFD = -1;

// The port base of an I/O range (the address itself).
uintptr_t mmap_device_io(size_t len, uint64_t io);
int munmap_device_io(uintptr_t io, size_t len);

uint8_t in8(uintptr_t port);
uint16_t in16(uintptr_t port);
uint32_t in32(uintptr_t port);
void out8(uintptr_t port, uint8_t value);
void out16(uintptr_t port, uint16_t value);
void out32(uintptr_t port, uint32_t value);

// Maps a device memory region (a memory BAR): MAP_FAILED when no device
// decodes the address. The returned range must be reached through mmio.h,
// never dereferenced (it is mapped without access rights).
void* mmap_device_memory(void* addr, size_t len, int prot, int flags, uint64_t physical);
int munmap_device_memory(void* addr, size_t len);

namespace platform {

uint32_t mmioRead(const volatile void* address, int width);
void mmioWrite(volatile void* address, uint32_t value, int width);

}  // namespace platform
