// Interrupts as the programs use them: a handler attached to an interrupt line
// is called level-triggered, under the one interrupt lock, from a dispatcher
// thread, asynchronously to every other thread; the event it returns wakes the
// attaching thread's InterruptWait. Events collapse: several handler returns
// before a wait give one wake-up.
//
// "Processor interrupts disabled" is the interrupt lock: while a thread holds
// it (InterruptDisable, InterruptLock) no handler runs. The lock is recursive
// for its owner thread.
#pragma once
#include <atomic>
#include <csignal>
#include <cstdint>
#include <functional>

// Notification kinds for struct sigevent beyond the system's own.
constexpr int SIGEV_INTR = 0x5100;
constexpr int SIGEV_UNBLOCK = 0x5101;
inline void SIGEV_INTR_INIT(struct sigevent* ev) { ev->sigev_notify = SIGEV_INTR; }
inline void SIGEV_UNBLOCK_INIT(struct sigevent* ev) { ev->sigev_notify = SIGEV_UNBLOCK; }

// Attach flags kept for the callers; they change nothing here.
constexpr unsigned _NTO_INTR_FLAGS_END = 0x01;
constexpr unsigned _NTO_INTR_FLAGS_PROCESS = 0x04;
constexpr unsigned _NTO_INTR_FLAGS_TRK_MSK = 0x08;

using InterruptHandler = const struct sigevent* (*)(void* area, int id);

// Attaches handler to interrupt line intr; returns an id, or -1 (errno set).
int InterruptAttach(int intr, InterruptHandler handler, const void* area, int size, unsigned flags);
// Detaches; 0, or -1 for an unknown id.
int InterruptDetach(int id);
// Blocks the calling thread until one of its attached handlers returned an event.
// 0 on a wake-up; -1 with errno ETIMEDOUT when a kernel time-out armed with
// TimerTimeout(_NTO_TIMEOUT_INTR) expires first.
int InterruptWait(int flags, const uint64_t* timeout);
// Masking of one line (nested): a masked line's handlers are not called.
int InterruptMask(int intr, int id);
int InterruptUnmask(int intr, int id);

void InterruptDisable();
void InterruptEnable();

// The spin lock taken with interrupts disabled.
struct intrspin_t {
  std::atomic<int> value{0};
};
void InterruptLock(intrspin_t* spin);
void InterruptUnlock(intrspin_t* spin);

namespace platform {

// Device side (used by the PCI layer and the simulated devices).
// The level of line intr: true while the device asserts it.
void irqSetLevelSource(int intr, std::function<bool()> level);
// Forgets the line's level source and every attachment on it (device removed).
void irqRelease(int intr);
// The device's level may have changed: the dispatcher looks again.
void irqChanged(int intr);
// True while an event returned by a handler of line intr has not yet been
// taken by its thread's InterruptWait.
bool irqEventPending(int intr);
// True when no thread is attached to line intr, or an attached thread is
// blocked in InterruptWait with nothing pending.
bool irqWaiterReady(int intr);
// True when some thread is attached to line intr.
bool irqAttached(int intr);

}  // namespace platform
