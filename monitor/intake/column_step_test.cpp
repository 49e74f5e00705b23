// The column step without a board: ring wrap, the half-ring pulse, the
// recording limits, and one wake taking a pending status and column.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "common/records/gate_records.h"
#include "monitor/controls/board_handback.h"
#include "monitor/controls/buzzer_alarm.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/intake/column_processing.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/trend_slots.h"
#include "monitor/tests/saved_globals.h"
#include "devlib/board_pci.h"
#include "monitor/state/rings.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/monitoring_state.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_loop.h"
#include "platform/kernel/channel.h"

namespace {

std::vector<uint16_t> bilateralBlock() {
  std::vector<uint8_t> b(4, 0);
  auto put = [&](uint16_t tag, int size, uint8_t value) {
    b.push_back(tag & 0xFF);
    b.push_back(tag >> 8);
    b.push_back(size & 0xFF);
    b.push_back(size >> 8);
    for (int i = 0; i < size; ++i) b.push_back(value);
  };
  put(0x1000, 16, 1);
  for (int u = 0; u < 2; ++u) {
    put(0x2000 | u, 256, 40);
    put(0x2100 | u, 256, 50);
    put(0x3000 | u, 32, 7);
    put(0x4000 | u, 40, 3);
  }
  b[2] = b.size() & 0xFF;
  b[3] = b.size() >> 8;
  b.resize(2048, 0);
  std::vector<uint16_t> words(1024);
  memcpy(words.data(), b.data(), 2048);
  return words;
}

class ColumnStep : public ::testing::Test {
 protected:
  void SetUp() override {
    layoutColumnRings();
    globals_.keep(coid, fftStarted, flag_monitoring, flag_alarm, buzzer_alarm, nb_event_stock, val_time_current,
                  nb_col_env, trend_time, num_colonne, bufferFill, num_config);
    transfertDefaultDopp();
    loadDefaultParameters(8);
    getModeConfig(8);  // four gates on two units
    channel_ = ChannelCreate(0);
    coid = ConnectAttach(ND_LOCAL_NODE, 0, channel_, _NTO_SIDE_CHANNEL, 0);
    fftStarted = 1;
    flag_monitoring = 1;
    flag_alarm = 0;
    buzzer_alarm = 0;
    nb_event_stock = 0;
    val_time_current = nb_col_env = trend_time = 0;
    num_colonne = 0;
    bufferFill = 0;
    block_ = bilateralBlock();
  }
  void TearDown() override {
    ConnectDetach(coid);
    ChannelDestroy(channel_);
    globals_.restore();
  }
  monitor_test::SavedGlobals globals_;
  std::vector<int> pulses() {
    std::vector<int> v;
    Pulse p;
    while (platform::channelTryReceive(channel_, p)) v.push_back(p.value);
    return v;
  }
  void runColumns(int n) {
    for (int i = 0; i < n; ++i) columnStep(block_.data(), nextColumn());
  }

  int channel_ = -1;
  std::vector<uint16_t> block_;
};

TEST_F(ColumnStep, RingWrapsAndAHalfRingIsDueEvery6000RecordedColumns) {
  runColumns(12001);
  std::vector<int> got = pulses();
  std::vector<int> columns, halfRings;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] >= 0) columns.push_back(got[i]);
    if (got[i] == -5) halfRings.push_back(int(columns.size()));
  }
  ASSERT_EQ(columns.size(), 12001u);
  EXPECT_EQ(columns[11999], 11999);
  EXPECT_EQ(columns[12000], 0);  // the column after 11999 is 0 again
  EXPECT_EQ(bufferFill.load(), 1);
  EXPECT_EQ(halfRings, (std::vector<int>{6000, 12000}));  // right after the 6000th and 12000th column
  EXPECT_EQ(trend_time, 61);  // once a second: columns 0, 200, ... of both turns
  // Every gate of the configuration received its spectrum.
  for (int g = 0; g < 4; ++g) EXPECT_EQ(tab_ech_brut[g * kRingLength + 5]->bins[0], g % 2 ? 50 : 40) << g;
}

// Live detection keeps the flux/reflux history as a 20-column ring: its
// write position wraps instead of sticking at its first slot.
TEST_F(ColumnStep, LiveDetectionWrapsTheFluxRefluxPosition) {
  flag_embole = 1;
  nb_points_correl_embole = 0;
  runColumns(45);
  flag_embole = 0;
  clearStockEvents();
  // Columns 1-20 write positions 0-19, columns 21-40 and 41-45 start over at 0.
  EXPECT_EQ(nb_points_correl_embole, 5);
}

// A recording starts the rings again at column 0 in the middle of the
// acquisition: a beat begun before would be measured across the jump
// (diastole read above systole). Its first trend second holds no beat of the
// recording, so no index value; a column that follows the last one keeps the
// gates' beats and indices.
TEST_F(ColumnStep, RingsStartedAgainShowNoIndexUntilAWholeBeat) {
  struct Case {
    const char* what;
    bool restart;
    uint8_t valid;
    float trend;
  } cases[] = {{"the next column", false, 1, 64.3f}, {"the rings started again", true, 0, 0.0f}};
  const TrendIndex kept = TrendIndexList[0];
  TrendIndexList[0] = TrendIndex{};
  TrendIndexList[0].inUse = 1;
  TrendIndexList[0].direction = 1;
  for (const Case& c : cases) {
    runColumns(200);  // the acquisition runs; the next column starts a second (first case: column 200)
    StructIndice& e = getTabIndice(0, 0);
    e.valid = 1;  // what the gate showed from its last beat
    e.value = 64.3f;
    gateProcessing[0].result.firstBeat = 1;  // a beat in progress
    if (c.restart) {
      std::lock_guard<std::mutex> lock(mutex);
      num_colonne = 0;
    }
    trend_time = 0;
    runColumns(1);
    EXPECT_EQ(getTabIndice(0, 0).valid, c.valid) << c.what;
    EXPECT_EQ(gateProcessing[0].result.firstBeat, c.restart ? 0 : 1) << c.what;
    EXPECT_EQ(tab_trend[0][0], c.trend) << c.what;
  }
  TrendIndexList[0] = kept;
}

