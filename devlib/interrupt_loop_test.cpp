#include "devlib/interrupt_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "devlib/board_pci.h"
#include "devlib/tests/board_fixture.h"
#include "platform/pci/io.h"

namespace {

// No interrupt of its own: the fixture's thread keeps the board's.
constexpr int kNoInterrupt = -1;

class InterruptLoopTest : public testboard::BoardTest {
 protected:
  // Runs `body` as the loop of another thread and, once it runs, the exit on
  // this one; `afterExit` then lets a held loop go. The register writes from
  // the exit's call until its return.
  std::vector<std::pair<uint32_t, uint32_t>> exitWhileLooping(InterruptLoop& loop, int timeout_ms,
                                                              const std::function<void()>& body,
                                                              const std::function<void()>& afterExit = [] {}) {
    std::promise<void> entered;
    std::thread thread([&] {
      loop.enter();
      entered.set_value();
      body();
      loop.leave(kNoInterrupt);
    });
    entered.get_future().wait();
    const size_t from = board().log().entries().size();
    loop.quietForExit(kNoInterrupt, timeout_ms);
    auto writes = testboard::registerWrites(board().log().entries(), from);
    afterExit();
    thread.join();
    return writes;
  }
  static void startTransfer() {
    out32(io_config_register_PCI + REG_DMACSR, in32(io_config_register_PCI + REG_DMACSR) | DMACSR1_START);
  }
};

TEST_F(InterruptLoopTest, AnExitEndsTheLoopBeforeTheBoardGoesQuietWithTheProgramsRestValue) {
  for (const uint32_t rest : {0u, INTCSR_PCI_ENABLE}) {
    InterruptLoop loop(rest);
    const auto writes = exitWhileLooping(loop, 3000, [&] {
      while (!loop.stopRequested()) std::this_thread::yield();
      // The loop's last access, a transfer it was starting.
      startTransfer();
    });
    ASSERT_FALSE(writes.empty()) << rest;
    EXPECT_EQ(writes.front().first, REG_DMACSR) << "the board went quiet before the loop ended";
    EXPECT_EQ(writes.back(), std::make_pair(REG_INTCSR, rest));
    // The loop's end took its stop: a later run starts unasked.
    EXPECT_FALSE(loop.stopRequested());
  }
}

TEST_F(InterruptLoopTest, OnTheLoopsOwnThreadTheExitDoesNotWaitForIt) {
  InterruptLoop loop(0);
  std::vector<std::pair<uint32_t, uint32_t>> writes;
  bool stopAsked = true;
  std::thread thread([&] {
    loop.enter();
    // A fatal signal handled on the loop's thread.
    const size_t from = board().log().entries().size();
    loop.quietForExit(kNoInterrupt, 3000);
    stopAsked = loop.stopRequested();
    writes = testboard::registerWrites(board().log().entries(), from);
    loop.leave(kNoInterrupt);
  });
  thread.join();
  EXPECT_FALSE(stopAsked);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes.back(), std::make_pair(REG_INTCSR, 0u));
}

TEST_F(InterruptLoopTest, ALoopHeldPastTheBoundIsLeftBehind) {
  InterruptLoop loop(INTCSR_PCI_ENABLE);
  std::promise<void> release;
  // Held, by the library lock the exiting caller holds, say.
  const auto writes = exitWhileLooping(
      loop, 10, [&] { release.get_future().wait(); }, [&] { release.set_value(); });
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes.back(), std::make_pair(REG_INTCSR, INTCSR_PCI_ENABLE));
}

// The attach's outcomes as the program's latch saw them; `accept` false: the
// GUI had given up waiting.
std::vector<BoardAttach> settled;
bool accept = true;
bool settle(BoardAttach outcome) {
  settled.push_back(outcome);
  return accept;
}
int mappedCalls = 0;
void mapped() { ++mappedCalls; }
const struct sigevent* quietHandler(void*, int) { return nullptr; }

