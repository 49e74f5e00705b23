/*
 * Carries out the host's reads and writes on the simulated board's registers and ports, and lets
 * tests steer its mode, steps, keys and faults. The host's calls and the clock thread share st_,
 * so methods that touch it take m_ first, and the register and doorbell handlers expect it held. A
 * command comes in two parts: words are queued at the command port, then a doorbell value at the
 * status port makes the board take them, execute the frame and schedule the answer as an event.
 * After a write, a step, a key or a mode change, kick() wakes the clock thread.
 */
#include "sim/board.h"

#include <pthread.h>

#include <cstdio>

#include "platform/kernel/interrupt.h"

namespace sim {

namespace {

// Width is in bytes: 1 gives 0xFF, 2 gives 0xFFFF. Four and more are handled apart because
// shifting a 32-bit value by 32 is undefined.
uint32_t widthMask(int width) { return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1; }

// Merges a narrow write into a 32-bit register.
uint32_t merge(uint32_t old, uint32_t offset, uint32_t value, int width) {
  // The low two offset bits pick the byte lane. Writing 0xAB with width 1 at lane 1 gives shift 8
  // and mask 0xFF00, so 0x11223344 becomes 0x1122AB44.
  uint32_t shift = 8 * (offset & 3);
  uint32_t mask = widthMask(width) << shift;
  return (old & ~mask) | ((value << shift) & mask);
}


}  // namespace

Board::Board(const Scenario& scenario)
    : sc_(scenario), gen_(scenario.signal), log_("board"), mode_(scenario.mode), wall0_(Clock::now()) {
  st_.faults = scenario.faults;
  st_.blockFaults = scenario.blockFaults;
  for (const auto& k : scenario.keys) {
    // Keys that wait for the host get no entry in the timed events; they stay in their own list,
    // in scenario order.
    if (k.waitsForHost()) {
      st_.hostKeys.push_back(k);
      continue;
    }
    Event e;
    e.kind = Event::Key;
    // Milliseconds become nanoseconds: a key at 250 ms is due at 250000000. The cast comes first
    // to make the product 64 bits wide; 32 bits would hold only about 4 seconds.
    e.time = static_cast<uint64_t>(k.timeMs) * 1000000;
    e.status = keyStatus(k.code, k.extended);
    st_.events.emplace(e.time, e);
  }
  // Started last, once the state above is filled in, which is why the constructor can fill it
  // without the lock.
  clock_ = std::thread([this] {
    // Named apart from the host's threads, so that profiles and the live
    // benchmark count the board's cost on its own.
    pthread_setname_np(pthread_self(), "sim-board");
    clockLoop();
  });
}

// Joins the clock thread before any member goes away, since the thread uses them and destroying a
// joinable std::thread ends the program. The flag is set under the lock so that a thread checking
// it under m_ before waiting cannot miss it.
Board::~Board() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  cv_.notify_all();
  clock_.join();
}

platform::PciIdentity Board::identity() const {
  platform::PciIdentity id;
  id.vendor = kVendor;
  id.device = kDevice;
  id.irq = kIrq;
  id.bars[0] = {false, 0x100};
  id.bars[1] = {true, 0x100};
  id.bars[2] = {true, 0x8};
  id.bars[3] = {true, 0x8};
  return id;
}

// The caller holds m_. In real time the result is the wall time since wall0_, but not less than
// st_.now, so the clock does not fall behind a time the board has already reached. In the other
// modes st_.now alone counts.
uint64_t Board::nowLocked() const {
  if (mode_ != RunMode::RealTime) return st_.now;
  auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - wall0_).count();
  return std::max<uint64_t>(st_.now, static_cast<uint64_t>(std::max<int64_t>(0, wall)));
}

uint64_t Board::boardTimeNs() const {
  std::lock_guard<std::mutex> lock(m_);
  return nowLocked();
}

void Board::logLocked(const char* kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d, std::string text) {
  log_.add(LogEntry{nowLocked(), kind, a, b, c, d, std::move(text)});
}

// Takes no lock itself. The flag stays set after the notify, which a thread that is not yet
// waiting would not notice.
void Board::kick() {
  kicked_ = true;
  cv_.notify_all();
}

