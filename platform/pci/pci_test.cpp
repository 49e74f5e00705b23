/*
 * Runs the PCI and DMA layers from end to end against a fake device with one memory BAR and one
 * port BAR. The first test finds the device, reaches its registers through both kinds of mapping,
 * and then takes the server and the device away. Since the registry is shared by the whole
 * process, it puts the server back and removes its device before it ends. The second test follows
 * a buffer from pointer to bus address and back.
 */
#include "platform/pci/pci.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "platform/pci/device_model.h"
#include "platform/pci/dma.h"
#include "platform/pci/io.h"
#include "platform/pci/mmio.h"

namespace {

// A register file per BAR; every access is recorded.
class FakeDevice : public platform::PciDeviceModel {
 public:
  // The four BARs not set here keep size 0 and so count as not implemented.
  platform::PciIdentity identity() const override {
    platform::PciIdentity id;
    id.vendor = 0x1234;
    id.device = 0x5678;
    id.irq = 9;
    id.bars[0] = {false, 0x100};
    id.bars[1] = {true, 0x20};
    return id;
  }
  uint32_t read(int bar, uint32_t offset, int width) override {
    last = {bar, offset, width};
    // Registers are keyed by their exact offset, and one never written is created as 0. Bytes do
    // not overlap: a 2 byte write at 6 is not seen by a read at 7.
    return regs[{bar, offset}];
  }
  void write(int bar, uint32_t offset, uint32_t value, int width) override {
    last = {bar, offset, width};
    regs[{bar, offset}] = value;
  }
  bool interruptAsserted() override { return false; }
  std::map<std::pair<int, uint32_t>, uint32_t> regs;
  struct Access {
    int bar;
    uint32_t offset;
    int width;
  } last{};
};

TEST(Pci, AttachOutcomesAndBaseAddresses) {
  auto dev = std::make_shared<FakeDevice>();
  platform::pciAddDevice(dev);

  pci_dev_info info;
  std::memset(&info, 0, sizeof info);
  info.VendorId = 0x1234;
  info.DeviceId = 0x5678;
  ASSERT_NE(pci_attach(0), -1);
  void* h = pci_attach_device(nullptr, PCI_SEARCH_VENDEV, 0, &info);
  ASSERT_NE(h, nullptr);
  // With a handle the search is skipped and info is filled again, so the same handle comes back.
  EXPECT_EQ(pci_attach_device(h, PCI_INIT_ALL, 0, &info), h);
  EXPECT_EQ(info.Irq, 9u);
  EXPECT_FALSE(PCI_IS_IO(info.CpuBaseAddress[0]));
  EXPECT_TRUE(PCI_IS_IO(info.CpuBaseAddress[1]));
  EXPECT_EQ(info.BaseAddressSize[1], 0x20u);
  EXPECT_EQ(pci_attach_device(nullptr, PCI_SEARCH_VENDEV, 1, &info), nullptr);  // only one

  // Ports and memory reach the device's registers.
  uintptr_t io = mmap_device_io(0x20, PCI_IO_ADDR(info.CpuBaseAddress[1]));
  out16(io + 6, 0xBEEF);
  EXPECT_EQ(dev->last.bar, 1);
  EXPECT_EQ(dev->last.offset, 6u);
  EXPECT_EQ(dev->last.width, 2);
  EXPECT_EQ(in16(io + 6), 0xBEEF);
  void* mem = mmap_device_memory(nullptr, 0x100, PROT_READ | PROT_WRITE, 0, PCI_MEM_ADDR(info.CpuBaseAddress[0]));
  ASSERT_NE(mem, MAP_FAILED);
  platform::MmioPtr<uint32_t> reg(static_cast<uint8_t*>(mem) + 0x68);
  *reg = 0x100;
  *reg |= 0x80900;
  // |= is a read followed by a write: 0x100 | 0x80900 stays 0x80900, because 0x900 already
  // contains 0x100.
  EXPECT_EQ(static_cast<uint32_t>(*reg), 0x80900u | 0x100u);
  EXPECT_EQ((dev->regs[{0, 0x68}]), 0x80900u | 0x100u);
  // Index -1 steps back by one 4 byte element, from 0x68 to 0x64, a register that was never
  // written.
  EXPECT_EQ(static_cast<uint32_t>(reg[-1]), 0u);
  EXPECT_EQ(dev->last.offset, 0x64u);

  // Without the server, or once the device is gone.
  platform::pciSetServerPresent(false);
  EXPECT_EQ(pci_attach(0), -1);
  // The server returns before the device goes, so the nullptr below is due to the missing device
  // and not to a missing server.
  platform::pciSetServerPresent(true);
  platform::pciRemoveDevice(dev.get());
  EXPECT_EQ(pci_attach_device(nullptr, PCI_SEARCH_VENDEV, 0, &info), nullptr);
  EXPECT_EQ(in32(io), 0xFFFFFFFFu);  // nothing decodes the port any more
  // dev still keeps the model alive; the read gives all ones because the removal dropped the
  // mapping's record.
  EXPECT_EQ(static_cast<uint32_t>(*reg), 0xFFFFFFFFu);
  munmap_device_memory(mem, 0x100);
}

TEST(Dma, BufferHasABusAddressTheDeviceWritesThrough) {
  auto* buf = static_cast<uint8_t*>(platform::mapContiguous(2048));
  ASSERT_NE(buf, nullptr);
  off64_t phys = 0;
  size_t contig = 0;
  ASSERT_EQ(mem_offset64(buf + 16, NOFD, 1, &phys, &contig), 0);
  EXPECT_EQ(contig, 2048u - 16);
  const uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_TRUE(platform::dmaWrite(static_cast<uint64_t>(phys), data, 4));
  EXPECT_EQ(std::memcmp(buf + 16, data, 4), 0);
  // phys already lies 16 bytes into the buffer, so the write would start at 2056 of 2048 bytes.
  EXPECT_FALSE(platform::dmaWrite(static_cast<uint64_t>(phys) + 2040, data, 16));  // past the end
  int onStack = 0;
  EXPECT_EQ(mem_offset64(&onStack, NOFD, 1, &phys, nullptr), -1);
}

}  // namespace
