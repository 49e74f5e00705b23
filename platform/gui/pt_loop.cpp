/*
 * Runs the GUI thread's loop: each pass drains kernel pulses, posted work, events and due timers
 * in that order, then reaps destroyed widgets, redraws, and sleeps if nothing was done. Callbacks
 * run with the library lock held, and the sleep gives that lock up so other threads can touch
 * widgets. Other threads feed the loop through queues guarded by one mutex and a wake flag, which
 * cuts the sleep short. Modal waits nest the same pass until their condition holds or quit is set.
 * Time comes from one clock function, so timers can follow either the real clock or one advanced
 * by hand.
 */
#include "platform/gui/pt_loop.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/gui/display.h"
#include "platform/gui/gui_internal.h"
#include "platform/kernel/channel.h"

namespace gui {

namespace {

// The library lock: recursive for its owner, fully released while the loop waits.
class LibLock {
 public:
  void lock() {
    auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> l(m_);
    // A nested call by the owner only deepens the count, so each lock() needs its own unlock().
    if (count_ > 0 && owner_ == me) {
      ++count_;
      return;
    }
    take(l, 1);
  }
  void unlock() {
    std::unique_lock<std::mutex> l(m_);
    // A call from a thread that does not own the lock is ignored.
    if (count_ == 0 || owner_ != std::this_thread::get_id()) return;
    if (--count_ == 0) {
      owner_ = {};
      cv_.notify_all();
    }
  }
  // Drops every nesting level at once and returns the depth, which the caller must hand to
  // reacquire(). Returns 0 when this thread is not the owner, and reacquire(0) then does nothing.
  int releaseAll() {
    std::unique_lock<std::mutex> l(m_);
    if (count_ == 0 || owner_ != std::this_thread::get_id()) return 0;
    int c = count_;
    count_ = 0;
    owner_ = {};
    cv_.notify_all();
    return c;
  }
  void reacquire(int c) {
    if (c <= 0) return;
    std::unique_lock<std::mutex> l(m_);
    take(l, c);
  }
  // Lets a thread waiting for the lock run before going on, so a GUI thread
  // that only polls (PtBkgdHandlerProcess in a long loop) cannot starve it.
  void yieldToWaiters() {
    std::unique_lock<std::mutex> l(m_);
    auto me = std::this_thread::get_id();
    // Yielding without a waiter would hang: take() below returns only after some other thread has
    // taken the lock and cleared yielder_.
    if (waiting_ == 0 || count_ == 0 || owner_ != me) return;
    int c = count_;
    count_ = 0;
    owner_ = {};
    yielder_ = me;
    cv_.notify_all();
    take(l, c);
  }
  bool held() {
    std::unique_lock<std::mutex> l(m_);
    return count_ > 0 && owner_ == std::this_thread::get_id();
  }

