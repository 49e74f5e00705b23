/*
 * Attaches the Doppler board and fills the globals used by the command channel and the interrupt
 * code. init_pci_board finds the bridge, maps its regions, obtains the DMA buffer, clears the
 * interrupt register and then programs DMA channel 1. The order matters: bridgeRegister adds to
 * PciBaseAddr0, and initDMA1_Transfert hands bufferPCIphy to the bridge.
 */
#include "devlib/board_pci.h"

#include <cstdio>
#include <cstring>

#include "platform/pci/dma.h"
#include "platform/pci/io.h"
#include "platform/pci/pci.h"

uint8_t* PciBaseAddr0 = nullptr;
uintptr_t io_config_register_PCI = 0;
uintptr_t io_base_8 = 0;
uintptr_t io_base_16 = 0;
uint8_t int_IRQ = 0;
uint8_t* bufferPCI = nullptr;
uint64_t bufferPCIphy = 0;
platform::MmioPtr<uint32_t> regIntcontrol;
platform::MmioPtr<uint32_t> regDMA_desc_ptr_channel1;
// Bytes per transfer; must stay within the 2048 of SIZE_BUFFER_DMA.
int32_t size_transfertDMA = 2020;

namespace {

platform::MmioPtr<uint32_t> bridgeRegister(uint32_t offset) {
  return platform::MmioPtr<uint32_t>(PciBaseAddr0 + offset);
}

}  // namespace

int32_t init_pci_board() {
  int pciHandle = pci_attach(0);
  if (pciHandle == -1) {
    std::fwrite("Unable to initialize PCI\n", 1, 25, stderr);
    return -1;
  }
  pci_dev_info info;
  std::memset(&info, 0, sizeof info);
  info.VendorId = PLX_VENDOR_ID;
  info.DeviceId = PLX_DEVICE_ID;
  void* device = pci_attach_device(nullptr, PCI_SEARCH_VENDEV, 0, &info);
  if (!device) {
    std::fwrite("Unable to locate adapter\n", 1, 25, stderr);
    return -1;
  }
  // The first attach only locates the device. This one, with PCI_INIT_ALL, supplies the interrupt
  // number and base addresses read from info below.
  if (!pci_attach_device(device, PCI_INIT_ALL, 0, &info)) {
    std::fwrite("Unable allocate resources\n", 1, 26, stderr);
    return -1;
  }
  int_IRQ = static_cast<uint8_t>(info.Irq);

  void* bar0 = mmap_device_memory(nullptr, info.BaseAddressSize[0], PROT_READ | PROT_WRITE | PROT_NOCACHE, 0,
                                  PCI_MEM_ADDR(info.CpuBaseAddress[0]));
  if (bar0 == MAP_FAILED) {
    perror("unable to map PciBaseAddr0");
    return -1;
  }
  PciBaseAddr0 = static_cast<uint8_t*>(bar0);
  io_base_8 = mmap_device_io(info.BaseAddressSize[2], PCI_IO_ADDR(info.CpuBaseAddress[2]));
  io_base_16 = mmap_device_io(info.BaseAddressSize[3], PCI_IO_ADDR(info.CpuBaseAddress[3]));
  io_config_register_PCI = mmap_device_io(info.BaseAddressSize[1], PCI_IO_ADDR(info.CpuBaseAddress[1]));

  bufferPCI = static_cast<uint8_t*>(platform::mapContiguous(SIZE_BUFFER_DMA));
  off64_t phys = 0;
  // The bridge masters the bus itself and needs the buffer's physical address, not the pointer.
  mem_offset64(bufferPCI, NOFD, 1, &phys, nullptr);
  bufferPCIphy = static_cast<uint64_t>(phys);

  regIntcontrol = bridgeRegister(REG_INTCSR);
  *regIntcontrol = 0;
  initDMA1_Transfert(static_cast<uint32_t>(size_transfertDMA));
  pci_detach(static_cast<unsigned>(pciHandle));
  return 0;
}

// Enables channel 1 (0x100) without the start bit that DMACSR1_START adds, so nothing moves until
// that word is written.
void initDMA1_Transfert(uint32_t size) {
  *bridgeRegister(REG_DMAMODE1) = 0x20D01;
  *bridgeRegister(REG_DMAPADR1) = static_cast<uint32_t>(bufferPCIphy);
  *bridgeRegister(REG_DMALADR1) = 0;
  *bridgeRegister(REG_DMASIZ1) = size;
  regDMA_desc_ptr_channel1 = bridgeRegister(REG_DMADPR1);
  *regDMA_desc_ptr_channel1 |= 8;
  *bridgeRegister(REG_DMACSR) |= 0x100;
  *bridgeRegister(REG_DMATHR) |= 0x7300000;
}