bool Board::interruptAsserted() {
  std::lock_guard<std::mutex> lock(m_);
  // The PCI enable gates both sources; each source also needs its own enable. The result is worked
  // out from the present state, so reading the status or clearing the DMA interrupt lowers the
  // line.
  if (!(st_.intcsr & kIntPciEnable)) return false;
  bool local = (st_.intcsr & kIntLocalEnable) && st_.presented;
  bool dma = (st_.intcsr & kIntDma1Enable) && st_.dma1Active;
  return local || dma;
}

uint32_t Board::read(int bar, uint32_t offset, int width) {
  uint32_t v = 0;
  bool released = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    switch (bar) {
      case 0:
      case 1:
        v = readBridge(offset, width);
        break;
      case 2:
        // Reading the status byte releases the status; the next one comes later.
        if (offset == kStatusPort) {
          // Must be worked out before readStatusByte(), which empties st_.presented.
          released = st_.presented.has_value() && !st_.statuses.empty();
          v = readStatusByte();
        }
        break;
      case 3:
        // The answer FIFO; an empty FIFO reads 0, so the set-up drain is harmless.
        if (!st_.answerFifo.empty()) {
          // Each read takes one whole entry, whatever its offset or width; bits beyond the width
          // are lost with it.
          v = st_.answerFifo.front();
          st_.answerFifo.pop_front();
        }
        break;
      default:
        v = 0xFFFFFFFF;
    }
  }
  // A status waits behind the one just read (an answer behind a column's,
  // say): the clock looks at once instead of at its next timed wake, which
  // on a busy machine may come long after the host's wait has run out.
  if (released) kick();
  // Also cuts the all-ones value of an unknown BAR to size: a one-byte read gives 0xFF.
  return v & widthMask(width);
}

void Board::write(int bar, uint32_t offset, uint32_t value, int width) {
  {
    std::lock_guard<std::mutex> lock(m_);
    value &= widthMask(width);
    switch (bar) {
      case 0:
      case 1:
        writeBridge(bar, offset, value, width);
        break;
      case 2:
        if (offset == kCommandPort) {
          // Each write adds one entry whatever its width, and nothing is interpreted until a
          // doorbell rings. With 4096 entries waiting, a further word is logged and dropped.
          if (st_.commandPort.size() < 4096) st_.commandPort.push_back({value, width});
          else logLocked("port-overflow", value);
        } else if (offset == kStatusPort) {
          doorbell(static_cast<uint8_t>(value));
        }
        break;
      default:
        logLocked("reg", static_cast<uint32_t>(bar), offset, value, static_cast<uint32_t>(width), "ignored");
    }
  }
  // Both calls come after m_ is released, so that the clock thread and any check through
  // interruptAsserted() can take it; the mutex is not recursive.
  kick();
  platform::irqChanged(kIrq);
}

uint32_t Board::readBridge(uint32_t offset, int width) {
  uint32_t aligned = offset & ~3u;
  uint32_t v;
  switch (aligned) {
    case kIntcsr:
      v = st_.intcsr | (st_.presented ? kIntLocalActive : 0) | (st_.dma1Active ? kIntDma1Active : 0);
      break;
    case kDmaMode1: v = st_.dmaMode1; break;
    case kDmaPadr1: v = st_.dmaPadr1; break;
    case kDmaLadr1: v = st_.dmaLadr1; break;
    case kDmaSiz1: v = st_.dmaSiz1; break;
    case kDmaDpr1: v = st_.dmaDpr1; break;
    case kDmaCsr:
      // Start and clear strobes read back 0; done is read-only.
      v = st_.dmaCsr0 | (static_cast<uint32_t>((st_.dmaCsr1 & kDmaEnable) | (st_.dmaDone ? kDmaDone : 0)) << 8);
      break;
    case kDmaThr: v = st_.dmaThr; break;
    default: {
      // Uses find() so that reading a register never written gives 0 without creating an entry.
      auto it = st_.otherRegisters.find(aligned);
      v = it == st_.otherRegisters.end() ? 0 : it->second;
    }
  }
  // Moves the addressed byte lane down: a one-byte read at kDmaCsr + 1 shifts by 8 and returns
  // channel 1's byte.
  return (v >> (8 * (offset & 3))) & widthMask(width);
}

