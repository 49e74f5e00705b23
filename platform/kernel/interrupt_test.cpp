#include "platform/kernel/interrupt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/kernel/timer_timeout.h"

namespace {

constexpr int kLine = 40;

// A device line for the test: asserted while `level` is above 0; the handler
// takes one unit per call, so a level of 3 needs three calls.
std::atomic<int> level{0};
std::atomic<int> calls{0};
std::atomic<bool> returnEvent{true};
struct sigevent event;

const struct sigevent* handler(void*, int) {
  ++calls;
  if (level > 0) --level;
  return returnEvent ? &event : nullptr;
}

class InterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SIGEV_INTR_INIT(&event);
    level = 0;
    calls = 0;
    returnEvent = true;
    platform::irqSetLevelSource(kLine, [] { return level.load() > 0; });
    id_ = InterruptAttach(kLine, handler, nullptr, 0, _NTO_INTR_FLAGS_TRK_MSK);
    ASSERT_GT(id_, 0);
  }
  void TearDown() override { platform::irqRelease(kLine); }

  static int waitFor(int ms) {
    uint64_t ns = static_cast<uint64_t>(ms) * 1000000;
    TimerTimeout(CLOCK_REALTIME, _NTO_TIMEOUT_INTR, nullptr, &ns, nullptr);
    return InterruptWait(0, nullptr);
  }

  static void raise(int n) {
    level = n;
    platform::irqChanged(kLine);
  }

  int id_ = -1;
};

TEST_F(InterruptTest, LevelTriggeredEventsCollapse) {
  raise(3);
  // The handler is called until the line drops; three events, one wake.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (level > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // The line drops inside the third call: its event is taken once the call
  // has ended, which the interrupt lock waits for (else the wait below could
  // take the first events and the third come after it).
  InterruptDisable();
  InterruptEnable();
  EXPECT_EQ(calls.load(), 3);
  EXPECT_TRUE(platform::irqEventPending(kLine));
  EXPECT_EQ(waitFor(1000), 0);
  EXPECT_FALSE(platform::irqEventPending(kLine));
  errno = 0;
  EXPECT_EQ(waitFor(20), -1);
  EXPECT_EQ(errno, ETIMEDOUT);
}

TEST_F(InterruptTest, TimeOutBoundsTheWaitAndIsConsumed) {
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(waitFor(30), -1);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(ms, 29);
  EXPECT_LT(ms, 500);
  // A handler that returns no event wakes no one. It runs on the interrupt
  // thread: wait for its call (a loaded machine may run it late), then for
  // an event that must not come.
  returnEvent = false;
  raise(1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (calls.load() < 1 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(waitFor(30), -1);
  EXPECT_FALSE(platform::irqEventPending(kLine));
}

TEST_F(InterruptTest, DisabledInterruptsHoldTheHandlerOff) {
  InterruptDisable();
  InterruptDisable();  // nested for its owner
  raise(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(calls.load(), 0);
  InterruptEnable();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(calls.load(), 0);
  InterruptEnable();
  EXPECT_EQ(waitFor(1000), 0);
  EXPECT_EQ(calls.load(), 1);

  intrspin_t spin;
  InterruptLock(&spin);
  raise(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(calls.load(), 1);
  InterruptUnlock(&spin);
  EXPECT_EQ(waitFor(1000), 0);
  EXPECT_EQ(calls.load(), 2);
}

TEST_F(InterruptTest, MaskedAndDetachedLinesCallNoHandler) {
  InterruptMask(kLine, id_);
  raise(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(calls.load(), 0);
  InterruptUnmask(kLine, id_);
  EXPECT_EQ(waitFor(1000), 0);
  EXPECT_EQ(InterruptDetach(id_), 0);
  EXPECT_EQ(InterruptDetach(id_), -1);
  raise(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(calls.load(), 1);
  EXPECT_TRUE(platform::irqWaiterReady(kLine));  // nobody attached
}

TEST(TimerTimeout, BoundsAJoin) {
  pthread_t t;
  ASSERT_EQ(pthread_create(
                &t, nullptr, [](void*) -> void* {
                  std::this_thread::sleep_for(std::chrono::milliseconds(300));
                  return nullptr;
                },
                nullptr),
            0);
  uint64_t ns = 20'000'000;
  TimerTimeout(CLOCK_REALTIME, _NTO_TIMEOUT_JOIN, nullptr, &ns, nullptr);
  EXPECT_EQ(platform::threadJoin(t, nullptr), ETIMEDOUT);
  // Unbounded join (nothing armed) waits for the end.
  EXPECT_EQ(platform::threadJoin(t, nullptr), 0);
}

}  // namespace
