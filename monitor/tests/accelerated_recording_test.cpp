// A recording through the simulated board running faster than real time:
// the program's interrupt thread, its writer thread and its input procedure
// (run here by the test thread, as the window thread would). The board waits
// for the writer as real time would let it finish each half ring, so no half
// is lost however fast the columns come; the files hold the board's columns.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/display/transfer_tables.h"
#include "common/processing/param_spectre.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/emboli/emboli_toggle.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/recording/fft_control.h"
#include "monitor/state/gate_globals.h"
#include "monitor/input/input_proc.h"
#include "monitor/intake/board_attach.h"
#include "monitor/state/intake_state.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/recording/writer_thread.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/draw_state.h"
#include "monitor/startup/window_start.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/trend_slots.h"
#include "monitor/trends/trend_rebuild.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/saved_globals.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_loop.h"
#include "platform/devroot.h"
#include "platform/kernel/channel.h"
#include "sim/board.h"
#include "sim/column_block.h"
#include "sim/install.h"
#include "sim/scenario.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr long kHalf = 6000;
constexpr long kLimit = 4320000;

// Four gates of known spectra, emboli in two of them.
const char* const kScenario =
    "seed 5\n"
    "mode step\n"
    "gate all model=steady\n"
    "gate 0 model=beats period=160 vs=120 vd=40\n"
    "embolus at_ms=20000 gate=2 energy_db=15 duration_ms=75\n"
    "embolus at_ms=95000 gate=3 energy_db=15 duration_ms=75\n";



long fileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// Size of a full-form half-ring file of four gates on two units.
constexpr long kSpectreFile = 4 * kHalf * 320 + 12 + 2 * kHalf * 64 + 12 + 2 * kHalf * 516;

