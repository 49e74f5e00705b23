// The operator's reclassification of a shown event and the emboli trend
// rebuilt from the event list, against the live fill of the same recording.
#include "monitor/emboli/event_reclassify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/emboli/param_emb.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/save_state.h"
#include "monitor/tests/saved_globals.h"
#include "platform/gui/photon.h"

namespace {

class Reclassify : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    saved_.keep(CurrentParamEmb, fftStarted, flag_event, flag_monitoring, flag_monitoring_saved, nb_col_env,
                val_time_current);
    clearEventList();
    std::memset(tab_embole, 0, sizeof tab_embole);
    monitorEmboli.counts = EmboliCounts{};
    CurrentParamEmb = kDefaultParamEmb;
    fftStarted = 0;
    flag_event = 1;
    flag_monitoring = 1;
    flag_monitoring_saved = 0;
  }
  void TearDown() override {
    clearEventList();
    std::memset(tab_embole, 0, sizeof tab_embole);
    monitorEmboli.counts = EmboliCounts{};
    saved_.restore();
  }
  monitor_test::SavedGlobals saved_;
  // An embolus (or artefact) opened at `time` on a side.
  EventRecord* add(int time, bool embolus, int side = 0, int peak = 20) {
    EventRecord* r = createNewEvent();
    EventDetail* d = allocEventDetail();
    d->embole.embolus = embolus ? 1 : 0;
    d->embole.side = uint8_t(side);
    d->embole.peakDb = uint32_t(peak);
    d->embole.energy = 100;
    d->embole.openedAt = uint32_t(time);
    r->type = embolus ? EVENT_EMBOLE : EVENT_ARTEFACT;
    r->time = time;
    r->number = uint32_t(nb_event);
    r->detail = d;
    tab_event[nb_event++] = r;
    return r;
  }
  static PtCallbackInfo_t releaseInfo(PhEvent_t& ev, int clicks) {
    ev = PhEvent_t{};
    ev.type = Ph_EV_BUT_RELEASE;
    ev.data.ptr.click_count = uint8_t(clicks);
    PtCallbackInfo_t info{};
    info.event = &ev;
    return info;
  }
};

// Live, each column's emboli are judged (and counted) before the once-a-second
// fill at columns 0, 200, ...; an embolus opened at t and judged at j within
// the same second is counted from the fill that follows j.
TEST_F(Reclassify, RebuiltTrendEqualsTheLiveFill) {
  struct Embolus {
    int opened, judged;
  } emboli[] = {{10, 40}, {199, 199}, {200, 230}, {201, 380}, {399, 399}, {650, 700}, {1801, 1810}, {1990, 1999}};
  const long length = 2150;
  trend_time = 0;
  size_t next = 0;
  for (long c = 0; c < length; ++c) {
    for (const Embolus& e : emboli)
      if (e.judged == c) {
        ++monitorEmboli.counts.nb_embole_R;
        monitorEmboli.counts.nb_tot_embole = monitorEmboli.counts.nb_embole_R;
      }
    if (c % 200 == 0) {
      fillTrendArray();
      trend_time += 1;
    }
  }
  (void)next;
  std::vector<uint32_t> live(tab_embole, tab_embole + 12);
  for (const Embolus& e : emboli) add(e.opened, true);
  add(500, false);  // an artefact never counts
  std::memset(tab_embole, 0xFF, sizeof(uint32_t) * 12);
  nb_col_env = length;
  fillTabEmbole();
  for (int k = 0; k < 11; ++k) EXPECT_EQ(tab_embole[k], live[size_t(k)]) << "second " << k;
  EXPECT_EQ(tab_embole[11], 0xFFFFFFFFu);  // beyond the recording: untouched
  trend_time = 0;

  nb_col_env = 1;  // nothing recorded: nothing rebuilt
  fillTabEmbole();
  EXPECT_EQ(tab_embole[0], live[0]);
}

TEST_F(Reclassify, DoubleClickSwapsTheClassAndEverythingFollows) {
  add(300, true, 0);
  EventRecord* second = add(700, true, 1);
  add(900, false, 1);
  nb_col_env = 1200;
  num_current_event = 1;
  flag_monitoring_saved = 2;
  PhEvent_t ev;
  PtCallbackInfo_t one = releaseInfo(ev, 1);
  EXPECT_EQ(on_renameEmbole(nullptr, nullptr, &one), Pt_CONTINUE);  // a single click: nothing
  EXPECT_EQ(static_cast<EventDetail*>(second->detail)->embole.embolus, 1);

  PtCallbackInfo_t two = releaseInfo(ev, 2);
  EXPECT_EQ(on_renameEmbole(nullptr, nullptr, &two), 0);
  EXPECT_EQ(static_cast<EventDetail*>(second->detail)->embole.embolus, 0);
  EXPECT_EQ(second->type, uint32_t(EVENT_EMBOLE));  // found as an embolus: the caption marks it
  EXPECT_EQ(tab_embole[2], 1u);
  EXPECT_EQ(tab_embole[5], 1u);  // the second one no longer counts
  EXPECT_EQ(monitorEmboli.counts.nb_tot_embole, 1);
  EXPECT_EQ(monitorEmboli.counts.nb_embole_L, 0);
  EXPECT_EQ(flag_monitoring_saved, 1);

  num_current_event = 2;  // the artefact becomes an embolus
  EXPECT_EQ(on_renameEmbole(nullptr, nullptr, &two), 0);
  EXPECT_EQ(monitorEmboli.counts.nb_embole_L, 1);
  EXPECT_EQ(tab_embole[5], 2u);

  // Ignored while acquiring, without a shown event, out of range.
  struct Case {
    int fft, shown, current;
  } ignored[] = {{1, 1, 0}, {0, 0, 0}, {0, 1, 3}, {0, 1, -1}};
  for (const Case& c : ignored) {
    fftStarted = c.fft;
    flag_event = c.shown;
    num_current_event = c.current;
    EXPECT_EQ(on_renameEmbole(nullptr, nullptr, &two), 2) << c.fft << c.shown << c.current;
  }
  fftStarted = 0;
  EXPECT_EQ(static_cast<EventDetail*>(tab_event[0]->detail)->embole.embolus, 1);
}

}  // namespace
