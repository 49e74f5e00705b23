// A new recording's reset gives every stocked event back to its pools: the
// queued nodes with their details, and the list's records, even while the
// interrupt thread keeps queueing under mutex_evt.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "common/records/event_detail_pool.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/monitoring_state.h"

namespace {

class InitParamTrend : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    clearStockEvents();
    clearEventList();
    flag_embole = 0;
  }
  static TransportEvent* queueMarker(int32_t column) {
    MarkerEvent m{};
    m.column = column;
    uint32_t words[8] = {};
    std::memcpy(words, &m, sizeof m);
    TransportEvent* n = createTransportEvent(EVENT_MARKER, words);
    enfileStockEvent(n);
    return n;
  }
  static int queued() {
    std::lock_guard<std::mutex> lock(mutex_evt);
    int k = 0;
    for (TransportEvent* n = p_stock_evt_debut; n; n = n->next) ++k;
    return k;
  }
};

TEST_F(InitParamTrend, QueuedNodesAndTheirDetailsGoBackToThePools) {
  for (int i = 0; i < 5; ++i) ASSERT_NE(queueMarker(i), nullptr);
  // Two events already in the list keep their details there.
  for (int i = 0; i < 2; ++i) {
    TransportEvent* n = p_stock_evt_debut;
    ASSERT_NE(n, nullptr);
    n->ready = 1;
    TransportEvent* ready = recupStockEvent();
    addRecupEventInTabEvent(ready);
    freeStockEvent(ready);
  }
  ASSERT_EQ(stockEventNodesInUse(), 3);
  ASSERT_EQ(eventDetailsInUse(), 5);
  ASSERT_EQ(nb_event, 2);

  initParamTrend();
  EXPECT_EQ(p_stock_evt_debut, nullptr);
  EXPECT_EQ(p_stock_evt_fin, nullptr);
  EXPECT_EQ(nb_event_stock, 0);
  EXPECT_EQ(nb_event, 0);
  EXPECT_EQ(num_current_event, 0);
  EXPECT_EQ(stockEventNodesInUse(), 0);
  EXPECT_EQ(eventDetailsInUse(), 0);
  // The pools serve a whole new recording.
  for (int i = 0; i < kMaxEvents; ++i) ASSERT_NE(queueMarker(i), nullptr) << i;
}

TEST_F(InitParamTrend, ResetWhileTheInterruptThreadQueuesLosesNoNode) {
  std::atomic<bool> stop{false};
  std::atomic<int> made{0};
  std::thread producer([&] {
    for (int i = 0; !stop; ++i) {
      if (queueMarker(i)) ++made;
      else std::this_thread::yield();  // a thousand since the last reset
    }
  });
  // Resets until the thread has made several recordings' worth of events.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int resets = 0;
  while ((made < 5 * kMaxEvents || resets < 50) && std::chrono::steady_clock::now() < deadline) {
    initParamTrend();
    ++resets;
    std::this_thread::yield();
  }
  stop = true;
  producer.join();
  EXPECT_GT(made.load(), kMaxEvents);  // the pools were emptied and refilled
  // Every node in use is in the queue, each with its own detail.
  EXPECT_EQ(stockEventNodesInUse(), queued());
  EXPECT_EQ(eventDetailsInUse(), queued());
  initParamTrend();
  EXPECT_EQ(stockEventNodesInUse(), 0);
  EXPECT_EQ(eventDetailsInUse(), 0);
}

}  // namespace
