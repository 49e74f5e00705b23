// Board attach: finds the Doppler board's PCI bridge, maps its four regions,
// allocates the DMA buffer and programs DMA channel 1 once, every bridge
// interrupt left off. Called once by each program's interrupt thread.
#pragma once
#include <cstdint>

#include "platform/pci/mmio.h"

// Bridge register offsets, from PciBaseAddr0 or from io_config_register_PCI.
constexpr uint32_t REG_INTCSR = 0x68;
constexpr uint32_t REG_DMAMODE1 = 0x94;
constexpr uint32_t REG_DMAPADR1 = 0x98;
constexpr uint32_t REG_DMALADR1 = 0x9C;
constexpr uint32_t REG_DMASIZ1 = 0xA0;
constexpr uint32_t REG_DMADPR1 = 0xA4;
constexpr uint32_t REG_DMACSR = 0xA8;
constexpr uint32_t REG_DMATHR = 0xB0;

// INTCSR bits.
constexpr uint32_t INTCSR_PCI_ENABLE = 0x100;         // bit 8
constexpr uint32_t INTCSR_ENABLE_ALL = 0x80900;       // PCI, local input and DMA channel 1 enables
constexpr uint32_t INTCSR_LOCAL_ACTIVE = 1u << 15;
constexpr uint32_t INTCSR_DMA1_ACTIVE = 1u << 22;
// DMACSR word: channel 1 enable + start, channel 1 clear interrupt.
constexpr uint32_t DMACSR1_START = 0x300;
constexpr uint32_t DMACSR1_CLEAR_INT = 0x800;

constexpr uint32_t PLX_VENDOR_ID = 0x10B5;
constexpr uint32_t PLX_DEVICE_ID = 0x5406;
constexpr int SIZE_BUFFER_DMA = 2048;
constexpr int SIZE_BUFFER_DMA_MAX = 2048;

// Board globals: written by init_pci_board, read by the command channel and
// the interrupt thread and handler.
extern uint8_t* PciBaseAddr0;  // BAR0 mapping: reach it through platform::MmioPtr
extern uintptr_t io_config_register_PCI;
extern uintptr_t io_base_8;
extern uintptr_t io_base_16;
extern uint8_t int_IRQ;
extern uint8_t* bufferPCI;
extern uint64_t bufferPCIphy;
extern platform::MmioPtr<uint32_t> regIntcontrol;
extern platform::MmioPtr<uint32_t> regDMA_desc_ptr_channel1;
extern int32_t size_transfertDMA;

// 0 when the board is attached, mapped and DMA channel 1 programmed; -1 on any failure.
int32_t init_pci_board();
// Programs DMA channel 1 for one local-to-PCI transfer of size bytes into the DMA buffer.
void initDMA1_Transfert(uint32_t size);
