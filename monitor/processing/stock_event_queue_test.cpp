#include "monitor/processing/stock_event_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/records/event_detail_pool.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/event_list.h"
#include "monitor/state/rings.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/pane_layout.h"

namespace {

class StockQueue : public ::testing::Test {
 protected:
  // Markers take the ring's write position: mid-ring, away from the start of a recording.
  void SetUp() override {
    keptColumn_ = num_colonne;
    keptFill_ = bufferFill;
    num_colonne = 5000;
    bufferFill = 0;
    reset();
  }
  void TearDown() override {
    reset();
    num_colonne = keptColumn_;
    bufferFill = keptFill_;
  }
  int keptColumn_ = 0;
  uint8_t keptFill_ = 0;
  static void reset() {
    clearStockEvents();
    clearEventList();
    flag_embole = 0;
    raw_w = 800;
    recup_label = RecupLabel{};
  }
  static TransportEvent* queueMarker(int32_t column) {
    MarkerEvent m{};
    m.column = column;
    uint32_t words[8];
    std::memcpy(words, &m, sizeof m);
    TransportEvent* n = createTransportEvent(EVENT_MARKER, words);
    enfileStockEvent(n);
    return n;
  }
  static int readyCount() {
    int k = 0;
    for (TransportEvent* n = p_stock_evt_debut; n; n = n->next) k += int(n->ready);
    return k;
  }
};

TEST_F(StockQueue, EventsAgeUntilHalfTheWindow) {
  TransportEvent* a = queueMarker(10);
  TransportEvent* b = queueMarker(11);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->sequence, 0u);
  EXPECT_EQ(b->sequence, 1u);
  EXPECT_EQ(b->time, 11u);
  for (int i = 0; i < 399; ++i) scruteTimerEvent();
  EXPECT_EQ(readyCount(), 0);
  EXPECT_EQ(recupStockEvent(), nullptr);
  scruteTimerEvent();  // the 400th step: both ready in the same column
  EXPECT_EQ(readyCount(), 2);
  TransportEvent* first = recupStockEvent();
  EXPECT_EQ(first, b);  // the newest ready node first
  addRecupEventInTabEvent(first);
  freeStockEvent(first);
  TransportEvent* second = recupStockEvent();
  EXPECT_EQ(second, a);
  addRecupEventInTabEvent(second);
  freeStockEvent(second);
  EXPECT_EQ(nb_event, 2);
  ASSERT_NE(tab_event[0], nullptr);
  EXPECT_EQ(tab_event[0]->time, 10);
  EXPECT_EQ(eventDetail(*tab_event[1])->marker.column, 11);
  EXPECT_EQ(stockEventNodesInUse(), 0);
}

// An event's window is saved when it is ready: before the ring's first wrap
// one nearer the start than half a window begins at row 0 and is ready only
// once the recording reached the window's end; after the wrap, and off line,
// half a window after it.
TEST_F(StockQueue, AnEventNearTheStartOfTheRecordingIsReadyOnceItsWindowIsRecorded) {
  struct Case {
    int column;
    uint8_t wrapped;
    int embole;
    int steps;
  } cases[] = {
      {100, 0, 1, 700}, {0, 0, 1, 800}, {399, 0, 1, 401}, {400, 0, 1, 400},
      {5000, 0, 1, 400}, {100, 1, 1, 400}, {100, 0, 2, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " wrapped " + std::to_string(c.wrapped) + " flag_embole " +
                 std::to_string(c.embole));
    reset();
    num_colonne = c.column;
    bufferFill = c.wrapped;
    flag_embole = c.embole;
    ASSERT_NE(queueMarker(c.column), nullptr);
    for (int i = 0; i < c.steps - 1; ++i) scruteTimerEvent();
    EXPECT_EQ(readyCount(), 0);
    scruteTimerEvent();
    if (c.embole == 2) {
      EXPECT_EQ(nb_event, 1);  // off line the ready node enters the list at once
    } else {
      EXPECT_EQ(readyCount(), 1);
    }
  }
}

TEST_F(StockQueue, AThousandEventsAtMostAndEveryNodeAndDetailReturns) {
  for (int i = 0; i < kMaxEvents; ++i) ASSERT_NE(queueMarker(i), nullptr) << i;
  EXPECT_EQ(queueMarker(1000), nullptr);
  EXPECT_EQ(nb_event_stock, kMaxEvents);
  EXPECT_EQ(stockEventNodesInUse(), kMaxEvents);
  recup_label = {1, 999, nullptr, "left MCA"};
  saveRemainingStockEvents(0);
  EXPECT_EQ(p_stock_evt_debut, nullptr);
  EXPECT_EQ(nb_event, kMaxEvents);
  EXPECT_EQ(stockEventNodesInUse(), 0);
  EXPECT_EQ(eventDetailsInUse(), kMaxEvents);  // kept by the list
  // The newest marker comes first, while the list is still empty; the next one takes the label.
  EXPECT_STREQ(eventDetail(*tab_event[998])->marker.label, "left MCA");
  EXPECT_EQ(recup_label.flag, 0);
  initParamTrend();  // acquisition start
  EXPECT_EQ(eventDetailsInUse(), 0);
  EXPECT_EQ(nb_event, 0);
  // A new recording can make its thousand events again.
  EXPECT_NE(queueMarker(0), nullptr);
}

TEST_F(StockQueue, OffLineEveryEventReadyInOneScanEntersTheList) {
  flag_embole = 2;
  for (int i = 0; i < 3; ++i) queueMarker(i);
  for (int i = 0; i < 400; ++i) scruteTimerEvent();
  EXPECT_EQ(nb_event, 3);
  EXPECT_EQ(p_stock_evt_debut, nullptr);
  queueMarker(5);  // its window never completes
  drainStockEventsOffline();
  EXPECT_EQ(nb_event, 4);
  EXPECT_EQ(stockEventNodesInUse(), 0);
}

TEST_F(StockQueue, FullListStillTakesTheNodes) {
  for (int i = 0; i < kMaxEvents; ++i) tab_event[i] = createNewEvent();
  nb_event = kMaxEvents;
  nb_event_stock = 10;
  TransportEvent* n = queueMarker(3);
  saveRemainingStockEvents(0);
  (void)n;
  EXPECT_EQ(nb_event, kMaxEvents);
  EXPECT_EQ(stockEventNodesInUse(), 0);
  EXPECT_EQ(eventDetailsInUse(), 0);
}

}  // namespace