 private:
  // Waits until the lock is free and not just given up by this thread.
  void take(std::unique_lock<std::mutex>& l, int c) {
    // The caller must hold m_ through l; the wait releases it. Whoever gets the lock clears
    // yielder_, which lets the thread that yielded compete again. The depth c is restored as
    // given, so a yield at depth 2 comes back at depth 2.
    auto me = std::this_thread::get_id();
    ++waiting_;
    cv_.wait(l, [&] { return count_ == 0 && yielder_ != me; });
    --waiting_;
    yielder_ = {};
    owner_ = me;
    count_ = c;
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::thread::id owner_, yielder_;
  int count_ = 0;
  int waiting_ = 0;
};

// Removal only sets the flag: handlePulses() may be walking a copy of the list that still points
// here.
struct Input {
  PtInputCallbackProc_t fn;
  void* data;
  pid_t pid;
  bool removed = false;
};

}  // namespace
}  // namespace gui

struct PtInputId_t {
  gui::Input in;
};

// An interval of 0 makes a one-shot timer. A deleted timer stays allocated until the sweep at the
// end of handleTimers(), so a callback can delete the timer it was called for.
struct RtTimer_t {
  RtTimerCallback_t fn;
  void* data;
  int64_t due = 0;       // loop clock, 0 = disarmed
  int64_t interval = 0;
  bool deleted = false;
};

// The windows whose block_count one blocking call raised; PtUnblockWindows() lowers those same
// counts and frees the list.
struct PtBlockedList_t {
  std::vector<PtWidget_t*> windows;
};

namespace gui {

namespace {

// qm guards wake, events and work, and answers_m guards answers. The atomics can be read without
// either mutex.
struct Loop {
  LibLock lock;
  std::mutex qm;
  std::condition_variable qcv;
  bool wake = false;
  std::deque<PhEvent_t> events;
  std::deque<std::function<void()>> work;
  int chid = -1;
  std::vector<PtInputId_t*> inputs;
  std::vector<RtTimer_t*> timers;
  std::atomic<bool> quit{false};
  std::atomic<bool> virtual_clock{false};
  std::atomic<int64_t> virtual_now{0};
  std::atomic<uint64_t> pulses{0};
  std::atomic<int> last_pulse{0};
  std::atomic<uint64_t> ticks{0};
  std::atomic<int> failing_timer_creations{0};
  std::atomic<int> modal_depth{0};
  std::atomic<uint64_t> modal_entries{0};
  int next_pulse = 1;
  std::map<PtWidget_t*, PtBlockedList_t*> modal_blocks;
  std::mutex answers_m;
  std::deque<std::string> answers;
  std::atomic<uint64_t> dialogs{0};
  bool initialized = false;
};

Loop& loop() {
  static Loop* l = new Loop;  // never destroyed: threads may still use it at exit
  return *l;
}

int64_t monotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int handlePulses() {
  auto& L = loop();
  if (L.chid < 0) return 0;
  int n = 0;
  Pulse p;
  while (platform::channelTryReceive(L.chid, p)) {
    ++n;
    _pulse msg{};
    msg.code = p.code;
    msg.value.sival_int = p.value;
    // The copy keeps the iteration valid when a callback adds an input, which then gets its first
    // call with the next pulse. The removed flag is read just before the call, so an input removed
    // by an earlier callback is skipped for this same pulse.
    for (auto* id : std::vector<PtInputId_t*>(L.inputs))
      if (!id->in.removed) id->in.fn(id->in.data, 0, &msg, sizeof msg);
    L.last_pulse = p.value;
    L.pulses++;
  }
  return n;
}

int handleEvents() {
  auto& L = loop();
  int n = 0;
  for (;;) {
    PhEvent_t ev;
    {
      // The mutex covers only the pop. Delivery runs outside it because a callback may call
      // PhEmit(), which locks qm itself.
      std::lock_guard<std::mutex> g(L.qm);
      if (L.events.empty()) break;
      ev = L.events.front();
      L.events.pop_front();
    }
    deliverEvent(&ev);
    ++n;
  }
  PhEvent_t ev;
  while (display().poll(ev)) {
    deliverEvent(&ev);
    ++n;
  }
  return n;
}

int handleWork() {
  auto& L = loop();
  int n = 0;
  for (;;) {
    std::function<void()> fn;
    {
      // As with events, the function runs after qm is released so that it can post more work; such
      // work is run in this same call.
      std::lock_guard<std::mutex> g(L.qm);
      if (L.work.empty()) break;
      fn = std::move(L.work.front());
      L.work.pop_front();
    }
    fn();
    ++n;
  }
  return n;
}

// Returns 0 when no timer is armed.
int64_t nextDue() {
  int64_t best = 0;
  for (auto* t : loop().timers)
    if (!t->deleted && t->due && (!best || t->due < best)) best = t->due;
  return best;
}

int handleTimers() {
  auto& L = loop();
  int n = 0;
  // The time is read once, so timers falling due while callbacks run wait for the next pass.
  int64_t now = nowNs();
  // The list is searched afresh for each tick, because a callback may add, re-arm or delete
  // timers, and ticks thus run in order of due time. The bound ends the call even if a tiny
  // interval would keep a timer due.
  for (int guard = 0; guard < 100000; ++guard) {
    RtTimer_t* first = nullptr;
    for (auto* t : L.timers)
      if (!t->deleted && t->due && t->due <= now && (!first || t->due < first->due)) first = t;
    if (!first) break;
    // Rescheduling comes before the callback so that a re-arm or delete made inside it is the last
    // word. On the virtual clock every tick is replayed: a 30 ms timer advanced by 100 ms from its
    // arming fires at 30, 60 and 90, and is next due at 120. On the real clock, a 20 ms timer
    // running 200 ms late would still be 180 ms behind, so it restarts at now + 20 ms.
    if (first->interval > 0) {
      first->due += first->interval;
      // On the real clock a late loop does not replay every missed tick.
      if (!L.virtual_clock && first->due < now - 50'000'000) first->due = now + first->interval;
    } else {
      first->due = 0;
    }
    first->fn(first, first->data);
    L.ticks++;
    ++n;
  }
  auto& v = L.timers;
  for (auto it = v.begin(); it != v.end();) {
    if ((*it)->deleted) {
      delete *it;
      it = v.erase(it);
    } else {
      ++it;
    }
  }
  return n;
}

}  // namespace

void wakeLoop() {
  auto& L = loop();
  {
    std::lock_guard<std::mutex> g(L.qm);
    // Set under qm so the change cannot fall between the loop's test of the flag and its going to
    // sleep, which would lose the wakeup.
    L.wake = true;
  }
  L.qcv.notify_all();
}

void post(std::function<void()> fn) {
  auto& L = loop();
  {
    std::lock_guard<std::mutex> g(L.qm);
    L.work.push_back(std::move(fn));
    L.wake = true;
  }
  L.qcv.notify_all();
}

bool lockHeld() { return loop().lock.held(); }
void libLock() { loop().lock.lock(); }
void libUnlock() { loop().lock.unlock(); }

// Timer due times are on this clock, so arming and expiry have to read it through here.
int64_t nowNs() {
  auto& L = loop();
  return L.virtual_clock ? L.virtual_now.load() : monotonicNs();
}

void setVirtualClock(bool on) {
  auto& L = loop();
  // Starting from the real time keeps the due times of timers already armed meaningful. Switching
  // on again leaves the virtual time where it is.
  if (on && !L.virtual_clock) L.virtual_now = monotonicNs();
  L.virtual_clock = on;
}

void failTimerCreations(int n) { loop().failing_timer_creations = n > 0 ? n : 0; }

// Fires the timers that became due on the calling thread, before returning, rather than leaving
// them to the loop.
void advanceClock(int64_t ns) {
  auto& L = loop();
  L.virtual_now += ns;
  bool held = lockHeld();
  if (!held) libLock();
  handleTimers();
  renderWindows();
  if (!held) libUnlock();
}

uint64_t pulseCount() { return loop().pulses; }
int lastPulseValue() { return loop().last_pulse; }
uint64_t tickCount() { return loop().ticks; }
int modalDepth() { return loop().modal_depth; }

// Answers are queued first in, first out. The wakeup makes a sleeping modal wait test its
// condition again at once.
void pushAnswer(const std::string& a) {
  {
    std::lock_guard<std::mutex> g(loop().answers_m);
    loop().answers.push_back(a);
  }
  wakeLoop();
}

void clearAnswers() {
  std::lock_guard<std::mutex> g(loop().answers_m);
  loop().answers.clear();
}

// Leaves out untouched and returns false when no answer is queued.
bool takeAnswer(std::string& out) {
  std::lock_guard<std::mutex> g(loop().answers_m);
  if (loop().answers.empty()) return false;
  out = loop().answers.front();
  loop().answers.pop_front();
  return true;
}

size_t pendingAnswers() {
  std::lock_guard<std::mutex> g(loop().answers_m);
  return loop().answers.size();
}

void noteDialog(const std::string& kind, const std::string& title) {
  loop().dialogs++;
  if (getenv("TCD_DRIVER_TRACE")) fprintf(stderr, "[gui] dialog %s \"%s\"\n", kind.c_str(), title.c_str());
}
uint64_t dialogCount() { return loop().dialogs; }

// A timeout of 0 never sleeps, and a negative one sleeps up to an hour before returning. Any
// handled item also skips the sleep, so the caller can test its own condition first. Returns the
// number of pulses, work items, events and ticks handled.
int processOnce(int timeout_ms) {
  auto& L = loop();
  bool held = lockHeld();
  if (!held) libLock();
  L.lock.yieldToWaiters();
  int n = handlePulses();
  n += handleWork();
  n += handleEvents();
  n += handleTimers();
  reapDestroyed();
  renderWindows();
  if (n == 0 && timeout_ms != 0 && !L.quit) {
    int64_t wait_ns = timeout_ms < 0 ? 3600'000'000'000LL : int64_t(timeout_ms) * 1'000'000;
    // The sleep is cut to the nearest deadline: with a 50 ms timeout and a timer due in 12 ms it
    // lasts at most 12 ms. Virtual deadlines are left out because sleeping does not bring them
    // closer.
    if (int64_t due = nextDue(); due && !L.virtual_clock) wait_ns = std::min(wait_ns, std::max<int64_t>(0, due - nowNs()));
    // Rectangles drawn since the last frame are shown when the next one is due.
    if (int64_t due = presentDueNs(); due && !L.virtual_clock)
      wait_ns = std::min(wait_ns, std::max<int64_t>(0, due - nowNs()));
    // An SDL window is polled for input regularly.
    if (strcmp(display().name(), "sdl") == 0) wait_ns = std::min<int64_t>(wait_ns, 10'000'000);
    // All levels must go, not just one: in a nested loop the lock is held several deep, and other
    // threads would stay shut out for the whole sleep.
    int c = L.lock.releaseAll();
    {
      std::unique_lock<std::mutex> l(L.qm);
      // The predicate also catches a wakeup that came after the queues were drained but before
      // this wait began, in which case there is no sleep.
      L.qcv.wait_for(l, std::chrono::nanoseconds(wait_ns), [&] { return L.wake || L.quit.load(); });
      L.wake = false;
    }
    L.lock.reacquire(c);
  } else if (n > 0) {
    // Clearing the flag loses nothing, since the next pass drains the queues again before it can
    // sleep.
    std::lock_guard<std::mutex> g(L.qm);
    L.wake = false;
  }
  if (!held) libUnlock();
  return n;
}

// The condition is tested with the library lock held, after each pass, and passes sleep at most 50
// ms, so a change made without a wakeup is still noticed. Returns false when quit ended the wait;
// quit stays set, so enclosing loops end too.
bool modalLoop(const std::function<bool()>& done) {
  auto& L = loop();
  bool held = lockHeld();
  if (!held) libLock();
  ++L.modal_depth;
  ++L.modal_entries;
  wakeLoop();
  bool ok = true;
  while (!done()) {
    if (L.quit) {
      ok = false;
      break;
    }
    processOnce(50);
  }
  --L.modal_depth;
  if (!held) libUnlock();
  return ok;
}

void releaseModal(PtWidget_t* w) {
  auto& L = loop();
  auto it = L.modal_blocks.find(w);
  if (it == L.modal_blocks.end()) return;
  PtBlockedList_t* list = it->second;
  // The entry goes first because PtUnblockWindows() frees the list it points to.
  L.modal_blocks.erase(it);
  PtUnblockWindows(list);
}

}  // namespace gui

using namespace gui;

int PtInit(const char*) {
  auto& L = loop();
  // The lock is still held on return. Taking it only when not yet held keeps repeated calls from
  // deepening the count.
  if (!lockHeld()) libLock();
  if (!L.initialized) {
    L.initialized = true;
    display();
  }
  return 0;
}

void PtMainLoop() {
  // Sampled before PtInit(), which may take the lock; only a lock taken by this call is given back
  // at the end.
  bool held = lockHeld();
  PtInit(nullptr);
  auto& L = loop();
  L.quit = false;
  while (!L.quit) processOnce(-1);
  if (!held) libUnlock();
}

void PtQuitMainLoop() {
  loop().quit = true;
  wakeLoop();
}

void PtExit(int status) {
  // _exit() runs no exit handlers or static destructors and flushes no stdio buffers, hence the
  // explicit flush. The mask keeps the low byte: -1 ends as 255 and 256 as 0.
  fflush(nullptr);
  _exit(status & 0xFF);
}

int PhChannelAttach(int chid, int, void*) {
  if (chid <= 0) return -1;
  loop().chid = chid;
  platform::channelSetNotifier(chid, [] { wakeLoop(); });
  // Pulses that were already waiting before the notifier was installed are picked up by this
  // wakeup.
  wakeLoop();
  return chid;
}

PtInputId_t* PtAppAddInput(PtAppContext_t, pid_t pid, PtInputCallbackProc_t fn, void* data) {
  if (!fn) return nullptr;
  auto* id = new PtInputId_t{Input{fn, data, pid}};
  loop().inputs.push_back(id);
  return id;
}

void PtAppRemoveInput(PtAppContext_t, PtInputId_t* id) {
  if (id) id->in.removed = true;
}

// Codes run -1, -2, -3 and so on, so 0 stays free to mean "no pulse" in PtPulseArm().
int PtAppCreatePulse(PtAppContext_t, int) { return -(loop().next_pulse++); }
int PtAppDeletePulse(PtAppContext_t, int) { return 0; }
int PtPulseArm(PtAppContext_t, int pulse, struct sigevent* ev) {
  if (!pulse) return -1;
  if (ev) {
    ev->sigev_notify = SIGEV_SIGNAL;  // filled for callers that keep it; pulses travel by channel
    ev->sigev_value.sival_int = pulse;
  }
  return 0;
}

int PtEnter(int) {
  libLock();
  return 0;
}
int PtLeave(int) {
  libUnlock();
  return 0;
}

int PtBkgdHandlerProcess() { return processOnce(0); }

int PtFlush() {
  bool held = lockHeld();
  if (!held) libLock();
  reapDestroyed();
  renderWindows();
  // The program asks for the screen now, often before work that holds the
  // loop: what it drew is shown without waiting for the next frame.
  presentScreen(true);
  if (!held) libUnlock();
  return 0;
}

RtTimer_t* RtTimerCreate(clockid_t, short, RtTimerCallback_t fn, void* data) {
  if (!fn) return nullptr;
  auto& L = loop();
  // A failed exchange reloads n, so concurrent callers each use up a separate failure. After
  // failTimerCreations(2) the next two creations return null and the third succeeds.
  for (int n = L.failing_timer_creations.load(); n > 0;)
    if (L.failing_timer_creations.compare_exchange_weak(n, n - 1)) return nullptr;
  auto* t = new RtTimer_t{fn, data};
  loop().timers.push_back(t);
  return t;
}

// The old setting is stored before anything changes, even when v is null and the call returns -1.
// A first delay of zero or less disarms the timer. The wakeup makes a sleeping loop work out its
// deadline again.
int RtTimerSetTime(RtTimer_t* t, int, const RtTimerValue_t* v, RtTimerValue_t* ov) {
  if (!t || t->deleted) return -1;
  if (ov) RtTimerGetTime(t, ov);
  if (!v) return -1;
  int64_t first = int64_t(v->it_value.tv_sec) * 1'000'000'000 + v->it_value.tv_nsec;
  t->interval = int64_t(v->it_interval.tv_sec) * 1'000'000'000 + v->it_interval.tv_nsec;
  t->due = first > 0 ? nowNs() + first : 0;
  wakeLoop();
  return 0;
}

int RtTimerGetTime(RtTimer_t* t, RtTimerValue_t* v) {
  if (!t || !v) return -1;
  // Both a disarmed and an overdue timer report zero time left.
  int64_t left = t->due ? std::max<int64_t>(0, t->due - nowNs()) : 0;
  v->it_value.tv_sec = left / 1'000'000'000;
  v->it_value.tv_nsec = left % 1'000'000'000;
  v->it_interval.tv_sec = t->interval / 1'000'000'000;
  v->it_interval.tv_nsec = t->interval % 1'000'000'000;
  return 0;
}

int RtTimerDelete(RtTimer_t* t) {
  if (!t) return -1;
  t->deleted = true;
  t->due = 0;
  return 0;
}

int PhEmit(const PhEvent_t* event, const PhRect_t*, const void* data) {
  if (!event) return -1;
  PhEvent_t ev = *event;
  // Bytes beyond the event's own data field are cut off. Without separate data, the bytes already
  // in the event are sent.
  if (data && event->data_len) memcpy(&ev.data, data, std::min<size_t>(event->data_len, sizeof ev.data));
  auto& L = loop();
  {
    std::lock_guard<std::mutex> g(L.qm);
    L.events.push_back(ev);
    L.wake = true;
  }
  L.qcv.notify_all();
  return 0;
}

PtBlockedList_t* PtBlockWindow(PtWidget_t* w, unsigned short cursor, PgColor_t) {
  w = windowOf(w);
  if (!w) return nullptr;
  auto* list = new PtBlockedList_t;
  ++w->block_count;
  w->cursor = cursor;
  list->windows.push_back(w);
  return list;
}

// Menus and windows that are not visible are left alone. The caller owns the returned list, which
// may be empty, and ends the block by passing it to PtUnblockWindows().
PtBlockedList_t* PtBlockAllWindows(PtWidget_t* skip, unsigned short cursor, PgColor_t) {
  auto* list = new PtBlockedList_t;
  PtWidget_t* skipw = windowOf(skip);
  for (auto* w : topWindows()) {
    if (w == skipw || !visible(w) || PtWidgetIsClass(w, PtMenu)) continue;
    ++w->block_count;
    w->cursor = cursor;
    list->windows.push_back(w);
  }
  return list;
}

int PtUnblockWindows(PtBlockedList_t* list) {
  if (!list) return -1;
  // Windows destroyed meanwhile are skipped: only live top-level ones count.
  bool unblocked = false;
  for (auto* w : list->windows) {
    bool alive = false;
    // Pointers are only compared until the window is known to be alive. Blocks nest: a window
    // blocked twice goes from 2 to 1 here and keeps its cursor and its block until the second list
    // is released.
    forEachWidget([&](PtWidget_t* x) { alive |= (x == w); });
    if (alive && w->block_count > 0 && --w->block_count == 0) {
      w->cursor = 0;
      unblocked = true;
    }
  }
  delete list;
  // A window blocked while another program ran takes the keyboard back.
  if (unblocked) display().takeFocus();
  return 0;
}

int PtWindowIsBlocked(PtWidget_t* w) {
  w = windowOf(w);
  return w && w->block_count > 0 ? 1 : 0;
}

int PtMakeModal(PtWidget_t* w, unsigned short cursor, PgColor_t color) {
  w = windowOf(w);
  if (!w) return -1;
  // A repeated call for the same window first undoes its earlier block; otherwise the other
  // windows would be counted twice and the old list lost.
  releaseModal(w);
  loop().modal_blocks[w] = PtBlockAllWindows(w, cursor, color);
  return 0;
}

// If quit ends the wait, the result field is returned as it stands, so callers should set it
// beforehand.
void* PtModalBlock(PtModalCtrl_t* ctrl, unsigned) {
  if (!ctrl) return nullptr;
  ctrl->active = 1;
  modalLoop([&] { return !ctrl->active; });
  return ctrl->result;
}

int PtModalUnblock(PtModalCtrl_t* ctrl, void* result) {
  if (!ctrl) return -1;
  // The result is stored before active is cleared, since clearing it is what lets PtModalBlock()
  // return.
  ctrl->result = result;
  ctrl->active = 0;
  wakeLoop();
  return 0;
}

int PtAppPostWork(PtWorkF_t fn, void* data) {
  if (!fn) return -1;
  // Only the pointer is captured, so what data points to must live until the loop has run fn.
  post([fn, data] { fn(data); });
  return 0;
}

namespace gui {
uint64_t modalEntries() { return loop().modal_entries; }
}  // namespace gui
