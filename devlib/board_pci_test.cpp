/*
 * Checks the registers and globals that init_pci_board leaves behind, and its return value and
 * message when the attach fails. Simulated devices are installed before each attach, since that is
 * where it finds the board.
 */
#include "devlib/board_pci.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/pci/dma.h"

#include "devlib/tests/board_fixture.h"

namespace {

using testboard::BoardTest;

TEST_F(BoardTest, AttachLeavesInterruptsOffAndDmaChannelProgrammed) {
  // Read back before the fixture's thread enabled the interrupts.
  sim::uninstallSimulatedDevices();
  // A default scenario lets the attach succeed.
  sim::Scenario s;
  auto devices = sim::installSimulatedDevices(s);
  ASSERT_EQ(init_pci_board(), 0);
  const uintptr_t cfg = io_config_register_PCI;
  EXPECT_EQ(int_IRQ, sim::Board::kIrq);
  EXPECT_EQ(in32(cfg + REG_INTCSR), 0u);
  EXPECT_EQ(static_cast<uint32_t>(*regIntcontrol), 0u);
  EXPECT_EQ(in32(cfg + REG_DMAMODE1), 0x20D01u);
  EXPECT_EQ(in32(cfg + REG_DMAPADR1), static_cast<uint32_t>(bufferPCIphy));
  EXPECT_EQ(in32(cfg + REG_DMALADR1), 0u);
  EXPECT_EQ(in32(cfg + REG_DMASIZ1), 2020u);
  EXPECT_EQ(in32(cfg + REG_DMADPR1) & 8u, 8u);
  // Reads the second byte of the word, so 0x01 here is the 0x100 enable bit; a started channel
  // would have written 0x03.
  EXPECT_EQ(in8(cfg + REG_DMACSR + 1), 0x01);  // channel 1: enable only, no transfer
  EXPECT_EQ(in32(cfg + REG_DMATHR), 0x7300000u);
  // BAR0 and BAR1 reach the same register file.
  EXPECT_EQ(static_cast<uint32_t>(platform::MmioPtr<uint32_t>(PciBaseAddr0 + REG_DMASIZ1)[0]), 2020u);
  ASSERT_NE(bufferPCI, nullptr);
  off64_t phys = 0;
  EXPECT_EQ(mem_offset64(bufferPCI, NOFD, 1, &phys, nullptr), 0);
  EXPECT_EQ(static_cast<uint64_t>(phys), bufferPCIphy);
  // The attach wrote every register it set; nothing else.
  auto log = devices.board->log().entries();
  // One write to INTCSR plus seven in initDMA1_Transfert. A register write added to the attach
  // changes this count.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const sim::LogEntry& e) { return e.kind == "reg"; }), 8);
}

TEST(BoardAttach, FailuresReturnMinusOneWithTheirMessage) {
  struct Case {
    sim::PciOutcome outcome;
    const char* message;
  } cases[] = {
      {sim::PciOutcome::NoServer, "Unable to initialize PCI\n"},
      {sim::PciOutcome::NoDevice, "Unable to locate adapter\n"},
  };
  for (const auto& c : cases) {
    // The outcome must be set before the install, which takes the scenario; each row removes its
    // devices so the next starts afresh.
    sim::Scenario s;
    s.pci = c.outcome;
    sim::installSimulatedDevices(s);
    testing::internal::CaptureStderr();
    EXPECT_EQ(init_pci_board(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    sim::uninstallSimulatedDevices();
  }
}

}  // namespace
