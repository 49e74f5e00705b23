// The simulated Doppler board's state: the bridge's registers, the board's
// command state, its status and answer queues and its pending events. One
// struct, changed only under the board's mutex.
#pragma once
#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "sim/scenario.h"

namespace sim {

// Bridge register offsets (BAR0 memory and BAR1 I/O alias the same file).
enum BridgeRegister : uint32_t {
  kIntcsr = 0x68,
  kDmaMode1 = 0x94,
  kDmaPadr1 = 0x98,
  kDmaLadr1 = 0x9C,
  kDmaSiz1 = 0xA0,
  kDmaDpr1 = 0xA4,
  kDmaCsr = 0xA8,
  kDmaThr = 0xB0,
};

// INTCSR bits.
constexpr uint32_t kIntPciEnable = 1u << 8;
constexpr uint32_t kIntLocalEnable = 1u << 11;
constexpr uint32_t kIntLocalActive = 1u << 15;
constexpr uint32_t kIntDma1Enable = 1u << 19;
constexpr uint32_t kIntDma1Active = 1u << 22;
// DMACSR1 bits (second byte of the 32-bit word at 0xA8).
constexpr uint8_t kDmaEnable = 0x01, kDmaStart = 0x02, kDmaAbort = 0x04, kDmaClearInt = 0x08, kDmaDone = 0x10;
// DMAMODE1: done interrupt enable.
constexpr uint32_t kDmaModeDoneInt = 1u << 10;

// BAR2 and BAR3 layout.
constexpr uint32_t kCommandPort = 0;  // BAR2 +0: command words
constexpr uint32_t kStatusPort = 4;   // BAR2 +4: status byte (read) and doorbell (write)
constexpr uint8_t kDoorbellCommand = 0xF0;
constexpr uint8_t kDoorbellAnalog = 0xF1;
// The status byte read when no status is pending: in no group the handlers act on.
constexpr uint8_t kNoStatus = 0xC0;

constexpr size_t kLocalBlockSize = 2048;
constexpr uint64_t kColumnNs = 5000000;

struct UnitState {
  uint8_t probeCode = 0;  // 0: not configured
  uint8_t gates = 1;
  uint8_t power = 0;
  uint8_t window = 0;
  uint8_t depthRelative = 0;
  uint8_t gap = 0;
  uint8_t emboliMode = 0;
  uint8_t modeM = 0;
  uint8_t gainModeM = 0;
  uint8_t depthModeM = 0;
  uint8_t mode8S = 0;
  uint8_t gainMode8S = 0;
  uint8_t pulses = 0;
};

struct ChannelState {
  uint8_t sound = 0;
  uint8_t gain = 7;
  uint8_t filter = 0;
};

// What the board's commands have set.
struct CommandState {
  uint8_t prf = 250;
  uint8_t modeHS = 0;
  bool running = false;
  uint8_t volume = 0;
  uint8_t soundTrack = 0;
  uint8_t playback = 0;
  uint8_t soundBufferSize = 0;
  uint32_t soundBuffersReady = 0;
  UnitState units[2];
  ChannelState channels[4];
  std::map<uint8_t, uint8_t> analogOutputs;  // command 64: target -> value
  uint32_t starts = 0;                       // start commands since creation
  uint32_t epldResets = 0;
};

// One board status: the byte, and for the 0xF0 group the two words the
// handler reads from the answer FIFO.
struct Status {
  uint8_t byte = 0;
  uint16_t discard = 0;
  uint32_t word = 0;
  std::shared_ptr<std::vector<uint8_t>> block;  // column ready: the block to transfer
  bool extended() const { return (byte & 0xF0) == 0xF0; }
};

struct Event {
  enum Kind { Column, Playback, Key, Answer };
  Kind kind = Column;
  uint64_t time = 0;
  Status status;      // Key, Answer
  bool automatic() const { return kind == Answer; }
};

// The status of a front-keyboard key: simple code 0-63, or an extended one.
inline Status keyStatus(int code, bool extended) {
  Status s;
  s.byte = extended ? 0xF4 : static_cast<uint8_t>(code & 0x3F);
  if (extended) {
    s.discard = 0xF4F4;
    s.word = static_cast<uint32_t>(code & 0xFF) << 16;
  }
  return s;
}

struct PortWord {
  uint32_t value;
  int width;
};

struct BoardState {
  // Bridge.
  uint32_t intcsr = 0;  // writable bits only
  uint32_t dmaMode1 = 0, dmaPadr1 = 0, dmaLadr1 = 0, dmaSiz1 = 0, dmaDpr1 = 0, dmaThr = 0;
  uint8_t dmaCsr0 = 0;
  uint8_t dmaCsr1 = 0;  // enable bit only; done is below
  bool dmaDone = false;
  bool dma1Active = false;  // channel 1 interrupt pending
  bool dmaInFlight = false;
  std::shared_ptr<std::vector<uint8_t>> dmaBlock;  // the block of the column last signalled
  std::map<uint32_t, uint32_t> otherRegisters;

  // Board side.
  std::deque<PortWord> commandPort;
  std::optional<Status> presented;  // the status whose byte the host has not read yet
  std::deque<Status> statuses;      // waiting to be presented, one at a time
  std::deque<uint32_t> answerFifo;  // BAR3 reads
  CommandState cmd;
  int64_t columns = 0;  // columns produced since creation
  uint32_t analogWord = 0;
  uint64_t analogWords = 0;
  uint64_t soundFrames = 0;
  std::vector<uint16_t> lastSoundFrame;
  uint64_t overruns = 0;
  uint64_t columnsDropped = 0;
  bool overrunLogged = false;

  // Time and events.
  uint64_t now = 0;  // board time, ns
  std::multimap<uint64_t, Event> events;
  // Scenario keys that wait for the host's commands, in order; what they
  // wait for: the codes of the frames since the last key, and the board
  // time of the last frame or key.
  std::deque<ScheduledKey> hostKeys;
  std::bitset<256> framesSinceKey;
  uint64_t lastFrameOrKeyNs = 0;
  int stepCredits = 0;
  std::vector<AnswerFault> faults;
  std::vector<BlockFault> blockFaults;
};

}  // namespace sim
