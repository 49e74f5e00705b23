/*
 * Keeps the table of simulated devices, assigns bus addresses to their BARs and answers the PCI
 * server calls from it. Adding a device stores a copy of its identity, and later searches use that
 * copy instead of asking the model again. decode leads from a bus address back to model, BAR and
 * offset. The registry lock is released before the interrupt code is called, so the two locks are
 * not nested here.
 */
#include "platform/pci/pci.h"

#include <algorithm>

#include "platform/kernel/interrupt.h"
#include "platform/pci/pci_registry.h"

namespace platform::pci {

Registry& registry() {
  static auto* r = new Registry;
  return *r;
}

bool decode(bool io, uint64_t address, std::shared_ptr<PciDeviceModel>& model, int& bar,
            uint32_t& offset) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.m);
  for (const auto& d : r.devices) {
    for (int b = 0; b < 6; ++b) {
      const PciBar& pb = d.id.bars[b];
      // Ports and memory are separate spaces in which the same number can mean different things,
      // so BARs of the other kind are passed over.
      if (pb.size == 0 || pb.io != io) continue;
      if (address >= d.base[b] && address < d.base[b] + pb.size) {
        // Copying the shared pointer keeps the model alive for the caller after the lock is
        // dropped, even if the device is removed meanwhile.
        model = d.model;
        bar = b;
        offset = static_cast<uint32_t>(address - d.base[b]);
        return true;
      }
    }
  }
  return false;
}

}  // namespace platform::pci

namespace platform {

void pciSetServerPresent(bool present) {
  auto& r = pci::registry();
  std::lock_guard<std::mutex> lock(r.m);
  r.serverPresent = present;
}

void pciAddDevice(std::shared_ptr<PciDeviceModel> device) {
  auto& r = pci::registry();
  pci::Device d;
  d.model = device;
  d.id = device->identity();
  {
    std::lock_guard<std::mutex> lock(r.m);
    for (int b = 0; b < 6; ++b) {
      const PciBar& pb = d.id.bars[b];
      if (pb.size == 0) continue;
      // Bus addresses are naturally aligned and never reused, so a stale
      // mapping of a removed device cannot reach a new one.
      uint64_t& next = pb.io ? r.nextIo : r.nextMemory;
      uint64_t align = std::max<uint64_t>(pb.size, pb.io ? 0x100 : 0x1000);
      // Rounds up to a multiple of align. From 0xC000 a port BAR of 0x20 bytes gets 0xC000 and
      // moves next to 0xC100; one of 0x1000 bytes would then start at 0xD000.
      next = (next + align - 1) / align * align;
      d.base[b] = next;
      next += align;
    }
    r.devices.push_back(d);
  }
  // The level source must not keep the model alive, so it holds a weak pointer; once the model is
  // gone, the line reads as not asserted.
  std::weak_ptr<PciDeviceModel> weak = device;
  irqSetLevelSource(d.id.irq, [weak] {
    auto m = weak.lock();
    return m && m->interruptAsserted();
  });
}

void pciRemoveDevice(const PciDeviceModel* device) {
  auto& r = pci::registry();
  // Stays -1 when the device is not registered, so no line is released; 0 would not do, as it is a
  // possible irq value.
  int irq = -1;
  {
    std::lock_guard<std::mutex> lock(r.m);
    for (auto it = r.devices.begin(); it != r.devices.end(); ++it) {
      if (it->model.get() == device) {
        irq = it->id.irq;
        r.devices.erase(it);
        break;
      }
    }
    for (auto it = r.mappings.begin(); it != r.mappings.end();)
      it = it->model.lock().get() == device ? r.mappings.erase(it) : std::next(it);
  }
  if (irq >= 0) irqRelease(irq);
}

}  // namespace platform

int pci_attach(unsigned) {
  auto& r = platform::pci::registry();
  std::lock_guard<std::mutex> lock(r.m);
  return r.serverPresent ? 1 : -1;
}

int pci_detach(unsigned) { return 0; }

namespace {

void fillInfo(const platform::pci::Device& d, pci_dev_info* info) {
  info->VendorId = d.id.vendor;
  info->DeviceId = d.id.device;
  info->Irq = d.id.irq;
  for (int b = 0; b < 6; ++b) {
    const auto& pb = d.id.bars[b];
    info->BaseAddressSize[b] = pb.size;
    // Bit 0 marks an I/O BAR, so base 0xC000 is reported as 0xC001 and callers strip it with
    // PCI_IO_ADDR. An unimplemented BAR reports 0.
    info->PciBaseAddress[b] = pb.size ? (d.base[b] | (pb.io ? 1 : 0)) : 0;
    info->CpuBaseAddress[b] = info->PciBaseAddress[b];
  }
}

}  // namespace

void* pci_attach_device(void* handle, uint32_t flags, uint16_t idx, pci_dev_info* info) {
  if (!info) return nullptr;
  auto& r = platform::pci::registry();
  std::lock_guard<std::mutex> lock(r.m);
  if (!r.serverPresent) return nullptr;
  // The handle is only compared with registered models, never dereferenced, so one of a removed
  // device gives nullptr. flags and idx play no part here.
  if (handle) {
    for (const auto& d : r.devices) {
      if (d.model.get() == handle) {
        fillInfo(d, info);
        return handle;
      }
    }
    return nullptr;
  }
  if (!(flags & PCI_SEARCH_VENDEV)) return nullptr;
  int seen = 0;
  for (const auto& d : r.devices) {
    if (d.id.vendor != info->VendorId || d.id.device != info->DeviceId) continue;
    // Counts matches in the order of registration: idx 1 passes over the first matching device and
    // takes the second.
    if (seen++ != idx) continue;
    fillInfo(d, info);
    return d.model.get();
  }
  return nullptr;
}

int pci_detach_device(void*) { return 0; }
