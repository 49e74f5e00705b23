// The board's clock: statuses presented one at a time, DMA completions and
// timed events (columns, playback requests, keys, answers) in the three run
// modes.
#include <algorithm>

#include "platform/kernel/interrupt.h"
#include "platform/pci/dma.h"
#include "sim/board.h"
#include "sim/column_block.h"

namespace sim {

namespace {

// How long a status waits for the host's thread to take the previous
// interrupt before it comes anyway: an answer soon (the thread may be busy
// sending the very command it answers; the acknowledge flag does not depend
// on the thread), anything else only when the thread seems gone. A DMA
// completion waits too: its event must not merge with the column-ready event,
// or the thread would see only one of them.
constexpr auto kAnswerGateCap = std::chrono::milliseconds(2);
constexpr auto kStatusGateCap = std::chrono::milliseconds(200);
constexpr auto kDmaGateCap = std::chrono::milliseconds(50);
constexpr auto kPoll = std::chrono::microseconds(100);
constexpr size_t kStatusQueueMax = 32;

}  // namespace

void Board::queueStatus(Status s) {
  if (st_.statuses.size() >= kStatusQueueMax) {
    ++st_.overruns;
    if (s.byte == 0xF8) ++st_.columnsDropped;
    if (!st_.overrunLogged) logLocked("overrun", s.byte, static_cast<uint32_t>(st_.overruns));
    st_.overrunLogged = true;
    return;
  }
  st_.overrunLogged = false;
  st_.statuses.push_back(std::move(s));
}

void Board::schedule(Event e) { st_.events.emplace(e.time, std::move(e)); }

void Board::columnTick(uint64_t time) {
  if (!st_.cmd.running) return;
  int64_t column = st_.columns++;
  std::optional<BlockFaultKind> fault;
  for (auto& f : st_.blockFaults)
    if (column >= f.column && column < f.column + f.count) fault = f.kind;
  auto block = std::make_shared<std::vector<uint8_t>>(kLocalBlockSize);
  BlockInfo info = buildColumnBlock(gen_, st_.cmd, column, fault, block->data());
  logLocked("column", static_cast<uint32_t>(column), info.total, static_cast<uint32_t>(info.soundPairs[0]),
            static_cast<uint32_t>(info.soundPairs[1]), fault ? "malformed" : "");
  if (info.soundCapped) logLocked("sound-capped", static_cast<uint32_t>(column), static_cast<uint32_t>(info.soundWanted),
                                  static_cast<uint32_t>(info.soundPairs[0]));
  Status s;
  s.byte = 0xF8;
  s.discard = 0xF8F8;
  s.word = info.total;
  s.block = std::move(block);
  queueStatus(std::move(s));
  Event next;
  next.kind = Event::Column;
  next.time = time + kColumnNs;
  schedule(next);
}

void Board::fire(std::multimap<uint64_t, Event>::iterator it) {
  Event e = it->second;
  st_.events.erase(it);
  st_.now = std::max(st_.now, e.time);
  if (mode_ == RunMode::Step && !e.automatic() && st_.stepCredits > 0) --st_.stepCredits;
  switch (e.kind) {
    case Event::Column:
      columnTick(e.time);
      break;
    case Event::Playback:
      if (st_.cmd.playback) {
        Status s;
        s.byte = 0xFC;
        s.discard = 0xFCFC;
        s.word = st_.cmd.soundBufferSize;
        queueStatus(s);
        Event next;
        next.kind = Event::Playback;
        next.time = e.time + kColumnNs;
        schedule(next);
      }
      break;
    case Event::Key:
      logLocked("key", e.status.extended() ? e.status.word >> 16 : e.status.byte, e.status.extended() ? 1 : 0);
      queueStatus(e.status);
      keyCameLocked();
      break;
    case Event::Answer:
      queueStatus(e.status);
      break;
  }
}

void Board::keyCameLocked() {
  st_.framesSinceKey.reset();
  st_.lastFrameOrKeyNs = nowLocked();
}

bool Board::hostKeyDue(Clock::time_point now, Clock::time_point& wakeAt) {
  const ScheduledKey& k = st_.hostKeys.front();
  if (k.afterCode >= 0 && !st_.framesSinceKey.test(static_cast<size_t>(k.afterCode))) return false;
  uint64_t due = std::max(static_cast<uint64_t>(k.timeMs) * 1000000,
                          st_.lastFrameOrKeyNs + static_cast<uint64_t>(k.quietMs) * 1000000);
  uint64_t boardNow = nowLocked();
  if (boardNow < due) {
    // Real time: the board's time is the wall's; else it moves with columns.
    auto later = mode_ == RunMode::RealTime ? std::chrono::nanoseconds(due - boardNow) : kPoll;
    wakeAt = std::min(wakeAt, now + std::chrono::duration_cast<Clock::duration>(later));
    return false;
  }
  // A host that lags behind the columns leaves the status queue full, and a
  // full queue would lose the key: it waits for room.
  if (st_.statuses.size() >= kStatusQueueMax) {
    wakeAt = std::min(wakeAt, now + kPoll);
    return false;
  }
  if (mode_ == RunMode::RealTime) return true;
  if (mode_ == RunMode::Step && st_.stepCredits == 0) return false;
  if (hostIdleLocked() && (!pacer_ || pacer_())) return true;
  wakeAt = std::min(wakeAt, now + kPoll);
  return false;
}

void Board::fireHostKey() {
  ScheduledKey k = st_.hostKeys.front();
  st_.hostKeys.pop_front();
  if (mode_ == RunMode::Step && st_.stepCredits > 0) --st_.stepCredits;
  logLocked("key", static_cast<uint32_t>(k.code), k.extended ? 1 : 0);
  queueStatus(keyStatus(k.code, k.extended));
  keyCameLocked();
}

void Board::present() {
  if (st_.presented || st_.statuses.empty()) return;
  size_t i = presentIndex_ < st_.statuses.size() ? presentIndex_ : 0;
  Status s = std::move(st_.statuses[i]);
  st_.statuses.erase(st_.statuses.begin() + static_cast<std::ptrdiff_t>(i));
  if (s.extended()) {
    st_.answerFifo.push_back(s.discard);
    st_.answerFifo.push_back(s.word);
    while (st_.answerFifo.size() > 1024) st_.answerFifo.pop_front();
  }
  if (s.block) st_.dmaBlock = s.block;
  logLocked(s.byte == 0xF2 ? "answer" : "status", s.byte, s.word);
  st_.presented = std::move(s);
  presentWait_.reset();
}

void Board::completeDma() {
  if (!st_.dmaInFlight) return;
  st_.dmaInFlight = false;
  size_t len = std::min<size_t>(st_.dmaSiz1, kLocalBlockSize);
  static const std::vector<uint8_t> empty(kLocalBlockSize, 0);
  const std::vector<uint8_t>& src = st_.dmaBlock ? *st_.dmaBlock : empty;
  bool ok = platform::dmaWrite(st_.dmaPadr1, src.data(), len);
  uint32_t column = src[0] | (src[1] << 8);
  logLocked(ok ? "dma" : "dma-error", column, static_cast<uint32_t>(len), st_.dmaPadr1);
  st_.dmaDone = true;
  if (st_.dmaMode1 & kDmaModeDoneInt) st_.dma1Active = true;
  dmaWait_.reset();
}

// The host has taken the board's last interrupt: its handler ran (the DMA
// interrupt is cleared) and its thread took the event. Else the next
// interrupt's event would merge with the last one and the thread would see
// only one of them.
bool Board::gateOpen(Clock::time_point now, std::optional<Clock::time_point>& since, Clock::duration cap) {
  bool dmaPending = (st_.intcsr & kIntDma1Enable) && st_.dma1Active;
  if (!dmaPending && !platform::irqEventPending(kIrq)) return true;
  if (!since) since = now;
  return now - *since > cap;
}

// The host is done with everything the board signalled.
bool Board::hostIdleLocked() {
  if (st_.presented || !st_.statuses.empty() || st_.dmaInFlight) return false;
  if ((st_.intcsr & kIntDma1Enable) && st_.dma1Active) return false;
  return !platform::irqEventPending(kIrq) && platform::irqWaiterReady(kIrq);
}

Board::Action Board::decide(Clock::time_point now, Clock::time_point& wakeAt,
                            std::multimap<uint64_t, Event>::iterator& which) {
  wakeAt = now + std::chrono::milliseconds(50);
  // A transfer in progress ends before the board raises its next status, so
  // a column's data is never overwritten before its done interrupt.
  if (st_.dmaInFlight) {
    if (gateOpen(now, dmaWait_, kDmaGateCap)) return Action::DmaDone;
    wakeAt = std::min(wakeAt, now + kPoll);
  } else if (!st_.presented && !st_.statuses.empty()) {
    presentIndex_ = 0;
    if (gateOpen(now, presentWait_, kStatusGateCap)) return Action::Present;
    // An answer may pass statuses that wait for the host's thread.
    for (size_t i = 0; i < st_.statuses.size(); ++i) {
      if (st_.statuses[i].byte == 0xF2 && now - *presentWait_ > kAnswerGateCap) {
        presentIndex_ = i;
        return Action::Present;
      }
    }
    wakeAt = std::min(wakeAt, now + kPoll);
  }
  // A key waiting for the host comes after the answers due (it waits for
  // the host's commands to be done), but before the columns of the fast
  // and step modes, which are always due.
  const bool hostKeyWaits = !st_.hostKeys.empty();
  if (hostKeyWaits && mode_ != RunMode::RealTime &&
      std::none_of(st_.events.begin(), st_.events.end(), [](const auto& e) { return e.second.automatic(); }) &&
      hostKeyDue(now, wakeAt))
    return Action::HostKey;
  bool idleKnown = false, idle = false;
  for (auto it = st_.events.begin(); it != st_.events.end(); ++it) {
    const Event& e = it->second;
    if (mode_ == RunMode::RealTime) {
      auto due = wall0_ + std::chrono::nanoseconds(e.time);
      if (due > now) {
        wakeAt = std::min(wakeAt, due);
        break;
      }
      which = it;
      return Action::Fire;
    }
    // Fast and step modes: answers come at once; the rest one at a time, when
    // the host has dealt with the previous one (and, stepping, when asked).
    if (e.automatic()) {
      which = it;
      return Action::Fire;
    }
    if (mode_ == RunMode::Step && st_.stepCredits == 0) continue;
    if (!idleKnown) {
      idle = hostIdleLocked() && (!pacer_ || pacer_());
      idleKnown = true;
    }
    if (!idle) {
      wakeAt = std::min(wakeAt, now + kPoll);
      continue;
    }
    which = it;
    return Action::Fire;
  }
  if (hostKeyWaits && mode_ == RunMode::RealTime && hostKeyDue(now, wakeAt)) return Action::HostKey;
  return Action::None;
}

void Board::clockLoop() {
  std::unique_lock<std::mutex> lock(m_);
  while (!stopping_) {
    Clock::time_point wakeAt;
    std::multimap<uint64_t, Event>::iterator which;
    Action a = decide(Clock::now(), wakeAt, which);
    if (a == Action::None) {
      cv_.wait_until(lock, wakeAt, [&] { return stopping_ || kicked_.exchange(false); });
      continue;
    }
    // Board events happen with the handler held off, as a device's state
    // changes between two handler runs, never inside one.
    lock.unlock();
    InterruptDisable();
    lock.lock();
    // Decide again now that no handler can run: what was allowed a moment ago
    // may no longer be (a handler may have left an event pending).
    Clock::time_point ignored;
    a = decide(Clock::now(), ignored, which);
    switch (a) {
      case Action::Present:
        present();
        break;
      case Action::DmaDone:
        completeDma();
        break;
      case Action::Fire:
        fire(which);
        break;
      case Action::HostKey:
        fireHostKey();
        break;
      case Action::None:
        break;
    }
    lock.unlock();
    InterruptEnable();
    platform::irqChanged(kIrq);
    lock.lock();
  }
}

}  // namespace sim