TEST_F(ColumnStep, NoHalfRingWhileNotRecording) {
  flag_monitoring = 0;
  runColumns(6001);
  for (int v : pulses()) EXPECT_NE(v, -5);
}

// The end of a recording at a limit shows its alert over the window.
class RecordingLimit : public ColumnStep {
 protected:
  void SetUp() override {
    ColumnStep::SetUp();
    PtInit(nullptr);
    fftStarted = 0;  // the acquisition's stop itself is the recording work's
    td::answer("1");
    dialogsBefore_ = td::dialogs();
  }
  uint64_t dialogsBefore_ = 0;
};

TEST_F(RecordingLimit, LengthLimitEndsTheRecording) {
  val_time_current = 4319999;
  runColumns(1);
  EXPECT_EQ(pulses(), (std::vector<int>{0, -5, -1}));  // the last half ring, then the stop
  EXPECT_EQ(flag_alarm, 1);
  EXPECT_EQ(td::dialogs() - dialogsBefore_, 1u);
}

TEST_F(ColumnStep, LengthLimitWithoutRecordingRestartsTheCounters) {
  flag_monitoring = 0;
  val_time_current = 4319999;
  trend_time = 21599;
  runColumns(1);
  EXPECT_EQ(pulses(), (std::vector<int>{0}));
  EXPECT_EQ(val_time_current, 0);
  EXPECT_EQ(nb_col_env, 0);
  EXPECT_EQ(trend_time, 0);
  EXPECT_EQ(buzzer_alarm, 0);
}

TEST_F(RecordingLimit, EventLimitEndsTheRecording) {
  nb_event_stock = 1000;
  runColumns(1);
  EXPECT_EQ(pulses(), (std::vector<int>{0, -1}));
  EXPECT_EQ(flag_alarm, 1);
  EXPECT_EQ(td::dialogs() - dialogsBefore_, 1u);
  nb_event_stock = 0;
}

}  // namespace

namespace {

class ThreadWake : public ColumnStep {
 protected:
  void SetUp() override {
    ColumnStep::SetUp();
    globals_.keep(bufferPCI, timer_start_valid);
    bufferPCI = reinterpret_cast<uint8_t*>(block_.data());
    timer_start_valid = 201;  // past the start watchdog
    int_local = 0;
    intDMA = 0;
  }
};

TEST_F(ThreadWake, StatusAndColumnInOneWake) {
  int_local = 0x100 | 0x45;  // a status with bit 6 set: nothing to do
  intDMA = 1;
  interruptThreadWake(nextColumn(), false);
  EXPECT_EQ(pulses(), (std::vector<int>{0}));
  EXPECT_EQ(int_local.load(), 0);
  EXPECT_EQ(intDMA.load(), 0);
}

TEST_F(ThreadWake, TimeOutTakesNoColumn) {
  intDMA = 1;
  interruptThreadWake(nextColumn(), true);
  EXPECT_TRUE(pulses().empty());
  EXPECT_EQ(intDMA.load(), 1);  // left for the next wake
  interruptThreadWake(nextColumn(), false);
  EXPECT_EQ(pulses(), (std::vector<int>{0}));
}

TEST_F(ThreadWake, ColumnIsTakenOnce) {
  intDMA = 1;
  interruptThreadWake(nextColumn(), false);
  interruptThreadWake(nextColumn(), false);  // a wake without a new DMA completion
  EXPECT_EQ(pulses(), (std::vector<int>{0}));
}

TEST_F(ThreadWake, StoppedFftPulsesEveryWakeAndDropsColumns) {
  fftStarted = 0;
  intDMA = 1;
  interruptThreadWake(nextColumn(), false);
  interruptThreadWake(nextColumn(), true);
  EXPECT_EQ(pulses(), (std::vector<int>{-1, -1}));
  EXPECT_EQ(intDMA.load(), 0);
}

}  // namespace

namespace {

TEST(BoardHandBack, ReadOnlyOrArchiveSendsNothing) {
  // No command goes out: without a board each would wait 100 ms in vain.
  flag_board_acquired = 0;  // never taken: an earlier test's acquisition must not count
  const auto begin = std::chrono::steady_clock::now();
  for (int mode : {0, 2, 3}) {
    transfertDefaultDopp();
    loadDefaultParameters(8);
    modeReadOnly = mode == 0 ? 1 : 0;
    file_mode = mode;
    setParamOndixTCD();
    for (int g = 0; g < 4; ++g) EXPECT_EQ(pCurrentDopp[g], &DefaultPenNone);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(100));
  modeReadOnly = 0;
  file_mode = 0;
}

}  // namespace