class AcceleratedRecording : public ::testing::Test {
 protected:
  virtual const char* scenarioText() const { return kScenario; }
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tcd-accelerated-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home/ArchiveExam/rep_saveMonitoring");
    fs::create_directories(root_ / "home/RestoreExam");
    fs::create_directories(root_ / "home/config");
    setenv("TCD_ROOT", root_.c_str(), 1);
    globals_.keep(pathname_exam, file_mode, flag_monitoring, flag_embole, flag_record_full_spectre, mode_module_Q7,
                  CurrentParamSpectre, num_config, chid, chid_command, nb_col_env, val_time_current, nb_buffer_file,
                  num_colonne, bufferFill, num_last_colonne, monitorEmboli);
    // The detector as the program starts with it: an earlier test's run may
    // have left a candidate that the first column here would judge.
    initEmboliDetector(monitorEmboli);
    monitorEmboli.valTimeCurrent = &val_time_current;
    monitorEmboli.sink = queueEmboleEvent;
    // The buffers go under the archive folder made above, whatever folder a
    // test before left named.
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    monitor_test::initHeadlessGui();
    std::vector<std::string> errors;
    scenario_ = sim::parseScenario(scenarioText(), &errors);
    ASSERT_TRUE(errors.empty());
    scenario_.answerLatencyUs = 50;
    devices_ = sim::installSimulatedDevices(scenario_);
    ASSERT_TRUE(devices_.board);
    devices_.board->setHostPacer(ringHasRoomForNextColumn);
    resetBoardAttach();
    file_mode = 1;  // a configuration preset: acquisition starts with the window
    flag_monitoring = 0;
    flag_embole = 0;
    flag_record_full_spectre = 1;
    mode_module_Q7 = 0;
    transfertDefaultDopp();
    // The scenario's spectra are drawn for a display threshold of 0; any
    // other left by an earlier test hides the emboli from detection.
    initStructParamSpectre(CurrentParamSpectre);
    CurrentParamSpectre.threshold = 0;
    getModeConfig(8);
    num_config = 8;  // four gates on two units
    loadDefaultParameters(num_config);
    for (int g = 0; g < 4; ++g) pCurrentDopp[g]->power = 1;
    chid = ChannelCreate(0);
    chid_command = ChannelCreate(0);
    interrupt_ = std::thread([] { interrupt_thread(nullptr); });
    writer_ = std::thread([] { write_thread(nullptr); });
    ASSERT_EQ(waitBoardAttach(5000), BoardAttach::Attached);
    ApInfo_t pre{ABR_PRE_REALIZE, "monitoring"};
    init4(nullptr, &pre, nullptr);
    ApInfo_t post{ABR_POST_REALIZE, "monitoring"};
    init4(nullptr, &post, nullptr);
    ASSERT_EQ(fftStarted.load(), 1);
  }
  void TearDown() override {
    if (fftStarted == 1) stopFFT();
    stopInterruptThread();
    if (devices_.board) devices_.board->setMode(sim::RunMode::Fast);  // the thread's last wake
    if (interrupt_.joinable()) interrupt_.join();
    stopWritingThread();
    if (writer_.joinable()) writer_.join();
    sim::uninstallSimulatedDevices();
    clearStockEvents();
    clearEventList();
    globals_.restore();
    std::error_code ec;
    fs::remove_all(root_, ec);
    unsetenv("TCD_ROOT");
  }

  sim::Board& board() { return *devices_.board; }
  monitor_test::SavedGlobals globals_;

  // The window thread's part: every pulse through the input procedure,
  // until `done` or the time-out. As the main loop, it leaves the library
  // lock to the interrupt thread while it waits.
  template <class Done>
  bool serveUntil(Done done, int timeout_s) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(timeout_s);
    Pulse p;
    while (Clock::now() < end) {
      PtLeave(0);
      const bool got = platform::channelReceive(chid, p, 50);
      PtEnter(0);
      if (got) inputPulse(p.value);
      if (done()) {
        while (platform::channelTryReceive(chid, p)) inputPulse(p.value);
        return true;
      }
    }
    return false;
  }

  // Starts the recording at a quiet moment: the board paused, every column
  // it made taken. Returns the board column that is recording column 0.
  int64_t startRecordingQuietly() {
    EXPECT_TRUE(board().waitIdle(std::chrono::milliseconds(5000)));
    EXPECT_EQ(startRecording(), 0);
    command_ = board().commandState();
    return board().columnsProduced();
  }

  // Gate g's spectrum of board column c, as the board sends it.
  std::vector<uint8_t> spectrumOf(int64_t c, int g) {
    sim::SignalGenerator gen(scenario_.signal);
    std::vector<uint8_t> block(4096, 0);
    sim::buildColumnBlock(gen, command_, c, std::nullopt, block.data());
    const uint16_t want = uint16_t((g % 2 ? sim::kTagSpectrum1 : sim::kTagSpectrum0) | (g / 2));
    size_t at = 4;
    const size_t total = size_t(block[2] | block[3] << 8);
    while (at + 4 <= total) {
      const uint16_t tag = uint16_t(block[at] | block[at + 1] << 8);
      const uint16_t size = uint16_t(block[at + 2] | block[at + 3] << 8);
      if (tag == want) return std::vector<uint8_t>(block.begin() + long(at) + 4, block.begin() + long(at) + 4 + size);
      at += 4 + size;
    }
    return {};
  }

  // Pair n reloads the board's columns 6000 n onwards of the recording.
  void expectPairHoldsTheBoardsColumns(int n, int64_t first) {
    ASSERT_EQ(loadBufferInFile(n), 1) << n;
    for (int p : {0, 1, 2999, 5999, 6000, 9000, 11999})
      for (int g = 0; g < 4; ++g) {
        const std::vector<uint8_t> want = spectrumOf(first + kHalf * n + p, g);
        ASSERT_EQ(want.size(), 256u);
        ASSERT_EQ(std::memcmp(bufferOrderBrut[g * kRingLength + p]->bins, want.data(), 256), 0)
            << "pair " << n << " position " << p << " gate " << g;
      }
  }

  fs::path root_;
  sim::Scenario scenario_;
  sim::Devices devices_;
  sim::CommandState command_;
  std::thread interrupt_, writer_;
};

