// The event count and the bar of the event shown under the spectra: a
// browsed event fills the bar to its place; a new recording (Redo) starts
// with the bar empty.
#include <gtest/gtest.h>

#include "monitor/recording/event_navigation.h"
#include "monitor/state/event_list.h"
#include "monitor/state/gate_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/saved_globals.h"
#include "platform/gui/gui_driver.h"

namespace {

int noSetup(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; }

class EventCount : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor_test::initHeadlessGui();
    static const bool loaded = [] {
      for (const char* f : {"msgdbase.json", "windows.json"})
        ApLoadResources((std::string(TCD_SOURCE_DIR "/resources/tcdmonitor/") + f).c_str());
      return true;
    }();
    (void)loaded;
    saved_.keep(fftStarted, num_current_event);
    window_ = ApLinkWindow(nullptr, "monitoring", noSetup);
    clearEventList();
  }
  void TearDown() override {
    clearEventList();
    PtDestroyWidget(window_);
    PtFlush();
    saved_.restore();
  }
  PtWidget_t* window_ = nullptr;
  monitor_test::SavedGlobals saved_;
};

TEST_F(EventCount, BarOfTheEventShownEmptiesWhenANewRecordingStarts) {
  ASSERT_NE(ApWidget("PtProgressCurrentEvent"), nullptr);
  fftStarted = 0;
  for (int t : {1000, 2000, 3000}) {
    EventRecord* r = createNewEvent();
    ASSERT_NE(r, nullptr);
    r->type = EVENT_EMBOLE;
    r->time = t;
    r->number = uint32_t(nb_event);
    tab_event[nb_event++] = r;
  }
  num_current_event = 2;  // the last one shown: the bar full
  showNbEvent();
  EXPECT_EQ(td::get("PtProgressCurrentEvent", "gauge_value"), "3");
  // Redo: the new recording starts live with no event (as its trend
  // arrays' reset shows them).
  fftStarted = 1;
  clearEventList();
  showNbEvent();
  EXPECT_EQ(td::get("PtProgressCurrentEvent", "gauge_value"), "0");
}

}  // namespace
