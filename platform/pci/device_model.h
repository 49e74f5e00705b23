// The device-model interface: what a device behind the PCI layer offers. The
// simulated board implements it and registers itself with pciAddDevice; the
// platform never knows more of it than this.
#pragma once
#include <cstdint>
#include <memory>

namespace platform {

struct PciBar {
  bool io = false;    // I/O space (ports) rather than memory space
  uint32_t size = 0;  // 0: the BAR is not implemented
};

struct PciIdentity {
  uint16_t vendor = 0;
  uint16_t device = 0;
  uint8_t irq = 0;
  PciBar bars[6];
};

class PciDeviceModel {
 public:
  virtual ~PciDeviceModel() = default;
  virtual PciIdentity identity() const = 0;
  // Register accesses of width 1, 2 or 4 bytes at an offset inside a BAR.
  virtual uint32_t read(int bar, uint32_t offset, int width) = 0;
  virtual void write(int bar, uint32_t offset, uint32_t value, int width) = 0;
  // The level of the device's interrupt line (called under the interrupt lock).
  virtual bool interruptAsserted() = 0;
};

// The PCI server: present unless a test or scenario removes it.
void pciSetServerPresent(bool present);
// Registers a device; its BARs get bus addresses, its line a level source.
void pciAddDevice(std::shared_ptr<PciDeviceModel> device);
// Unregisters it: its mappings go dead (reads all ones, writes ignored) and
// the handlers attached to its interrupt line are dropped.
void pciRemoveDevice(const PciDeviceModel* device);

}  // namespace platform
