/*
 * Routes port and memory accesses to the device model behind an address. Ports are decoded anew on
 * each access, because mmap_device_io hands the bus address back unchanged. A memory region is
 * decoded once, when it is mapped, and recorded in the registry; later accesses find that record
 * by pointer. Both lookups return a shared pointer and drop the registry lock before the model is
 * called, so a model can use the PCI calls without blocking on that lock.
 */
#include "platform/pci/io.h"

#include <cerrno>

#include "platform/pci/pci_registry.h"

namespace {

// A port that no device decodes reads as all ones in the access width: width 1 gives (1 << 8) - 1
// = 0xFF, width 2 gives 0xFFFF. Width 4 is a case of its own because shifting a 32-bit value by 32
// is undefined.
uint32_t portRead(uintptr_t port, int width) {
  std::shared_ptr<platform::PciDeviceModel> model;
  int bar;
  uint32_t offset;
  if (!platform::pci::decode(true, port, model, bar, offset))
    return width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
  return model->read(bar, offset, width);
}

void portWrite(uintptr_t port, uint32_t value, int width) {
  std::shared_ptr<platform::PciDeviceModel> model;
  int bar;
  uint32_t offset;
  if (platform::pci::decode(true, port, model, bar, offset)) model->write(bar, offset, value, width);
}

bool findMapping(const volatile void* address, std::shared_ptr<platform::PciDeviceModel>& model,
                 int& bar, uint32_t& offset) {
  auto& r = platform::pci::registry();
  auto a = reinterpret_cast<uintptr_t>(address);
  std::lock_guard<std::mutex> lock(r.m);
  for (const auto& mp : r.mappings) {
    if (a >= mp.start && a < mp.start + mp.len) {
      // The record holds a weak reference, so a model destroyed while mapped gives null here and
      // the access is treated as unmapped.
      model = mp.model.lock();
      bar = mp.bar;
      // Adds the distance into the mapping to the BAR offset where it starts: a mapping made at
      // BAR offset 0x40 and read 8 bytes in gives 0x48.
      offset = mp.offset + static_cast<uint32_t>(a - mp.start);
      return model != nullptr;
    }
  }
  return false;
}

}  // namespace

uintptr_t mmap_device_io(size_t, uint64_t io) { return static_cast<uintptr_t>(io); }
int munmap_device_io(uintptr_t, size_t) { return 0; }

uint8_t in8(uintptr_t port) { return static_cast<uint8_t>(portRead(port, 1)); }
uint16_t in16(uintptr_t port) { return static_cast<uint16_t>(portRead(port, 2)); }
uint32_t in32(uintptr_t port) { return portRead(port, 4); }
void out8(uintptr_t port, uint8_t value) { portWrite(port, value, 1); }
void out16(uintptr_t port, uint16_t value) { portWrite(port, value, 2); }
void out32(uintptr_t port, uint32_t value) { portWrite(port, value, 4); }

void* mmap_device_memory(void*, size_t len, int, int, uint64_t physical) {
  std::shared_ptr<platform::PciDeviceModel> model;
  int bar;
  uint32_t offset;
  if (len == 0 || !platform::pci::decode(false, physical, model, bar, offset)) {
    errno = ENXIO;
    return MAP_FAILED;
  }
  // An inaccessible reservation: unique addresses, and a stray plain
  // dereference faults at once instead of missing the device.
  void* p = mmap(nullptr, len, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return MAP_FAILED;
  auto& r = platform::pci::registry();
  std::lock_guard<std::mutex> lock(r.m);
  r.mappings.push_back({reinterpret_cast<uintptr_t>(p), len, model, bar, offset});
  return p;
}

int munmap_device_memory(void* addr, size_t len) {
  auto& r = platform::pci::registry();
  {
    std::lock_guard<std::mutex> lock(r.m);
    for (auto it = r.mappings.begin(); it != r.mappings.end(); ++it) {
      // Matches only the exact address that mmap_device_memory returned. Finding nothing is normal
      // after pciRemoveDevice, which drops the records itself; the reservation must still be
      // released below.
      if (it->start == reinterpret_cast<uintptr_t>(addr)) {
        r.mappings.erase(it);
        break;
      }
    }
  }
  // The pages go after the record, so a new mapping that lands on the same address cannot meet the
  // old record.
  return munmap(addr, len);
}

namespace platform {

uint32_t mmioRead(const volatile void* address, int width) {
  std::shared_ptr<PciDeviceModel> model;
  int bar;
  uint32_t offset;
  if (!findMapping(address, model, bar, offset)) return width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
  return model->read(bar, offset, width);
}

void mmioWrite(volatile void* address, uint32_t value, int width) {
  std::shared_ptr<PciDeviceModel> model;
  int bar;
  uint32_t offset;
  if (findMapping(address, model, bar, offset)) model->write(bar, offset, value, width);
}

}  // namespace platform