// Several halves as fast as the board can go, stopped by the user in the
// middle of a half. While the window thread is held up, the first half's
// write is not even asked for: the board waits one column before it would
// overwrite that half. Then every finished half is on disk, none twice, and
// every pair reloads what the board sent.
TEST_F(AcceleratedRecording, EveryHalfReachesTheDiskAndReloads) {
  const int64_t first = startRecordingQuietly();
  const Clock::time_point t0 = Clock::now();
  board().setMode(sim::RunMode::Fast);
  const Clock::time_point stall = Clock::now() + std::chrono::seconds(60);
  while (nb_col_env < 2 * kHalf - 1 && Clock::now() < stall) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(nb_col_env, 2 * kHalf - 1);
  const long length = 4 * kHalf + 2500;
  ASSERT_TRUE(serveUntil([&] { return nb_col_env >= length; }, 120)) << nb_col_env;
  board().setMode(sim::RunMode::Step);
  stopAcquisition();
  std::printf("%ld columns of four gates in %.1f s\n", long(nb_col_env),
              std::chrono::duration<double>(Clock::now() - t0).count());
  ASSERT_TRUE(serveUntil([] { return true; }, 1));
  const int halves = int(nb_col_env / kHalf);
  ASSERT_GE(halves, 4);
  EXPECT_EQ(nb_buffer_file, halves);
  for (int n = 0; n < halves; ++n)
    EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", n)), kSpectreFile) << n;
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", halves)), -1);
  for (int n = 0; n + 1 < halves; ++n) expectPairHoldsTheBoardsColumns(n, first);
}

// The end of a 6-hour recording: the recording is taken up 24,000 columns
// before its length limit (a multiple of the ring, so each half keeps its
// place), then runs to the limit as fast as the board goes. It ends at
// exactly 4,320,000 columns with the alert; the last four half rings, the
// last one's pulse still on its way at the stop included, are on disk and
// reload, and so does the last minute.
TEST_F(AcceleratedRecording, SixHourRecordingEndsAtItsLengthLimitWithEveryHalf) {
  const int64_t first = startRecordingQuietly();
  const long resumed = kLimit - 2 * kRingLength;
  val_time_current = resumed;
  nb_col_env = resumed;
  trend_time = resumed / 200;
  current_time = trend_time;
  nb_buffer_file = int(resumed / kHalf);
  activateWritingThread(int(resumed / kHalf) - 1);  // the halves before are on disk
  ASSERT_TRUE(waitWriterIdle());

  const uint64_t dialogs = td::dialogs();
  td::answer("1");
  testing::internal::CaptureStdout();
  board().setMode(sim::RunMode::Fast);
  const bool ended = serveUntil([] { return fftStarted == 0; }, 150);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ended) << nb_col_env;
  ASSERT_TRUE(waitWriterIdle());
  ASSERT_TRUE(serveUntil([] { return true; }, 1));

  EXPECT_EQ(nb_col_env, kLimit);
  EXPECT_EQ(flag_monitoring, 1);  // the stopped recording is reviewed
  EXPECT_EQ(td::dialogs(), dialogs + 1);
  EXPECT_NE(out.find("End monitoring: You have reached the maximum length for monitoring !!"), std::string::npos)
      << out;
  EXPECT_LE(trend_time, long(kTrendSeconds));
  EXPECT_EQ(fileSize(platform::devicePath(kRestoreMarker)), -1);

  EXPECT_EQ(nb_buffer_file, 720);
  for (int n = int(resumed / kHalf); n < 720; ++n)
    EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", n)), kSpectreFile) << n;
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 720)), -1);
  const int64_t base = first - resumed;  // board column of recording column 0
  for (int n = int(resumed / kHalf); n < 719; ++n) expectPairHoldsTheBoardsColumns(n, base);

  ASSERT_EQ(loadBufferOrderInFile(), 1);
  EXPECT_EQ(num_last_colonne, 0);
  for (int p : {0, 6000, 11999})
    for (int g = 0; g < 4; ++g)
      EXPECT_EQ(std::memcmp(bufferOrderBrut[g * kRingLength + p]->bins,
                            spectrumOf(base + kLimit - kRingLength + p, g).data(), 256),
                0)
          << p << " " << g;
}

