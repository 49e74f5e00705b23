#include "common/emboli/emboli_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/emboli/emboli_counts.h"
#include "common/emboli/multigate.h"
#include "common/emboli/testing/emboli_chain.h"
#include "common/records/device_options.h"
#include "common/records/event_detail_pool.h"

using emboli_testing::EmboliChain;
using emboli_testing::JudgedEvent;

namespace {

TEST(ParamEmb, DefaultsAndStoredForm) {
  EXPECT_EQ(CurrentParamEmb.threshold, 6);
  EXPECT_EQ(CurrentParamEmb.energyThreshold, 20);
  EXPECT_EQ(CurrentParamEmb.classWidth, 6);
  EXPECT_EQ(double(CurrentParamEmb.artefactLow), 0.5);  // packed: read by value
  EXPECT_EQ(double(CurrentParamEmb.artefactHigh), 2.0);
  uint8_t b[44];
  encodeParamEmb(kDefaultParamEmb, b);
  EXPECT_EQ(b[0], 6);
  EXPECT_EQ(b[28], 5);
  EXPECT_EQ(b[32], 60);
  ParamEmb back{};
  EXPECT_FALSE(decodeParamEmb(b, 43, back));
  ASSERT_TRUE(decodeParamEmb(b, 44, back));
  EXPECT_EQ(double(back.artefactHigh), 2.0);
  EXPECT_EQ(back.stored[3], 4);
}

TEST(EmboliCurve, DecibelsOnlyAboveAPositiveReference) {
  EXPECT_NEAR(emboliDecibels(20.0, 10.0), 6.0206f, 1e-3);
  EXPECT_EQ(emboliDecibels(10.0, 10.0), 0.0f);
  EXPECT_EQ(emboliDecibels(5.0, 10.0), 0.0f);
  EXPECT_EQ(emboliDecibels(5.0, 0.0), 0.0f);   // log of an infinite ratio
  EXPECT_EQ(emboliDecibels(5.0, -1.0), 0.0f);  // undershoot: log of a negative ratio
  EXPECT_EQ(emboliDecibels(-3.0, -4.0), 0.0f);
}

// The second gates out of the two-gate mode: a record is judged in the
// column its curve falls back (with it, the judgement waits for the second
// gate, which these tests do not feed).
void singleGateMode(EmboliChain& chain) {
  chain.records[1].gateNumber = 1;
  chain.records[3].gateNumber = 1;
}

// A gate-0 record that follows a sequence of curve values from column 0.
struct Follow {
  EmboliDetector det{};
  std::vector<JudgedEvent> judged;
  long clock = 0;
  Follow() {
    initEmboliDetector(det);
    det.sink = emboli_testing::collect;
    det.sinkContext = &judged;
    det.valTimeCurrent = &clock;
  }
  void feed(const std::vector<float>& values, int gate = 0, EmboleRecord rec = EmboleRecord::UnitR) {
    for (float v : values) {
      detectEmbole(&det, rec, v, 0.0f, 40, uint32_t(clock), gate, 0.0f, 25.0f);
      ++clock;
    }
  }
};

TEST(EmboliRecord, OpeningJudgementAndClass) {
  EmboliChain gates;  // gate records: two 2 MHz probes, linked gates
  singleGateMode(gates);
  struct Case {
    const char* name;
    std::vector<float> values;
    int gate;
    int events;
    int peak, classBound, klass;
  } cases[] = {
      {"5.99 dB opens nothing", {5.99f, 5.99f, 5.99f, 5.99f, 5.99f, 5.99f, 0}, 0, 0, 0, 0, 0},
      {"judged after 6 columns", {6, 6, 6, 1, 1, 0}, 0, 1, 6, 6, 0},
      {"5 columns are not enough", {10, 10, 3, 0, 0}, 0, 0, 0, 0, 0},
      {"energy below 20", {6, 6, 3, 1, 1, 0, 0}, 0, 0, 0, 0, 0},
      {"47 dB is class 6", {47, 20, 10, 3, 3, 3}, 0, 1, 47, 42, 6},
      {"48 dB is class 7", {48, 20, 10, 3, 3, 3}, 0, 1, 48, 48, 7},
      {"the bound is taken before the class is limited", {70, 20, 10, 3, 3, 3}, 0, 1, 70, 66, 7},
      {"gate 3 never counts", {30, 20, 10, 3, 3, 3}, 3, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Follow f;
    f.feed(c.values, c.gate, c.gate >= 2 ? EmboleRecord::UnitL : EmboleRecord::UnitR);
    ASSERT_EQ(int(f.judged.size()), c.events);
    const EmboliCounts& n = f.det.counts;
    EXPECT_EQ(n.nb_tot_embole, c.events);
    if (c.events == 0) continue;
    const EmboleEvent& e = f.judged[0].event;
    EXPECT_EQ(f.judged[0].type, EVENT_EMBOLE);
    EXPECT_EQ(int(e.peakDb), c.peak);
    EXPECT_EQ(e.classLow, c.classBound);
    EXPECT_EQ(e.embolus, 1);
    EXPECT_EQ(n.tab_nb_embole_R[c.klass], 1);
    EXPECT_EQ(f.det.current_embole_R.active, 0);  // reset once judged
  }
}

TEST(EmboliRecord, CandidateLongerThan61ColumnsIsDropped) {
  EmboliChain gates;
  Follow f;
  f.feed(std::vector<float>(62, 10.0f));
  EXPECT_EQ(f.det.current_embole_R.active, 0);
  f.feed({3, 3, 3, 3, 3, 3, 3});
  EXPECT_TRUE(f.judged.empty());
  EXPECT_EQ(f.det.counts.nb_tot_embole, 0);
}

// A gate-0 candidate whose linked second gate stays silent: it waits for a
// burst there while the unit opens the next candidates (each opening ends
// the wait of the one before), and never longer than a candidate may last
// from its opening, even on a crawling flow (an envelope of one bin of
// 7.69 Hz, 0.3 cm/s, puts the two-gate limit at 869 columns). A burst the
// second gate never saw stands on its other tests: an embolus.
TEST(EmboliRecord, SilentSecondGateHoldsTheJudgementAtMost61Columns) {
  EmboliChain gates;  // gate 1 linked to gate 0 in the two-gate mode
  Follow f;
  auto column = [&](float value, uint16_t envelope, float hz) {
    detectEmbole(&f.det, EmboleRecord::UnitR, value, 0.0f, int16_t(envelope), uint32_t(f.clock), 0, 0.0f, hz);
    ++f.clock;
  };
  for (const float hz : {25.0f, 7.69f}) {
    SCOPED_TRACE(hz);
    f.judged.clear();
    const uint16_t envelope = hz > 10.0f ? 30 : 1;
    long lastOpened = 0;
    for (int k = 0; k < 3; ++k) {  // three candidates 20 columns apart
      lastOpened = f.clock;
      for (float v : {12.0f, 14.0f, 10.0f, 8.0f, 6.0f, 3.0f}) column(v, envelope, hz);
      EXPECT_EQ(f.judged.size(), size_t(k)) << "waits for the second gate";
      for (int i = 0; i < 14; ++i) column(0.0f, envelope, hz);
    }
    while (f.judged.size() < 3u && f.clock < lastOpened + 200) column(0.0f, envelope, hz);
    ASSERT_EQ(f.judged.size(), 3u);
    EXPECT_LE(f.clock - lastOpened, kEmboleMaxColumns + 1);
    for (const JudgedEvent& e : f.judged) EXPECT_EQ(e.type, EVENT_EMBOLE);
  }
}

TEST(EmboliRecord, ArtefactsAreQueuedUnlessSwitchedOff) {
  EmboliChain gates;
  singleGateMode(gates);
  for (int dont : {0, 1}) {
    flagDontRecordArtefact = dont;
    Follow f;
    // Signal in both flow directions: every stored correlation is 1.
    for (float v : {20.0f, 20.0f, 10.0f, 3.0f, 3.0f, 3.0f}) {
      detectEmbole(&f.det, EmboleRecord::UnitR, v, v, 40, 0, 0, 1.0f, 25.0f);
    }
    EXPECT_EQ(f.det.counts.nb_tot_embole, 0);
    ASSERT_EQ(int(f.judged.size()), dont ? 0 : 1);
    if (!dont) {
      EXPECT_EQ(f.judged[0].type, EVENT_ARTEFACT);
      EXPECT_EQ(f.judged[0].event.embolus, 0);
    }
    EXPECT_EQ(f.det.current_embole_R.active, 0);
  }
  flagDontRecordArtefact = 0;
}

TEST(EmboliTests, ArtefactCorrelationBoundsAreStrict) {
  for (auto [correl, artefact] : {std::pair{0.5f, false}, {2.0f, false}, {1.0f, true}, {0.51f, true}, {0.2f, false}}) {
    StructEmbole r{};
    r.valid = 1;
    r.n = 8;
    for (int i = 0; i < r.n; ++i) r.correl[i] = correl;
    EXPECT_EQ(detectArtefact(kDefaultParamEmb, r), artefact ? -1 : 1) << correl;
    EXPECT_EQ(r.valid, artefact ? 0 : 1);
  }
  StructEmbole empty{};
  empty.valid = 1;
  EXPECT_EQ(detectArtefact(kDefaultParamEmb, empty), 1);
}

TEST(EmboliTests, MultigateLagAgainstTheTransitDelay) {
  EmboliChain chain;  // gate 0 linked with gate 1 (its second gate), gap 6, 2 MHz, 1.5 mm a step
  EmboliDetector& d = chain.det;
  // Envelope 40 bins of 15.63 Hz: 625 Hz, 625 x 77 / 2000 = 24.1 cm/s; 0.9 cm / 24.1 / 0.005 = 7.5
  // columns, 7 truncated (as 40 Hz, the bins alone, it read 1.54 cm/s and 116 columns). An
  // embolus may ride blood at 70 % of the envelope's velocity, 10.7 columns, and cross the
  // threshold a column after the first gate's: 11 columns are accepted, 12 are not.
  const float transit = (0.9f / (40.0f * 15.63f * 77.0f / 2000.0f)) / 0.005f;
  ASSERT_EQ(int(transit), 7);
  const int limit = int(transit / 0.7f) + 1;
  ASSERT_EQ(limit, 11);
  StructEmbole companion{};
  for (int lag : {1, 7, limit, limit + 1, 30}) {
    StructEmbole r{};
    companion = StructEmbole{};
    r.gate = 0;
    r.valid = 1;
    r.resolutionHz = 15.63f;
    r.n = 50;
    companion.active = 1;
    companion.valid = 1;
    r.companion = &companion;
    for (int i = 0; i < r.n; ++i) r.envelope[i] = 40;
    r.curve[5] = 20;
    companion.curve[5 + lag] = 20;
    EXPECT_EQ(emboliMultigateLag(r, companion), lag);
    EXPECT_EQ(detectEmboleMultigate(d, r), lag > limit ? -1 : 1) << lag;
    EXPECT_EQ(d.delta_ref, 7);
    EXPECT_EQ(r.valid, lag > limit ? 0 : 1);
  }
}

// The same burst on both gates of a linked pair from the same column: faster
// than any blood the gates can show (the top of the scale, 126 bins of
// 15.63 Hz, 75.8 cm/s, takes 2.4 columns across 0.9 cm). Where even the
// fastest flow crosses the gap within a column, or the second gate is not in
// the two-gate mode, the check cannot tell and accepts it. A knock that
// crosses the threshold a column earlier on one gate (a shade stronger
// there) is the same knock: its trace holds a column more at the start, its
// partner's one more at the end (they read half a column apart).
TEST(EmboliTests, BurstOnBothGatesAtOnceIsAnArtefact) {
  const std::vector<uint16_t> burst = {6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8, 7};
  const std::vector<uint16_t> knockFirst = {6, 9, 10, 10, 10, 10, 9, 8, 6, 5, 4, 3};
  const std::vector<uint16_t> knockSecond = {9, 10, 10, 10, 10, 9, 8, 6, 5, 4, 3, 2};
  struct Case {
    const char* name;
    float resolutionHz;
    int gateNumber;
    int lag;
    int verdict;
    const std::vector<uint16_t>& first;
    const std::vector<uint16_t>& second;
  } cases[] = {
      {"both gates at once", 15.63f, 2, 0, -1, burst, burst},
      {"a column apart", 15.63f, 2, 1, 1, burst, burst},
      {"the fastest flow crosses within a column", 80.0f, 2, 0, 1, burst, burst},
      {"second gate not in the two-gate mode", 15.63f, 1, 0, 1, burst, burst},
      {"a knock crossing a column earlier on the first gate", 15.63f, 2, 1, -1, knockFirst, knockSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmboliChain chain;
    chain.records[1].gateNumber = uint8_t(c.gateNumber);
    StructEmbole r{}, companion{};
    r.gate = 0;
    r.valid = 1;
    r.resolutionHz = c.resolutionHz;
    r.n = int(c.first.size());
    r.startTime = 300;
    companion.active = 1;
    companion.valid = 1;
    companion.startTime = 300 + uint32_t(c.lag);
    companion.n = int(c.second.size());
    r.companion = &companion;
    for (int i = 0; i < r.n; ++i) {
      r.envelope[i] = 20;
      r.curve[i] = c.first[size_t(i)];
      companion.curve[i] = c.second[size_t(i)];
    }
    if (&c.first == &c.second) EXPECT_EQ(emboliMultigateLag(r, companion), c.lag);
    EXPECT_EQ(detectEmboleMultigate(chain.det, r), c.verdict);
  }
}

TEST(EmboliTests, MultigateLagIsMeasuredFromTheRecordsOpening) {
  // The second gate's record opened 12 columns after the first's and holds
  // the same burst from its own opening: the transit is 12 columns, not 0.
  StructEmbole r{}, c{};
  r.startTime = 100;
  c.startTime = 112;
  c.active = 1;
  r.n = 14;
  c.n = 14;
  const uint16_t burst[] = {6, 12, 18, 15, 9, 5, 3};
  for (int i = 0; i < 7; ++i) r.curve[i] = c.curve[i] = burst[i];
  EXPECT_EQ(emboliMultigateLag(r, c), 12);
  c.startTime = 100;
  EXPECT_EQ(emboliMultigateLag(r, c), 0);
}

TEST(EmboliTests, MultigateSkipsWithoutLinkedSecondGateOrFlow) {
  EmboliChain chain;
  EmboliDetector& d = chain.det;
  StructEmbole r{};
  r.gate = 0;
  r.valid = 1;
  r.n = 10;
  for (int i = 0; i < r.n; ++i) r.envelope[i] = 40;
  StructEmbole late{};
  late.active = 1;
  late.curve[9] = 50;
  r.curve[0] = 50;
  // Linked gate not in the two-gate mode, no active companion: accepted.
  chain.records[1].gateNumber = 1;
  EXPECT_EQ(detectEmboleMultigate(d, r), 1);
  // No flow: no transit delay, the test is skipped and delta_ref kept.
  d.delta_ref = 77;
  r.companion = &late;
  for (int i = 0; i < r.n; ++i) r.envelope[i] = 0;
  EXPECT_EQ(detectEmboleMultigate(d, r), 1);
  EXPECT_EQ(d.delta_ref, 77);
  EXPECT_EQ(r.valid, 1);
}

TEST(EmboliTests, MultigateReadsNothingPastTheCompanionTrace) {
  StructEmbole r{}, c{};
  r.n = kEmboleMaxColumns;
  r.curve[60] = 1;
  c.curve[60] = 1;
  c.envelope[0] = 60000;  // what lies right after the trace
  EXPECT_EQ(emboliMultigateLag(r, c), 0);
}

TEST(EmboliTests, FtSAffUsesTheCosineOfTheAngle) {
  DoppGate g{};
  g.frequency = 2.0f;
  EXPECT_FLOAT_EQ(FtS_Aff(2000.0f, g), 77.0f);
  g.angle = 60;
  EXPECT_NEAR(FtS_Aff(2000.0f, g), 154.0f, 1e-3);
  g.frequency = 0.0f;
  EXPECT_EQ(FtS_Aff(2000.0f, g), 0.0f);
}

TEST(EmboliCurve, WarmUpAndSuddenDropOfFlow) {
  EmboliChain chain;
  EmboliFlow flow;
  EmboliSignal signal(flow);
  EmboliTruth early;  // a strong burst inside the warm-up
  early.start = 40;
  early.db = 18;
  early.gates = 0x0F;
  signal.add(early);
  for (int i = 0; i < 100; ++i) {
    chain.column(signal);
    for (int g = 0; g < 4; ++g) {
      ASSERT_EQ(chain.curve(g), 0);
      ASSERT_EQ(chain.curve(g, colw::kEmboliRev), 0);
    }
  }
  chain.run(signal, 900);
  // The flow stops: the slow reference falls (and can undershoot) while the
  // curve must stay a plain dB value or 0.
  EmboliFlow none = flow;
  none.level = 0;
  none.noise = 0;
  EmboliSignal stopped(none);
  for (int i = 0; i < 2000; ++i) {
    chain.column(stopped);
    for (int g = 0; g < 4; ++g) ASSERT_LT(chain.curve(g), 200) << i;
  }
}

TEST(EmboliChainTest, ClassOfSingleEmboliBySetIntensity) {
  struct Case {
    int level;
    float db;
    int events;
    int klass, bound;
  } cases[] = {
      {4, 5, 0, 0, 0},    // below the threshold
      {4, 9, 1, 0, 6},    {4, 15, 1, 1, 12}, {4, 21, 1, 2, 18},
      {4, 27, 1, 3, 24},  {4, 33, 1, 4, 30},
      // No measurable flow before it: no reference to measure it against, the
      // detector is still warming up (its flow would be judged an embolus).
      {2, 20, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " db " << c.db);
    EmboliChain chain;
    EmboliFlow flow;
    flow.level = c.level;
    flow.noise = 0;
    flow.jitter = 0;
    EmboliSignal signal(flow);
    EmboliTruth e;
    e.start = 700;
    e.duration = 15;
    e.db = c.db;
    e.gates = 0x03;  // and 2 columns later on the linked second gate, as the blood takes it
    e.lag = 2;
    signal.add(e);
    chain.run(signal, 650);
    chain.judged.clear();
    const EmboliCounts before = chain.det.counts;
    chain.run(signal, 150);
    ASSERT_EQ(int(chain.judged.size()), c.events);
    if (!c.events) continue;
    EXPECT_EQ(chain.judged[0].type, EVENT_EMBOLE);
    EXPECT_EQ(chain.judged[0].event.side, 0);
    EXPECT_EQ(chain.judged[0].event.classLow, c.bound);
    EXPECT_NEAR(long(chain.judged[0].event.openedAt), e.start, 3);
    EXPECT_EQ(chain.det.counts.tab_nb_embole_R[c.klass] - before.tab_nb_embole_R[c.klass], 1);
  }
}

TEST(EmboliChainTest, BroadbandBurstIsAnArtefact) {
  EmboliChain chain;
  EmboliFlow flow;
  EmboliSignal signal(flow);
  EmboliTruth a;
  a.kind = EmboliTruth::Artefact;
  a.start = 700;
  a.duration = 12;
  a.db = 12;
  a.gates = 0x01;
  signal.add(a);
  chain.run(signal, 650);
  chain.judged.clear();
  const int before = chain.det.counts.nb_tot_embole;
  chain.run(signal, 150);
  ASSERT_EQ(chain.judged.size(), 1u);
  EXPECT_EQ(chain.judged[0].type, EVENT_ARTEFACT);
  EXPECT_EQ(chain.det.counts.nb_tot_embole, before);
}

TEST(EmboliCounts, ScaleBarsAndRejudging) {
  EmboliCounts c;
  for (auto [count, scale] : {std::pair{21, 40}, {40, 40}, {41, 80}, {0, 20}}) {
    c.tab_nb_embole_L[3] = count;
    EXPECT_EQ(getScaleEmboleMax(c), scale) << count;
  }
  EXPECT_EQ(histogramBarHeight(20, 20), 142);
  EXPECT_EQ(histogramBarHeight(10, 20), 71);
  EXPECT_EQ(histogramBarHeight(50, 20), 142);

  EventRecord records[3];
  EventRecord* list[3];
  const uint32_t peaks[3] = {8, 20, 30};
  for (int i = 0; i < 3; ++i) {
    records[i] = {EVENT_EMBOLE, 100 * i, uint32_t(i), allocEventDetail()};
    EmboleEvent& e = eventDetail(records[i])->embole;
    e.peakDb = peaks[i];
    e.energy = 100;
    e.embolus = 1;
    e.side = uint8_t(i == 2);
    list[i] = &records[i];
  }
  ParamEmb p = kDefaultParamEmb;
  p.threshold = 10;  // raised: the 8 dB embolus no longer counts
  EmboliCounts n;
  rejudgeEmboliEvents(list, 3, p, n);
  EXPECT_EQ(n.nb_tot_embole, 2);
  EXPECT_EQ(eventDetail(records[0])->embole.embolus, 0);
  EXPECT_EQ(n.tab_nb_embole_R[1], 1);  // (20 - 10) / 6
  EXPECT_EQ(n.tab_nb_embole_L[3], 1);  // (30 - 10) / 6
  eventDetail(records[1])->embole.embolus = 0;  // the operator calls it an artefact
  recountEmboliEvents(list, 3, p, n);
  EXPECT_EQ(n.nb_tot_embole, 1);
  EXPECT_EQ(n.nb_embole_L, 1);
  for (EventRecord& r : records) freeEventDetail(r.detail);
}

}  // namespace
