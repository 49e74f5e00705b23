/*
 * Runs interrupt handlers on one detached dispatcher thread, started by the first kick. It asks
 * the level source of each known line that is unmasked and has handlers, and calls those handlers
 * while the level reads true. A returned SIGEV_INTR event sets the attaching thread's pending
 * flag, which InterruptWait clears. Handlers run under the recursive interrupt lock, while s.m
 * guards the tables. Where both are held the interrupt lock comes first, and s.m is released
 * before a handler or level function is called, so that these can take it themselves.
 */
#include "platform/kernel/interrupt.h"

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/kernel/timer_timeout.h"

namespace {

// The one interrupt lock, recursive for its owner.
struct InterruptLockState {
  std::mutex m;
  std::condition_variable cv;
  std::thread::id owner;
  int depth = 0;
};

InterruptLockState& interruptLock() {
  static auto* s = new InterruptLockState;
  return *s;
}

struct Attachment {
  int irq;
  InterruptHandler handler;
  void* area;
  std::thread::id owner;
};

// One per thread, not per attachment. The pending flag is a bool, so three events before a wait
// leave one wake-up.
struct Waiter {
  bool pending = false;
  int blocked = 0;
};

using LevelFn = std::shared_ptr<std::function<bool()>>;

struct Interrupts {
  std::mutex m;
  std::condition_variable waitCv;
  std::condition_variable kickCv;
  // Set under m and cleared only by the dispatcher, so a kick that comes while lines are being
  // serviced is kept for its next pass.
  bool kicked = false;
  bool dispatcherStarted = false;
  int nextId = 1;
  std::map<int, Attachment> attachments;
  std::map<std::thread::id, Waiter> waiters;
  std::map<int, LevelFn> levels;
  std::map<int, int> masks;
  std::set<int> inHandler;
};

// Never destroyed: the dispatcher thread outlives static destruction.
Interrupts& state() {
  static auto* s = new Interrupts;
  return *s;
}

// Calls the handlers of one line for as long as its level stays asserted.
void serviceLine(Interrupts& s, int irq) {
  // With a level that needs three handler calls, rounds 0 to 2 call the handlers and round 3 finds
  // the line low and returns. The tables are read afresh each round, so a mask or detach takes
  // effect between rounds.
  for (int round = 0;; ++round) {
    InterruptDisable();
    LevelFn level;
    std::vector<std::pair<int, Attachment>> handlers;
    {
      std::lock_guard<std::mutex> lock(s.m);
      auto it = s.levels.find(irq);
      // A masked line leaves level empty, which ends the service below without asking the device.
      if (it != s.levels.end() && s.masks[irq] == 0) level = it->second;
      for (const auto& [id, a] : s.attachments)
        if (a.irq == irq) handlers.emplace_back(id, a);
      // Covers the gap between the handler clearing its device and the pending flag being set;
      // irqEventPending reports true throughout.
      if (level && !handlers.empty()) s.inHandler.insert(irq);
    }
    if (!level || handlers.empty() || !(*level)()) {
      std::lock_guard<std::mutex> lock(s.m);
      s.inHandler.erase(irq);
      InterruptEnable();
      return;
    }
    std::vector<std::thread::id> woken;
    for (auto& [id, a] : handlers) {
      const struct sigevent* ev = a.handler(a.area, id);
      if (ev && ev->sigev_notify == SIGEV_INTR) woken.push_back(a.owner);
    }
    {
      std::lock_guard<std::mutex> lock(s.m);
      s.inHandler.erase(irq);
      for (auto owner : woken) s.waiters[owner].pending = true;
    }
    if (!woken.empty()) s.waitCv.notify_all();
    InterruptEnable();
    // A handler that never clears its source would hold the line for ever.
    if (round > 1000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void dispatcherLoop() {
  // Named for profiles: it runs the host's handlers, as a kernel would.
  pthread_setname_np(pthread_self(), "irq-dispatch");
  Interrupts& s = state();
  for (;;) {
    std::vector<int> lines;
    {
      std::unique_lock<std::mutex> lock(s.m);
      // The 20 ms limit makes the dispatcher look at the levels even without a kick, so a change
      // nobody announced is still found.
      s.kickCv.wait_for(lock, std::chrono::milliseconds(20), [&] { return s.kicked; });
      s.kicked = false;
      // Copied because serviceLine takes s.m itself and the map may change once the lock is gone.
      for (const auto& [irq, level] : s.levels) lines.push_back(irq);
    }
    for (int irq : lines) serviceLine(s, irq);
  }
}

// Called with s.m held.
void startDispatcher(Interrupts& s) {
  if (s.dispatcherStarted) return;
  s.dispatcherStarted = true;
  std::thread(dispatcherLoop).detach();
}

void kick(Interrupts& s) {
  {
    std::lock_guard<std::mutex> lock(s.m);
    s.kicked = true;
    startDispatcher(s);
  }
  s.kickCv.notify_one();
}

}  // namespace

int InterruptAttach(int intr, InterruptHandler handler, const void* area, int, unsigned) {
  if (!handler || intr < 0) {
    errno = EINVAL;
    return -1;
  }
  Interrupts& s = state();
  int id;
  {
    std::lock_guard<std::mutex> lock(s.m);
    id = s.nextId++;
    s.attachments[id] = Attachment{intr, handler, const_cast<void*>(area), std::this_thread::get_id()};
    // Creates the thread's entry if it is missing; an existing one keeps its pending event.
    s.waiters[std::this_thread::get_id()];
  }
  kick(s);
  return id;
}

int InterruptDetach(int id) {
  Interrupts& s = state();
  // Taking the interrupt lock waits for a handler call in progress to end.
  InterruptDisable();
  int rc;
  {
    std::lock_guard<std::mutex> lock(s.m);
    rc = s.attachments.erase(id) ? 0 : -1;
  }
  InterruptEnable();
  if (rc != 0) errno = EINVAL;
  return rc;
}

int InterruptWait(int, const uint64_t*) {
  Interrupts& s = state();
  // Taken before anything else, so the armed time-out is used up even when an event is already
  // pending and the wait returns at once.
  auto deadline = platform::takeTimeout(_NTO_TIMEOUT_INTR);
  std::unique_lock<std::mutex> lock(s.m);
  // The reference stays valid while the lock is released in the wait: map nodes do not move, and
  // waiters are never erased.
  Waiter& w = s.waiters[std::this_thread::get_id()];
  ++w.blocked;
  auto ready = [&] { return w.pending; };
  bool woke = true;
  if (deadline)
    woke = s.waitCv.wait_until(lock, *deadline, ready);
  else
    s.waitCv.wait(lock, ready);
  --w.blocked;
  if (!woke) {
    errno = ETIMEDOUT;
    return -1;
  }
  w.pending = false;
  return 0;
}

int InterruptMask(int intr, int) {
  Interrupts& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  return ++s.masks[intr];
}

int InterruptUnmask(int intr, int) {
  Interrupts& s = state();
  int depth;
  {
    std::lock_guard<std::mutex> lock(s.m);
    int& m = s.masks[intr];
    // Stops at zero, so a surplus unmask cannot cancel a later mask. After two masks the first
    // unmask returns 1 and the line stays masked; the second returns 0.
    if (m > 0) --m;
    depth = m;
  }
  // A line asserted while it was masked gets its handlers called now, without waiting for the next
  // timed look.
  kick(s);
  return depth;
}

void InterruptDisable() {
  auto& l = interruptLock();
  auto me = std::this_thread::get_id();
  std::unique_lock<std::mutex> lock(l.m);
  if (l.depth > 0 && l.owner == me) {
    ++l.depth;
    return;
  }
  l.cv.wait(lock, [&] { return l.depth == 0; });
  l.owner = me;
  l.depth = 1;
}

void InterruptEnable() {
  auto& l = interruptLock();
  bool released = false;
  {
    std::lock_guard<std::mutex> lock(l.m);
    // A call from a thread that does not hold the lock changes nothing.
    if (l.depth == 0 || l.owner != std::this_thread::get_id()) return;
    if (--l.depth == 0) {
      l.owner = std::thread::id();
      released = true;
    }
  }
  if (released) l.cv.notify_one();
}

// The interrupt lock is taken first and given back last, so no handler runs while the spin value
// is held. The spin part is not recursive: a thread must not take the same one twice.
void InterruptLock(intrspin_t* spin) {
  InterruptDisable();
  while (spin->value.exchange(1, std::memory_order_acquire) != 0) std::this_thread::yield();
}

void InterruptUnlock(intrspin_t* spin) {
  spin->value.store(0, std::memory_order_release);
  InterruptEnable();
}

namespace platform {

void irqSetLevelSource(int intr, std::function<bool()> level) {
  Interrupts& s = state();
  {
    std::lock_guard<std::mutex> lock(s.m);
    // Held by shared pointer so that a function the dispatcher is calling survives being replaced
    // here.
    s.levels[intr] = std::make_shared<std::function<bool()>>(std::move(level));
  }
  kick(s);
}

void irqRelease(int intr) {
  Interrupts& s = state();
  // The dispatcher collects and calls level functions and handlers under this lock. Once a call
  // from outside a handler returns, none of this line's are running or about to run, and what they
  // use can be freed.
  InterruptDisable();
  {
    std::lock_guard<std::mutex> lock(s.m);
    s.levels.erase(intr);
    s.masks.erase(intr);
    for (auto it = s.attachments.begin(); it != s.attachments.end();)
      it = it->second.irq == intr ? s.attachments.erase(it) : std::next(it);
  }
  InterruptEnable();
}

void irqChanged(int) { kick(state()); }

bool irqEventPending(int intr) {
  Interrupts& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  if (s.inHandler.count(intr)) return true;
  for (const auto& [id, a] : s.attachments) {
    auto it = s.waiters.find(a.owner);
    if (a.irq == intr && it != s.waiters.end() && it->second.pending) return true;
  }
  return false;
}

bool irqWaiterReady(int intr) {
  Interrupts& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  // Tells a line with no attachments, which counts as ready, from one whose threads are all busy
  // or already have an event pending.
  bool any = false;
  for (const auto& [id, a] : s.attachments) {
    if (a.irq != intr) continue;
    any = true;
    auto it = s.waiters.find(a.owner);
    if (it != s.waiters.end() && it->second.blocked > 0 && !it->second.pending) return true;
  }
  return !any;
}

bool irqAttached(int intr) {
  Interrupts& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  for (const auto& [id, a] : s.attachments)
    if (a.irq == intr) return true;
  return false;
}

}  // namespace platform
