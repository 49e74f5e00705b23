/*
 * Empties the answer FIFO by discarding port reads; init_pci_board must have mapped the I/O ports
 * first.
 */
#include "devlib/board_fifo.h"

#include "devlib/board_commands.h"
#include "devlib/board_pci.h"
#include "platform/kernel/thread.h"
#include "platform/pci/io.h"

void drainBoardFIFO(int words) {
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  for (int i = 0; i < words; ++i) in32(io_base_16);
}

int clearFIFO() {
  drainBoardFIFO(512);
  in8(io_base_8 + 4);
  getVersion386();
  getVersion386();
  return 0;
}