void Board::writeBridge(int bar, uint32_t offset, uint32_t value, int width) {
  uint32_t aligned = offset & ~3u;
  logLocked("reg", static_cast<uint32_t>(bar), offset, value, static_cast<uint32_t>(width));
  switch (aligned) {
    case kIntcsr:
      // Only the enables are written; the active bits are the device's.
      st_.intcsr = merge(st_.intcsr, offset, value, width) & ~(kIntLocalActive | kIntDma1Active | (1u << 21));
      break;
    case kDmaMode1: st_.dmaMode1 = merge(st_.dmaMode1, offset, value, width); break;
    case kDmaPadr1: st_.dmaPadr1 = merge(st_.dmaPadr1, offset, value, width); break;
    case kDmaLadr1: st_.dmaLadr1 = merge(st_.dmaLadr1, offset, value, width); break;
    case kDmaSiz1: st_.dmaSiz1 = merge(st_.dmaSiz1, offset, value, width); break;
    case kDmaDpr1: st_.dmaDpr1 = merge(st_.dmaDpr1, offset, value, width); break;
    case kDmaCsr: {
      // Merges into 0, not into the stored value, because the strobes must act only on what is
      // written now. The mask shows which bytes were touched: a one-byte write at offset + 1 gives
      // 0xFF00, so channel 1 is handled and channel 0 stays as it was.
      uint32_t word = merge(0, offset, value, width);
      uint32_t mask = merge(0, offset, 0xFFFFFFFF, width);
      if (mask & 0xFF) st_.dmaCsr0 = static_cast<uint8_t>(word);
      if (mask & 0xFF00) writeDmaCsr1(static_cast<uint8_t>(word >> 8));
      break;
    }
    case kDmaThr: st_.dmaThr = merge(st_.dmaThr, offset, value, width); break;
    default:
      st_.otherRegisters[aligned] = merge(st_.otherRegisters[aligned], offset, value, width);
  }
}

// Only the enable bit is kept; the others act once. Abort is handled before start, so a byte with
// both drops the running transfer and begins a new one. Start counts only with enable in the same
// byte, and while a transfer runs it is just logged. Starting only marks the transfer as in
// flight; no data moves here.
void Board::writeDmaCsr1(uint8_t value) {
  st_.dmaCsr1 = value & kDmaEnable;
  if (value & kDmaClearInt) st_.dma1Active = false;
  if (value & kDmaAbort) st_.dmaInFlight = false;
  if ((value & kDmaStart) && (value & kDmaEnable)) {
    if (st_.dmaInFlight) {
      logLocked("dma-busy");
    } else {
      st_.dmaInFlight = true;
      st_.dmaDone = false;
      dmaWait_.reset();
    }
  }
}

// Reading consumes the status: a second read gives kNoStatus until another is presented. Emptying
// st_.presented also removes the local interrupt source that interruptAsserted() looks at.
uint8_t Board::readStatusByte() {
  if (!st_.presented) return kNoStatus;
  uint8_t b = st_.presented->byte;
  st_.presented.reset();
  presentWait_.reset();
  return b;
}

void Board::doorbell(uint8_t value) {
  logLocked("doorbell", value);
  if (value == kDoorbellCommand)
    commandDoorbell();
  else if (value == kDoorbellAnalog)
    analogDoorbell();
}

