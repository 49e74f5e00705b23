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
  static TransportEvent* queueEmbolus(uint32_t peakDb) {
    EmboleEvent e{};
    e.active = 1;
    e.classLow = 10;
    e.peakDb = peakDb;
    e.embolus = 1;
    uint32_t words[9];
    std::memcpy(words, &e, sizeof e);
    TransportEvent* n = createTransportEvent(EVENT_EMBOLE, words);
    enfileStockEvent(n);
    return n;
  }
  // The newest node into the list, as a ready one is taken at its pulse.
  static void storeNewest() {
    TransportEvent* n = takeNewestStockEvent();
    addRecupEventInTabEvent(n);
    freeStockEvent(n);
  }
  // The label the dialog leaves for the marker `n`.
  static void chooseLabel(const TransportEvent* n, const char* label) {
    recup_label = RecupLabel{1, int(n->sequence), n->payload, {}};
    std::strncpy(recup_label.label, label, kMarkerLabelChars - 1);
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
  recup_label = {1, 999, p_stock_evt_fin->payload, "left MCA"};
  saveRemainingStockEvents(0);
  EXPECT_EQ(p_stock_evt_debut, nullptr);
  EXPECT_EQ(nb_event, kMaxEvents);
  EXPECT_EQ(stockEventNodesInUse(), 0);
  EXPECT_EQ(eventDetailsInUse(), kMaxEvents);  // kept by the list
  // The label names its own marker, the newest, though the list was still
  // empty when the stop took it; no other marker.
  EXPECT_STREQ(eventDetail(*tab_event[999])->marker.label, "left MCA");
  EXPECT_STREQ(eventDetail(*tab_event[998])->marker.label, "");
  EXPECT_EQ(recup_label.flag, 0);
  initParamTrend();  // acquisition start
  EXPECT_EQ(eventDetailsInUse(), 0);
  EXPECT_EQ(nb_event, 0);
  // A new recording can make its thousand events again.
  EXPECT_NE(queueMarker(0), nullptr);
}

// However the stop and the pulses fall, a chosen label names its own marker
// and nothing else, and then waits no more.
TEST_F(StockQueue, AChosenLabelReachesItsOwnMarkerWhateverTheListHolds) {
  enum class When { NextPulse, Stop };
  struct Case {
    const char* what;
    bool embolusListedFirst;  // an embolus already in the list
    bool markerListed;        // the marker's window stored before the label came
    When when;
  } cases[] = {
      {"queued, list empty, next pulse", false, false, When::NextPulse},
      {"queued, list empty, stop", false, false, When::Stop},
      {"queued behind a listed embolus, next pulse", true, false, When::NextPulse},
      {"queued behind a listed embolus, stop", true, false, When::Stop},
      {"listed, next pulse", false, true, When::NextPulse},
      {"listed, stop with an embolus still queued", false, true, When::Stop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    if (c.embolusListedFirst) {
      queueEmbolus(12);
      storeNewest();
    }
    TransportEvent* marker = queueMarker(100);
    ASSERT_NE(marker, nullptr);
    const uint32_t number = marker->sequence;
    chooseLabel(marker, "Inject CO2");
    if (c.markerListed) {
      storeNewest();
      queueEmbolus(14);
    }
    if (c.when == When::NextPulse) setLabelMarkerEvent();
    else saveRemainingStockEvents(0);
    EXPECT_EQ(recup_label.flag, 0);
    const EventDetail* d = tab_event[number] ? eventDetail(*tab_event[number]) : marker->payload;
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->marker.label, "Inject CO2");
    for (const EventRecord* e : tab_event)
      if (e && e->type == EVENT_EMBOLE) EXPECT_LT(eventDetail(*e)->embole.peakDb, 100u);
  }
}

// The stop took the marker while its label was still waiting; a new
// recording then frees the list, and its first embolus gets the marker's
// detail back from the pool. The label names no event of the new recording.
TEST_F(StockQueue, ALabelLeftFromTheLastRecordingWritesIntoNoEventOfTheNext) {
  TransportEvent* marker = queueMarker(100);
  const EventDetail* freed = marker->payload;
  storeNewest();
  chooseLabel(marker, "Inject CO2");
  // Taken by the list; the label was chosen afterwards, stopped at once.
  ASSERT_EQ(nb_event, 1);

  initParamTrend();  // the next recording
  TransportEvent* embolus = queueEmbolus(10);
  ASSERT_EQ(embolus->payload, freed) << "the pool hands the marker's detail to the next event";
  ASSERT_EQ(embolus->sequence, 0u);
  storeNewest();
  setLabelMarkerEvent();  // as the next pulse does while a label waits
  const EmboleEvent& e = eventDetail(*tab_event[0])->embole;
  EXPECT_EQ(e.peakDb, 10u);
  EXPECT_EQ(e.classLow, 10);
  EXPECT_EQ(recup_label.flag, 0) << "the marker key would stay refused";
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
