#include <gtest/gtest.h>

#include "monitor/acquisition/recording_control.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/event_stepping.h"
#include "monitor/state/event_list.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/recording_fixture.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/start_globals.h"

using namespace rectest;

namespace {

class EventStepping : public RecordingFixtureOn<QuietBoard> {
 protected:
  void SetUp() override {
    RecordingFixtureOn<QuietBoard>::SetUp();
    registerRecordingCallbacks();
    clearEventList();
    flag_monitoring = 0;
    flag_event = 0;
    fftTimerStarted = 0;
  }
  void TearDown() override {
    clearEventList();
    flag_monitoring = 0;
    flag_event = 0;
    fftTimerStarted = 0;
    setRecordingKeys({});
    RecordingFixtureOn<QuietBoard>::TearDown();
  }
  // Three emboli at 1000, 2000 and 3000 on a stopped recording.
  void stoppedRecordingWithEvents() {
    flag_monitoring = 1;
    fftStarted = 0;
    feed(4000);
    for (int t : {1000, 2000, 3000}) {
      EventRecord* r = createNewEvent();
      ASSERT_NE(r, nullptr);
      r->type = EVENT_EMBOLE;
      r->time = t;
      r->number = uint32_t(nb_event);
      r->detail = allocEventDetail();
      tab_event[nb_event++] = r;
    }
  }
};

TEST_F(EventStepping, PreviousStartsARecordingOnlyFromTheSetUp) {
  activateButtonF6();  // no recording: nothing
  EXPECT_EQ(flag_monitoring, 0);
  EXPECT_EQ(fftStarted, 1);
  on_gotoPreviousEvent(nullptr, nullptr, nullptr);
  EXPECT_EQ(flag_monitoring, 1);
  EXPECT_EQ(fftStarted, 1);
  activateButtonF5();  // recording live: nothing
  EXPECT_EQ(flag_monitoring, 1);
  EXPECT_EQ(fftStarted, 1);
  feed(300);
  on_gotoNextEvent(nullptr, nullptr, nullptr);  // the first press freezes
  EXPECT_EQ(fftStarted, 0);
  EXPECT_EQ(flag_event, 0);
  flag_monitoring = 0;
}

TEST_F(EventStepping, NothingFromAStoppedSetUpOrDuringAReplay) {
  fftStarted = 0;
  activateButtonF5();
  activateButtonF6();
  EXPECT_EQ(flag_monitoring, 0);
  stoppedRecordingWithEvents();
  fftTimerStarted = 1;
  num_current_event = 1;
  activateButtonF5();
  activateButtonF6();
  EXPECT_EQ(num_current_event, 1);
  EXPECT_EQ(flag_event, 0);
  fftStarted = 1;
  fftTimerStarted = 0;
  flag_monitoring = 0;
  activateButtonF6();
  EXPECT_EQ(fftStarted, 1);
}

TEST_F(EventStepping, StepsThroughTheEventsOfAStoppedRecording) {
  stoppedRecordingWithEvents();
  val_time_current = 2100;
  activateButtonF6();  // none shown: the nearest
  EXPECT_EQ(flag_event, 1);
  EXPECT_EQ(num_current_event, 1);
  struct Step {
    bool next;
    int expected;
  } steps[] = {{true, 2}, {true, 2}, {false, 1}, {false, 0}, {false, 0}, {true, 1}};
  for (const Step& s : steps) {
    if (s.next)
      activateButtonF6();
    else
      activateButtonF5();
    EXPECT_EQ(num_current_event, s.expected) << (s.next ? "next" : "previous");
    // The page shown is centred on the event.
    EXPECT_EQ(val_time_current, tab_event[s.expected]->time - raw_w / 2);
  }
}

// A stopped recording shorter than the ring lies at the end of the ordered
// ring, from num_last_colonne on: the page shown is centred on the event
// there, and the event nearest the page is found there too.
TEST_F(EventStepping, EventsOfARecordingShorterThanTheRingAreShownWhereTheyLie) {
  stoppedRecordingWithEvents();
  setbufferOrder();  // as the stop orders the ring
  ASSERT_EQ(num_last_colonne, kRingLength - 4000);
  val_time_current = num_last_colonne + 2100;
  on_gotoNextEvent(nullptr, nullptr, nullptr);  // none shown: the nearest
  EXPECT_EQ(num_current_event, 1);
  for (const int expected : {2, 1, 0}) {
    if (expected == 2)
      on_gotoNextEvent(nullptr, nullptr, nullptr);
    else
      on_gotoPreviousEvent(nullptr, nullptr, nullptr);
    ASSERT_EQ(num_current_event, expected);
    EXPECT_EQ(val_time_current, num_last_colonne + tab_event[expected]->time - raw_w / 2);
  }
  num_last_colonne = 0;
}

TEST_F(EventStepping, NoEventsNoStep) {
  flag_monitoring = 1;
  fftStarted = 0;
  val_time_current = 500;
  activateButtonF5();
  activateButtonF6();
  EXPECT_EQ(flag_event, 0);
  EXPECT_EQ(val_time_current, 500);
}

}  // namespace