// The board's processor takes the oldest word of the command port as the frame.
void Board::commandDoorbell() {
  if (st_.commandPort.empty()) {
    logLocked("frame-missing");
    return;
  }
  // From the low byte up, the word holds target, code, argument and checksum, the sum of the other
  // three modulo 256. Target 1, code 2 and argument 3 need checksum 6, so the word is 0x06030201.
  uint32_t w = st_.commandPort.front().value;
  st_.commandPort.pop_front();
  uint8_t target = w & 0xFF, code = (w >> 8) & 0xFF, arg = (w >> 16) & 0xFF, sum = (w >> 24) & 0xFF;
  // Only with more words waiting is this a sound frame; alone in the port, the same word goes on
  // as an ordinary command.
  if (code == 25 && target == 0xFF && !st_.commandPort.empty()) {
    soundFrame(arg, sum);
    return;
  }
  // A frame with a wrong checksum is neither executed nor answered, and it does not reach
  // takeFault(). The BadChecksum fault treats a good frame the same way.
  if (sum != static_cast<uint8_t>(target + code + arg)) {
    logLocked("bad-checksum", target, code, arg, sum);
  } else if (const AnswerFault* f = takeFault(code); f && f->kind == AnswerFault::BadChecksum) {
    logLocked("bad-checksum", target, code, arg, sum, "fault");
  } else {
    AnswerFault fault = f ? *f : AnswerFault{};
    logLocked("frame", target, code, arg, sum);
    st_.framesSinceKey.set(code);
    st_.lastFrameOrKeyNs = nowLocked();
    uint16_t size = 0;
    // Runs before the fault kind is looked at, so with NoAnswer the command still takes effect and
    // only its answer is missing.
    uint8_t result = execute(target, code, arg, size);
    if (f && fault.kind == AnswerFault::NoAnswer) {
      logLocked("fault", code, 0, 0, 0, "no answer");
    } else {
      uint8_t echo = code;
      int latency = sc_.answerLatencyUs;
      if (f && fault.kind == AnswerFault::WrongEcho) {
        echo = 0x7F;
        logLocked("fault", code, echo, 0, 0, "wrong echo");
      }
      if (f && fault.kind == AnswerFault::LateAnswer) {
        latency = fault.latencyUs;
        logLocked("fault", code, static_cast<uint32_t>(latency), 0, 0, "late answer");
      }
      Event e;
      e.kind = Event::Answer;
      // Latency is in microseconds and board time in nanoseconds; a negative latency counts as 0.
      e.time = nowLocked() + static_cast<uint64_t>(std::max(0, latency)) * 1000;
      e.status.byte = 0xF2;
      e.status.discard = 0xF2F2;
      // Result in the top byte, echoed code in the next, size in the low 16 bits: result 0, echo 5
      // and size 640 give 0x00050280.
      e.status.word = static_cast<uint32_t>(result) << 24 | static_cast<uint32_t>(echo) << 16 | size;
      schedule(e);
    }
  }
  // One doorbell handles one frame. Leftover words are dropped so that the next frame starts at
  // the front of the port.
  if (!st_.commandPort.empty()) {
    logLocked("stray-words", static_cast<uint32_t>(st_.commandPort.size()));
    st_.commandPort.clear();
  }
}

void Board::soundFrame(uint8_t n, uint8_t checksum) {
  // The same checksum rule with target 0xFF and code 25: for n = 4 the sum is 284, which is 28
  // modulo 256.
  if (checksum != static_cast<uint8_t>(0xFF + 25 + n)) {
    logLocked("bad-checksum", 0xFF, 25, n, checksum, "sound frame");
    st_.commandPort.clear();
    return;
  }
  // The frame announces n pairs, so n = 4 wants 8 words, of which the low 16 bits are kept. If
  // fewer wait, the shortage is logged and the frame still counts with what came.
  size_t want = 2u * n;
  std::vector<uint16_t> samples;
  while (!st_.commandPort.empty() && samples.size() < want) {
    samples.push_back(static_cast<uint16_t>(st_.commandPort.front().value));
    st_.commandPort.pop_front();
  }
  if (samples.size() < want) logLocked("sound-short", n, static_cast<uint32_t>(samples.size()));
  ++st_.soundFrames;
  logLocked("sound", n, static_cast<uint32_t>(samples.size()));
  st_.lastSoundFrame = std::move(samples);
  if (!st_.commandPort.empty()) {
    logLocked("stray-words", static_cast<uint32_t>(st_.commandPort.size()));
    st_.commandPort.clear();
  }
}

// The analog-output doorbell takes the oldest word of the port as the value.
void Board::analogDoorbell() {
  if (st_.commandPort.empty()) {
    logLocked("analog-missing");
    return;
  }
  st_.analogWord = st_.commandPort.front().value;
  // Takes a single word; those behind it stay queued for the next doorbell.
  st_.commandPort.pop_front();
  ++st_.analogWords;
  logLocked("analog", st_.analogWord);
}