// With 1000 events stocked the recording ends at its next column, with the
// event limit's alert, and its last minute is stored.
TEST_F(AcceleratedRecording, RecordingEndsWhenAThousandEventsAreStocked) {
  startRecordingQuietly();
  nb_event_stock = 1000;
  const uint64_t dialogs = td::dialogs();
  td::answer("1");
  testing::internal::CaptureStdout();
  board().setMode(sim::RunMode::Fast);
  const bool ended = serveUntil([] { return fftStarted == 0; }, 60);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ended) << nb_col_env;
  EXPECT_EQ(nb_col_env, 1);
  EXPECT_EQ(flag_monitoring, 1);
  EXPECT_EQ(td::dialogs(), dialogs + 1);
  EXPECT_NE(out.find("End monitoring: You have reached the maximum number of events recordable !!"),
            std::string::npos)
      << out;
  EXPECT_GT(fileSize(bufferFilePath(liveBufferDir(), "bufferOrder")), 0);
}


// Steady flow in every gate, in the lower half of the default display, emboli
// in gate 0 and in gate 2, each with its linked second gate a few columns
// later, 500 board columns apart.
const char* const kEmboliScenario =
    "seed 5\n"
    "mode step\n"
    "gate all model=steady baseline=32 level=80\n"
    "embolus at_ms=7500 gate=0 energy_db=15 duration_ms=75 linked=1 lag_ms=15\n"
    "embolus at_ms=10000 gate=2 energy_db=15 duration_ms=75 linked=3 lag_ms=15\n"
    "embolus at_ms=12500 gate=0 energy_db=15 duration_ms=75 linked=1 lag_ms=15\n"
    "embolus at_ms=15000 gate=2 energy_db=15 duration_ms=75 linked=3 lag_ms=15\n"
    "embolus at_ms=17500 gate=2 energy_db=15 duration_ms=75 linked=3 lag_ms=15\n";

class AcceleratedEmboliRecording : public AcceleratedRecording {
 protected:
  const char* scenarioText() const override { return kEmboliScenario; }
};

// Detection switched on in the live window: the program's own column step
// finds the scenario's emboli, each once, on its unit's side, and the
// recording stocks them as events; nothing else, from the first column.
TEST_F(AcceleratedEmboliRecording, LiveDetectionStocksTheScenariosEmboli) {
  for (int g = 0; g < 4; ++g) {
    ASSERT_EQ(pCurrentDopp[g]->baseline, 32u) << g;  // the scenario's spectra are drawn for it
    // The display transfer tables, as the program's start builds them.
    setParamAffineSpectre(g, pCurrentDopp[g]->gain, CurrentParamSpectre.threshold);
  }
  ASSERT_EQ(startEmboliDetection(), 0);
  ASSERT_EQ(flag_embole, 1);
  const int64_t first = startRecordingQuietly();
  board().setMode(sim::RunMode::Fast);
  const long end = 3900 - long(first);
  ASSERT_TRUE(serveUntil([&] { return nb_col_env >= end; }, 60)) << nb_col_env;
  board().setMode(sim::RunMode::Step);
  stopAcquisition();
  ASSERT_TRUE(serveUntil([] { return true; }, 1));

  // Board columns of the scenario's emboli and the side (unit) each is on.
  struct Truth {
    long column;
    uint8_t side;
  } const truth[] = {{1500, 0}, {2000, 1}, {2500, 0}, {3000, 1}, {3500, 1}};
  constexpr long kDuration = 15;
  ASSERT_EQ(nb_event, nb_event_stock);
  std::vector<int> hits(std::size(truth), 0);
  int falsePositives = 0;
  for (int k = 0; k < nb_event; ++k) {
    const long at = tab_event[k]->time + long(first);  // from the start: the warm-up judges nothing
    const EmboleEvent& e = *static_cast<const EmboleEvent*>(tab_event[k]->detail);
    bool matched = false;
    for (size_t t = 0; t < std::size(truth); ++t) {
      if (at < truth[t].column - 5 || at > truth[t].column + kDuration + 5) continue;
      matched = true;
      if (tab_event[k]->type == EVENT_EMBOLE && e.side == truth[t].side) ++hits[t];
    }
    if (!matched) ++falsePositives;
  }
  for (size_t t = 0; t < std::size(truth); ++t) EXPECT_EQ(hits[t], 1) << "embolus at board column " << truth[t].column;
  EXPECT_EQ(falsePositives, 0);
}

}  // namespace

