// The registered devices and their bus addresses, shared by the PCI calls and
// the I/O dispatch. Internal to platform/pci.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/pci/device_model.h"

namespace platform::pci {

struct Device {
  std::shared_ptr<PciDeviceModel> model;
  PciIdentity id;
  uint64_t base[6] = {};  // bus address of each BAR (without space bits)
};

// A mapping of a memory BAR into the address space.
struct MemoryMapping {
  uintptr_t start;
  size_t len;
  std::weak_ptr<PciDeviceModel> model;
  int bar;
  uint32_t offset;  // BAR offset of start
};

struct Registry {
  std::mutex m;
  bool serverPresent = true;
  std::vector<Device> devices;
  std::vector<MemoryMapping> mappings;
  uint64_t nextMemory = 0xFE000000;
  uint64_t nextIo = 0xC000;
};

Registry& registry();

// The device and BAR decoding a bus address in the given space; false if none.
bool decode(bool io, uint64_t address, std::shared_ptr<PciDeviceModel>& model, int& bar,
            uint32_t& offset);

}  // namespace platform::pci