// ---- test and tool interface ----

RunMode Board::mode() const {
  std::lock_guard<std::mutex> lock(m_);
  return mode_;
}

void Board::setMode(RunMode mode) {
  {
    std::lock_guard<std::mutex> lock(m_);
    // Fixes the present time under the old mode; nowLocked() depends on mode_, so this must come
    // before the change.
    st_.now = nowLocked();
    mode_ = mode;
    // Real time goes on from the board's present time.
    wall0_ = Clock::now() - std::chrono::nanoseconds(st_.now);
    logLocked("mode", static_cast<uint32_t>(mode));
  }
  kick();
}

void Board::setHostPacer(std::function<bool()> ready) {
  {
    std::lock_guard<std::mutex> lock(m_);
    pacer_ = std::move(ready);
  }
  kick();
}

void Board::step(int n) {
  {
    std::lock_guard<std::mutex> lock(m_);
    st_.stepCredits += n;
  }
  kick();
}

bool Board::stepAndWait(int n, std::chrono::milliseconds timeout) {
  // One deadline covers all n steps, not each step.
  auto deadline = Clock::now() + timeout;
  for (int i = 0; i < n; ++i) {
    step(1);
    // Wait for the credit to be used, then for the host to be done with it.
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(m_);
        // Waits for no credits at all, so credits left from an earlier step() must be used up too.
        // The lock is released between looks to let the clock thread work.
        if (st_.stepCredits == 0) break;
      }
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // With no time left the wait is 0, not negative, and waitIdle() still looks once, so a host
    // that is already idle passes.
    if (!waitIdle(std::max(left, std::chrono::milliseconds(0)))) return false;
  }
  return true;
}

bool Board::waitIdle(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (hostIdleLocked()) return true;
    }
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// This and the getters below return copies made under the lock, which later board activity does
// not change.
CommandState Board::commandState() const {
  std::lock_guard<std::mutex> lock(m_);
  return st_.cmd;
}

int64_t Board::columnsProduced() const {
  std::lock_guard<std::mutex> lock(m_);
  return st_.columns;
}

int64_t Board::overruns() const {
  std::lock_guard<std::mutex> lock(m_);
  return static_cast<int64_t>(st_.overruns);
}

int64_t Board::columnsDropped() const {
  std::lock_guard<std::mutex> lock(m_);
  return static_cast<int64_t>(st_.columnsDropped);
}

uint32_t Board::analogWord() const {
  std::lock_guard<std::mutex> lock(m_);
  return st_.analogWord;
}

uint64_t Board::analogWords() const {
  std::lock_guard<std::mutex> lock(m_);
  return st_.analogWords;
}

uint64_t Board::soundFrames() const {
  std::lock_guard<std::mutex> lock(m_);
  return st_.soundFrames;
}

std::vector<uint16_t> Board::lastSoundFrame() const {
  std::lock_guard<std::mutex> lock(m_);
  return st_.lastSoundFrame;
}

// Needs no kick: the list is consulted when a command frame comes in, so an answer already
// scheduled is not affected.
void Board::addAnswerFault(const AnswerFault& fault) {
  std::lock_guard<std::mutex> lock(m_);
  st_.faults.push_back(fault);
}

void Board::addBlockFault(const BlockFault& fault) {
  std::lock_guard<std::mutex> lock(m_);
  st_.blockFaults.push_back(fault);
}

void Board::clearFaults() {
  std::lock_guard<std::mutex> lock(m_);
  st_.faults.clear();
  st_.blockFaults.clear();
}

void Board::setAnswerLatencyUs(int us) {
  std::lock_guard<std::mutex> lock(m_);
  // Changes the board's own copy of the scenario. Answers already scheduled keep the time they
  // were given.
  sc_.answerLatencyUs = us;
}

void Board::pressKey(int code, bool extended) {
  {
    std::lock_guard<std::mutex> lock(m_);
    logLocked("key", static_cast<uint32_t>(code), extended ? 1 : 0);
    // Goes straight to the status queue, not through st_.events as the scenario's timed keys do.
    queueStatus(keyStatus(code, extended));
  }
  kick();
}

}  // namespace sim