namespace {

// Beats of 75 a minute on gate 0, drawn for its baseline.
class AcceleratedBeatRecording : public AcceleratedRecording {
 protected:
  const char* scenarioText() const override {
    return "seed 5\nmode step\ngate all model=steady baseline=32\n"
           "gate 0 model=beats period=160 vs=120 vd=40 baseline=32\n";
  }
};

// The trend of a stopped recording rebuilt from its columns (as its review,
// a double click on the trend and the trend export do), twice over: every
// row holds no value or the one its second's beats give, gate 0's heart
// rate (75) and mean velocity (as the live rows gave it). (The rebuild
// went on from the beats of whatever ran before it: its first row held the
// last value shown, its second a beat measured across the jump, HR 60 and
// Vm 52 for 75 and 35.)
TEST_F(AcceleratedBeatRecording, RebuiltTrendRowsHoldWhatTheirSecondsBeatsGive) {
  globals_.keep(TrendIndexList, tableaffine);
  for (int g = 0; g < 4; ++g) setParamAffineSpectre(g, pCurrentDopp[g]->gain, CurrentParamSpectre.threshold);
  const GateIndexTables& t = gateProcessing[0].indices;
  int entry[2] = {-1, -1};  // heart rate, mean velocity
  for (int k = 0; k < t.count; ++k) {
    if (t.forward[k].id == 0) entry[0] = k;
    if (t.forward[k].id == 12) entry[1] = k;
  }
  ASSERT_GE(entry[0], 0);
  ASSERT_GE(entry[1], 0);
  for (int s = 0; s < 2; ++s) {
    TrendIndexList[s] = TrendIndex{};
    TrendIndexList[s].inUse = 1;
    TrendIndexList[s].num_spectre = 0;
    TrendIndexList[s].direction = 1;
    TrendIndexList[s].entry = entry[s];
  }
  board().setMode(sim::RunMode::Fast);
  const long before = val_time_current + 1500;
  ASSERT_TRUE(serveUntil([&] { return val_time_current >= before; }, 60));
  ASSERT_EQ(startRecording(), 0);
  constexpr int kSeconds = 20;
  ASSERT_TRUE(serveUntil([&] { return trend_time >= kSeconds; }, 60)) << trend_time;
  board().setMode(sim::RunMode::Step);
  stopAcquisition();
  ASSERT_TRUE(serveUntil([] { return true; }, 1));
  const float liveVm = tab_trend[1][kSeconds - 1];
  ASSERT_GT(liveVm, 0.0f);
  for (int rebuild = 0; rebuild < 2; ++rebuild) {
    td::answer("1");
    EXPECT_EQ(redrawTrendGlobalSpectrumFrozen(ApWidget("monitoring")), 0);
    const int rows = int(trend_time);
    ASSERT_GE(rows, kSeconds - 1);
    for (int r = 0; r < rows; ++r) {
      SCOPED_TRACE(testing::Message() << "rebuild " << rebuild << ", row " << r);
      if (tab_trend[0][r] != 0.0f) EXPECT_NEAR(tab_trend[0][r], 75.0f, 1.0f);
      if (tab_trend[1][r] != 0.0f) EXPECT_NEAR(tab_trend[1][r], liveVm, 0.1f * liveVm);
    }
    EXPECT_EQ(tab_trend[0][rows - 1], 75.0f);
  }
}

}  // namespace

