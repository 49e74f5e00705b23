// The interrupt thread on the simulated board in real time: the start
// sequence, columns of every configured gate at 200 per second, the stop,
// and the board handed back neutral.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "monitor/controls/board_handback.h"
#include "monitor/recording/fft_control.h"
#include "monitor/state/gate_globals.h"
#include "monitor/window/show_config.h"
#include "monitor/intake/board_attach.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/startup/window_start.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/saved_globals.h"
#include "platform/kernel/channel.h"
#include "sim/install.h"

namespace {

using Clock = std::chrono::steady_clock;

class LiveAcquisition : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("tcd-monitor-live-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_);
    setenv("TCD_ROOT", root_.c_str(), 1);
    sim::Scenario s;
    s.answerLatencyUs = 100;
    devices_ = sim::installSimulatedDevices(s);
    ASSERT_TRUE(devices_.board);
    resetBoardAttach();
    // The columns move the ring's positions and the recording's counts.
    saved_.keep(file_mode, num_config, chid, chid_command, num_colonne, bufferFill, num_last_colonne, nb_col_env,
                val_time_current);
    file_mode = 1;  // a configuration preset: acquisition starts with the window
    transfertDefaultDopp();
    num_config = 8;  // four gates on two units
    loadDefaultParameters(num_config);
    chid = ChannelCreate(0);
    chid_command = ChannelCreate(0);
    thread_ = std::thread([] { interrupt_thread(nullptr); });
    ASSERT_EQ(waitBoardAttach(5000), BoardAttach::Attached);
  }
  void TearDown() override {
    stopInterruptThread();
    if (thread_.joinable()) thread_.join();
    sim::uninstallSimulatedDevices();
    saved_.restore();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    unsetenv("TCD_ROOT");
  }

  // Command codes of the frames logged from entry `from` on.
  std::vector<uint32_t> framesFrom(size_t from) {
    std::vector<uint32_t> codes;
    std::vector<sim::LogEntry> all = devices_.board->log().entries();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].kind == "frame") codes.push_back(all[i].b);
    return codes;
  }
  size_t logSize() { return devices_.board->log().entries().size(); }

  std::filesystem::path root_;
  monitor_test::SavedGlobals saved_;
  sim::Devices devices_;
  std::thread thread_;
};

TEST_F(LiveAcquisition, StartColumnsStopAndHandBack) {
  // Start: the window set-up puts the board in its initial state, then
  // starts acquisition.
  size_t mark = logSize();
  ApInfo_t pre{ABR_PRE_REALIZE, "monitoring"};
  init4(nullptr, &pre, nullptr);
  std::vector<uint32_t> start = framesFrom(mark);
  // FIFO clear (version asked twice), firmware version, logic reset, both
  // units to a neutral probe, sound-track playback off.
  std::vector<uint32_t> initial = {22, 22, 22, 20, 32, 34, 41, 35, 32, 34, 41, 35, 32, 24};
  ASSERT_GE(start.size(), initial.size());
  EXPECT_EQ(std::vector<uint32_t>(start.begin(), start.begin() + initial.size()), initial);

  ApInfo_t post{ABR_POST_REALIZE, "monitoring"};
  init4(nullptr, &post, nullptr);
  ASSERT_EQ(fftStarted.load(), 1);
  EXPECT_EQ(framesFrom(mark).back(), 23u);  // the volume closes the start

  // Columns: pulses carry the ring index. Every column the board made
  // reaches the thread's channel, in order, unless the board itself dropped
  // it because the host left its queue full (a starved machine); how fast the
  // host is belongs to the benchmarks, so the test waits for columns, not time.
  Pulse p;
  std::vector<int> columns;
  const Clock::time_point begin = Clock::now();
  while (columns.size() < 300 && Clock::now() - begin < std::chrono::seconds(60)) {
    if (platform::channelReceive(chid, p, 100) && p.value >= 0) columns.push_back(p.value);
  }
  ASSERT_GT(columns.size(), 10u);
  for (size_t i = 1; i < columns.size(); ++i) ASSERT_EQ(columns[i], columns[i - 1] + 1);
  const int c = columns.back();
  for (int g = 0; g < 4; ++g) {
    ASSERT_NE(pCurrentDopp[g]->probeType, 0) << g;
    int lit = 0;
    for (uint8_t b : tab_ech_brut[g * kRingLength + c]->bins) lit += b != 0;
    EXPECT_GT(lit, 0) << "gate " << g << " received no spectrum";
  }

  // Stop: the thread delivers what it has taken, then wakes once a second
  // and says so. Column statuses still queued on the board when the stop
  // begins start no transfer any more (only a running acquisition takes
  // columns), so those few are the board's to drop, never a gap.
  stopFFT();
  EXPECT_EQ(fftStarted.load(), 0);
  bool stopped = false;
  const Clock::time_point wait = Clock::now();
  while (!stopped && Clock::now() - wait < std::chrono::seconds(30)) {
    if (!platform::channelReceive(chid, p, 100)) continue;
    if (p.value >= 0) {
      EXPECT_EQ(p.value, columns.back() + 1);
      columns.push_back(p.value);
    }
    stopped = p.value == -1;
  }
  EXPECT_TRUE(stopped);
  // No column lost between the board and the channel: each column made since
  // the start came as a pulse, was dropped by the board, or was still queued
  // when the stop began (at most the board's status queue). The board's other
  // dropped statuses (answers, transfers) are not columns.
  const int64_t unaccounted =
      devices_.board->columnsProduced() - static_cast<int64_t>(columns.size()) - devices_.board->columnsDropped();
  EXPECT_GE(unaccounted, 0) << "overruns " << devices_.board->overruns();
  EXPECT_LE(unaccounted, 32) << "columns dropped " << devices_.board->columnsDropped();

  // Exit: the board handed back neutral.
  mark = logSize();
  setParamOndixTCD();
  EXPECT_EQ(framesFrom(mark), (std::vector<uint32_t>{18, 32, 49, 49, 32, 49, 49, 24, 22, 22}));
  for (int g = 0; g < 4; ++g) EXPECT_EQ(pCurrentDopp[g], &DefaultPenNone);
}

}  // namespace