TEST_F(InterruptLoopTest, TheAttachSettlesTheProgramsLatchWithItsOutcome) {
  struct Case {
    sim::PciOutcome pci;
    bool guiWaits;
    bool attached;
  } cases[] = {
      {sim::PciOutcome::NoDevice, true, false},
      {sim::PciOutcome::Present, true, true},
      {sim::PciOutcome::Present, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.pci) << " gui waits " << c.guiWaits);
    // A board of its own, without the fixture's handler.
    sim::uninstallSimulatedDevices();
    sim::Scenario s;
    s.pci = c.pci;
    const sim::Devices devices = sim::installSimulatedDevices(s);
    settled.clear();
    accept = c.guiWaits;
    mappedCalls = 0;
    InterruptLoop loop(INTCSR_PCI_ENABLE);
    loop.requestStop();  // an earlier run's
    int id = -1;
    struct sigevent event {};
    EXPECT_EQ(loop.attachBoard(id, {settle, quietHandler, &event, mapped}), c.attached);
    EXPECT_FALSE(loop.stopRequested());
    if (c.pci != sim::PciOutcome::Present) {
      EXPECT_EQ(settled, std::vector<BoardAttach>{BoardAttach::Absent});
      EXPECT_EQ(id, -1);
      EXPECT_EQ(mappedCalls, 0);
      continue;
    }
    EXPECT_EQ(settled, std::vector<BoardAttach>{BoardAttach::Attached});
    EXPECT_NE(id, -1);
    EXPECT_EQ(mappedCalls, 1);
    EXPECT_EQ(event.sigev_notify, SIGEV_INTR);
    const uint32_t intcsr = in32(io_config_register_PCI + REG_INTCSR);
    if (c.attached) {
      EXPECT_EQ(intcsr & INTCSR_ENABLE_ALL, INTCSR_ENABLE_ALL);
      loop.quietBoard(id);
    } else {
      // The board left quiet at once, the handler detached.
      const auto writes = testboard::registerWrites(devices.board->log().entries());
      ASSERT_FALSE(writes.empty());
      EXPECT_EQ(writes.back(), std::make_pair(REG_INTCSR, INTCSR_PCI_ENABLE));
      EXPECT_EQ(InterruptDetach(id), -1) << "the handler stayed attached";
    }
  }
}

// The GUI, woken by the attach's latch, ends the program at once: its exit
// comes before the loop's first check of its stop. The settle below holds the
// loop there until the exit has asked for the stop (bounded, for an exit that
// never asks), as a busy machine may hold it.
InterruptLoop* loopToExit = nullptr;
int loopId = -1;
std::thread exiting;
std::atomic<int> order{0};
int exitReturned = 0, loopLeft = 0;
bool settleThenExit(BoardAttach) {
  exiting = std::thread([] {
    loopToExit->quietForExit(loopId, 3000);
    exitReturned = ++order;
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!loopToExit->stopRequested() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

TEST_F(InterruptLoopTest, AnExitAskedBeforeTheLoopsFirstCheckEndsItThereAndWaitsForIt) {
  sim::uninstallSimulatedDevices();
  const sim::Devices devices = sim::installSimulatedDevices(sim::Scenario{});
  InterruptLoop loop(INTCSR_PCI_ENABLE);
  loopToExit = &loop;
  order = 0;
  bool endedByItsStop = false;
  std::thread thread([&] {
    struct sigevent event {};
    if (!loop.attachBoard(loopId, {settleThenExit, quietHandler, &event, nullptr})) return;
    // The program's loop runs until its stop; this one also ends at the
    // test's bound, so that a stop never asked fails the test, not hangs it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!loop.stopRequested() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    endedByItsStop = loop.stopRequested();
    loop.leave(loopId);
    loopLeft = ++order;
  });
  thread.join();
  if (exiting.joinable()) exiting.join();
  EXPECT_TRUE(endedByItsStop) << "the exit's stop was lost";
  EXPECT_LT(loopLeft, exitReturned) << "the exit did not wait for the loop";
  const auto writes = testboard::registerWrites(devices.board->log().entries());
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back(), std::make_pair(REG_INTCSR, INTCSR_PCI_ENABLE));
  EXPECT_EQ(InterruptDetach(loopId), -1) << "the handler stayed attached";
}

}  // namespace
