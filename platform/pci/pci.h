// PCI server calls: attach to the server, find a device by vendor and device
// and get its interrupt line and base addresses.
#pragma once
#include <cstdint>

constexpr uint32_t PCI_SEARCH_VENDEV = 0x20;
constexpr uint32_t PCI_INIT_IRQ = 0x10000;
constexpr uint32_t PCI_INIT_BASE0 = 0x20000;
constexpr uint32_t PCI_INIT_ALL = 0xFD0000;

// What the server tells of a device. Base addresses carry the PCI space bits:
// bit 0 set for an I/O BAR.
struct pci_dev_info {
  uint16_t DeviceId;
  uint16_t VendorId;
  uint32_t Irq;
  uint64_t PciBaseAddress[6];
  uint64_t CpuBaseAddress[6];
  uint32_t BaseAddressSize[6];
};

inline bool PCI_IS_IO(uint64_t address) { return (address & 1) != 0; }
inline uint64_t PCI_IO_ADDR(uint64_t address) { return address & ~uint64_t{3}; }
inline uint64_t PCI_MEM_ADDR(uint64_t address) { return address & ~uint64_t{15}; }

// A handle on the server, or -1 when there is no PCI server.
int pci_attach(unsigned flags);
int pci_detach(unsigned handle);
// With handle nullptr and PCI_SEARCH_VENDEV: finds the idx-th device whose
// VendorId and DeviceId match info; with a handle: fills info again (the
// initialisation flags). Returns a device handle, or nullptr (no such device).
void* pci_attach_device(void* handle, uint32_t flags, uint16_t idx, struct pci_dev_info* info);
int pci_detach_device(void* handle);