namespace {

// The board's own flow, 72 beats a minute, on every gate.
class AcceleratedDopplerRecording : public AcceleratedRecording {
 protected:
  const char* scenarioText() const override { return "seed 5\nmode step\n"; }
  // Records exactly `columns` columns from the board's first column on and
  // stops: the same recording, column for column, at every run.
  void recordExactly(long columns) {
    startRecordingQuietly();
    board().setMode(sim::RunMode::Fast);
    ASSERT_TRUE(serveUntil([&] { return nb_col_env >= columns - 1000; }, 120)) << nb_col_env;
    board().setMode(sim::RunMode::Step);
    ASSERT_TRUE(board().waitIdle(std::chrono::milliseconds(5000)));
    ASSERT_TRUE(serveUntil([] { return true; }, 1));
    ASSERT_LT(nb_col_env, columns);
    while (nb_col_env < columns) {
      const long before = nb_col_env;
      board().step(1);
      ASSERT_TRUE(serveUntil([&] { return nb_col_env > before; }, 30)) << nb_col_env;
    }
    stopAcquisition();
    ASSERT_TRUE(serveUntil([] { return true; }, 1));
    ASSERT_EQ(nb_col_env, columns);
  }
};

// Heart rate and mean velocity of gates 0 and 3 in the four trend slots.
void trendHeartRateAndMeanVelocity() {
  for (int s = 0; s < 4; ++s) {
    const int gate = s < 2 ? 0 : 3;
    const GateIndexTables& t = gateProcessing[gate].indices;
    TrendIndexList[s] = TrendIndex{};
    TrendIndexList[s].inUse = 1;
    TrendIndexList[s].num_spectre = gate;
    TrendIndexList[s].direction = 1;
    TrendIndexList[s].entry = -1;
    for (int k = 0; k < t.count; ++k)
      if (t.forward[k].id == (s % 2 ? 12 : 0)) TrendIndexList[s].entry = k;
    ASSERT_GE(TrendIndexList[s].entry, 0) << s;
  }
}

// Recordings longer than the ring, stopped at a column that is no whole
// second, their trend rebuilt from their files (the review's, a double
// click's and the trend export's rebuild): as many seconds as the recording
// stored, and from the third on each the value its beats gave live, on the
// files' pairs and across the hand-over to the last minute's ring. (The
// rebuild went on across the jump between a pair and the ring, whose beats
// the spectra's reprocessing found a column apart: its first beat there
// read HR 266 and Vm 122 for 71 and 33. And it took the ring's seconds at
// the ring's own multiples of 200, a second short of the recording.)
TEST_F(AcceleratedDopplerRecording, RebuiltTrendHoldsTheRecordedSecondsAndTheirBeats) {
  globals_.keep(TrendIndexList, tableaffine);
  initStructParamSpectre(CurrentParamSpectre);  // the program's display threshold
  for (int g = 0; g < 4; ++g) setParamAffineSpectre(g, pCurrentDopp[g]->gain, CurrentParamSpectre.threshold);
  trendHeartRateAndMeanVelocity();
  constexpr long kColumns = 16150;
  recordExactly(kColumns);
  const int seconds = int(trend_time);
  EXPECT_EQ(seconds, int((kColumns + 199) / 200));
  std::vector<std::vector<float>> live(4);
  for (int s = 0; s < 4; ++s) live[s].assign(tab_trend[s], tab_trend[s] + seconds);
  for (int rebuild = 0; rebuild < 2; ++rebuild) {
    td::answer("1");
    EXPECT_EQ(redrawTrendGlobalSpectrumFrozen(ApWidget("monitoring")), 0);
    EXPECT_EQ(int(trend_time), seconds);
    for (int r = 3; r < seconds; ++r)
      for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(testing::Message() << "rebuild " << rebuild << ", second " << r << ", slot " << s);
        ASSERT_GT(live[s][size_t(r)], 0.0f);
        if (s % 2 == 0)
          EXPECT_NEAR(tab_trend[s][r], live[s][size_t(r)], 2.0f);
        else
          EXPECT_NEAR(tab_trend[s][r], live[s][size_t(r)], 0.08f * live[s][size_t(r)]);
      }
  }
}

}  // namespace
