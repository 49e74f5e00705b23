#include "devlib/board_channel.h"

#include <cstdio>
#include <chrono>
#include <thread>

#include "devlib/board_pci.h"
#include "platform/kernel/thread.h"
#include "platform/pci/io.h"

std::atomic<uint8_t> status_simple{0};
std::atomic<uint32_t> status_etendu{0};
std::atomic<uint32_t> status_answer{0};
std::atomic<int32_t> status_recept_ok{0};
intrspin_t spinner;
std::atomic<uint8_t> wait_cmd_exec{0};
int32_t flag_printf = 0;
std::mutex mutex_command;

namespace {

// Reads the acknowledge flag and the answer word as the handler left them.
void readAcknowledge(int32_t& ok, uint32_t& word) {
  InterruptLock(&spinner);
  ok = status_recept_ok.load();
  word = status_answer.load();
  InterruptUnlock(&spinner);
}

// Drops an answer read for no command now waiting, unless the handler has
// put another in its place meanwhile.
void dropAnswer(uint32_t word) {
  InterruptLock(&spinner);
  if (status_answer.load() == word) status_recept_ok = 0;
  InterruptUnlock(&spinner);
}

uint8_t echoOf(uint32_t word) { return static_cast<uint8_t>((word >> 16) & 0xFF); }

}  // namespace

uint32_t buildCommandFrame(uint8_t target, uint8_t code, uint8_t argument) {
  uint8_t sum = static_cast<uint8_t>(target + code + argument);
  return static_cast<uint32_t>(target) | static_cast<uint32_t>(code) << 8 | static_cast<uint32_t>(argument) << 16 |
         static_cast<uint32_t>(sum) << 24;
}

void writeCommandFIFO(const uint32_t* frame) {
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  if (flag_printf == 1) std::printf("write commande FIFO :commande etendue = %lx\n", static_cast<unsigned long>(*frame));
  InterruptDisable();
  out32(io_base_8, *frame);
  out8(io_base_8 + 4, DOORBELL_COMMAND);
  InterruptEnable();
}

uint32_t sendRecupStatus(uint8_t target, uint8_t code, uint32_t argument, int) {
  std::lock_guard<std::mutex> command(mutex_command);
  status_recept_ok = 0;
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  uint32_t frame = buildCommandFrame(target, code, static_cast<uint8_t>(argument));
  writeCommandFIFO(&frame);

  int32_t ok = 0;
  uint32_t word = 0;
  // The wait is 100 ms of the clock, not 100 naps: on a busy machine each nap
  // oversleeps, and a wait counted in naps would take a late answer that
  // the board's own timing says is past it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  // An answer that does not echo this command is the late answer of an
  // earlier one whose wait ran out (it was sent again and answered): taken
  // as this command's answer it would make this command miss and be sent
  // again, its own answer then fall on the next command, and so on down
  // the sequence. It is dropped and the wait goes on.
  readAcknowledge(ok, word);
  while ((ok != 1 || echoOf(word) != code) && std::chrono::steady_clock::now() < end) {
    if (ok == 1) {
      if (flag_printf == 1) std::printf("late answer to command %u dropped\n", echoOf(word));
      dropAnswer(word);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    readAcknowledge(ok, word);
  }
  if (ok == 1 && echoOf(word) != code) ok = 0;
  if (ok != 1) {
    if (flag_printf == 1) {
      std::printf("sortie en time out : i>250");
      std::printf("status_simple = %x\n", status_simple.load());
    }
    return BOARD_ANSWER_TIMEOUT;
  }
  if (flag_printf == 1) std::printf("sendRecupStatus : status_simple ok= %x\n", status_simple.load());
  status_simple.fetch_and(0x00);
  status_etendu.fetch_and(0);
  return word;
}

int readStatus(BoardAnswer* answer, uint32_t word) {
  answer->size = static_cast<uint16_t>(word & 0xFFFF);
  answer->echo = static_cast<uint8_t>((word >> 16) & 0xFF);
  answer->result = static_cast<uint8_t>((word >> 24) & 0xFF);
  if (flag_printf == 1)
    std::printf("size : %x, commande : %x, arg/res : %x\n", answer->size, answer->echo, answer->result);
  return answer->result;
}

void sendBufferSound(uint32_t n, const uint16_t* samples) {
  std::lock_guard<std::mutex> command(mutex_command);
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  uint32_t header = buildCommandFrame(TARGET_BOARD, CMD_SOUND_BUFFER_READY, static_cast<uint8_t>(n));
  // The whole frame with the handler held off: an analog-output word landing
  // among the samples would be taken for one of them.
  InterruptDisable();
  out32(io_base_8, header);
  for (uint32_t i = 0; i < 2 * n; ++i) out16(io_base_8, samples[i]);
  out8(io_base_8 + 4, DOORBELL_COMMAND);
  InterruptEnable();
}

int getCodeKavirex(int unit) { return unit << 4; }

int getCodeDP(int channel) {
  switch (channel) {
    case 1: return 1;
    case 2: return 16;
    case 3: return 17;
    default: return 0;
  }
}

bool readBoardAnswer(uint8_t s) {
  if ((s & 0xF0) != 0xF0) return false;
  (void)in16(io_base_16);
  status_etendu = in32(io_base_16);
  // The answer word is kept apart: the word of a column status coming
  // before the command's wait reads it must not stand in for the answer.
  if ((s & 0xF2) == 0xF2) {
    status_answer = status_etendu.load();
    status_recept_ok = 1;
  }
  return true;
}
