// A saved monitoring reopened as a clinician reviews it ("tcdmonitor 2
// <archive>"): the trend file written through the export dialog, the index
// panes all through the Wave Recorder's Start playback pressed twice, and the
// preview after it hold only the values the recording's beats give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "monitor/export/text_rows_testing.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"

namespace {

namespace fs = std::filesystem;
using export_test::cellsOf;
using export_test::linesOf;
using monitor_test::readFile;

// The board's own flow on every gate: 72 beats a minute.
constexpr const char* kScenario = "seed 5\nmode fast\n";
constexpr long kRecorded = 16150;  // past the ring, ended between two seconds

class ReviewedIndicesProgram : public monitor_test::ProgramChildTest {
 protected:
  ReviewedIndicesProgram() : ProgramChildTest("tcd-reviewed-indices-") {}

  void SetUp() override {
    ProgramChildTest::SetUp();
    monitor_test::writeCards(root_);
    fs::create_directories(root_ / "home/listConfig");
    // Four gates, detection on, the trend slots on the first gate's HR, Vs, Vd and Vm.
    const std::string preset = "TCD_ROOT='" + root_.string() + "' " TCD_BINARY_DIR
                               "/bin/make_preset --emboli 'Cardiac surgery' 8 'Middle Cerebral Artery,R' "
                               "'Anterior Cerebral Artery,R' 'Middle Cerebral Artery,L' 'Anterior Cerebral Artery,L'";
    ASSERT_EQ(std::system((preset + " > /dev/null").c_str()), 0);
    monitor_test::writeLocalExportChoice(root_, 1);
  }
  int run(const std::vector<std::string>& args, const std::string& driver, int timeout_ms) {
    pid_ = monitor_test::startMonitorProgram(root_, args, driver, kScenario);
    return monitor_test::waitChildExit(pid_, timeout_ms);
  }
};

double medianOf(std::vector<double> v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

TEST_F(ReviewedIndicesProgram, TrendFileAndReplayedPanesHoldOnlyTheBeatsValues) {
  // A recording past the ring, its full spectra kept (the trend zone's
  // record mode), stopped and saved.
  ASSERT_EQ(run({"1", "Cardiac surgery"},
                "wait widget monitoring realized 1 30000\n"
                "wait pulse 400 60000\n"
                "dclick PtTrendIndex0 menu\n"
                "wait widget ConfigRecordMonit realized 1 10000\n"
                "click PtToggleButtonRecordFullSpectrum\n"
                "click PtButtonOKModeRecordSpectrum\n"
                "click PtButtonStartMonitoring\n"
                "wait pulse " + std::to_string(kRecorded) + " 300000\n"
                "click PtButtonStopMonitoring\n"
                "wait widget PtButtonSigne text_string Redo 30000\n"
                "click PtButtonExitMonitoring\n"
                "wait widget Save_monitoring realized 1 30000\n"
                "click PtButtonSaveMonitoringYes\n"
                "sleep 60000\n"
                "quit 3\n",
                240000),
            0)
      << out();
  std::string archive;
  for (const auto& e : fs::directory_iterator(root_ / "home/ArchiveExam"))
    if (e.path().filename().string().rfind("monit", 0) == 0 && e.is_regular_file())
      archive = e.path().filename().string();
  ASSERT_FALSE(archive.empty()) << out();
  ASSERT_TRUE(fs::exists(root_ / "home/ArchiveExam" / ("rep_" + archive) / "buffSpectre1")) << "full spectra kept";

  // Reopened, its replays at the board's own pace (a column each 5 ms: what
  // the panes show stays long enough to be read): Start playback twice on
  // the Wave Recorder, the first gate's four indices read as the panes show
  // them all through each replay, and once more on the preview; then the
  // trend and result files exported from the preview's Export button.
  const fs::path sock = root_ / "driver.sock";
  pid_ = monitor_test::startMonitorProgram(root_, {"2", archive}, "socket:" + sock.string(),
                                           "seed 5\nmode realtime\n");
  ASSERT_GT(pid_, 0);
  guitest::DriverSocket driver(sock.string(), std::chrono::seconds(30), 130);
  auto step = [&](const std::string& command) {
    const std::string reply = driver(command);
    return reply.rfind("ok", 0) == 0 ? std::string() : command + " -> " + reply;
  };
  using Panes = std::array<double, 4>;
  auto panes = [&] {
    Panes p;
    for (int k = 0; k < 4; ++k) {
      const std::string reply = driver("get PtLabelIndexValue" + std::to_string(k) + " text_string");
      p[size_t(k)] = reply.rfind("ok", 0) == 0 ? std::atof(reply.c_str() + 2) : -1.0;
    }
    return p;
  };
  ASSERT_EQ(step("wait widget monitoring realized 1 30000"), "");
  ASSERT_EQ(step("click PtButtonWaveRecorder"), "");
  std::vector<Panes> shown;  // each reading the panes changed to, replay after replay
  auto read = [&] {
    const Panes p = panes();
    if (shown.empty() || shown.back() != p) shown.push_back(p);
  };
  for (int press = 0; press < 2; ++press) {
    ASSERT_EQ(step("click PtButtonStartSoundTrack"), "");
    ASSERT_EQ(step("wait widget PtButtonPauseSoundTrack blocked 0 30000"), "");
    for (std::string r; (r = driver("get PtButtonStartSoundTrack blocked")) != "ok 0"; read())
      ASSERT_EQ(r, "ok 1") << out();
    read();
  }
  ASSERT_EQ(step("click PtButtonPedale1"), "");
  ASSERT_EQ(step("wait widget presentation realized 1 30000"), "");
  const Panes previewed = panes();
  for (const char* command :
       {"click PtButtonExport", "wait widget dialog_export realized 1 10000", "click PtToggleButtonCourbes",
        "click PtToggleButtonIndices", "set PtTextNameExport text_string trend.txt", "click PtButtonExportOk",
        "click PtButtonExport", "wait widget dialog_export realized 1 10000", "click PtToggleButtonIndices",
        "click PtToggleButtonFCR", "set PtTextNameExport text_string result.fcr", "click PtButtonExportOk"})
    ASSERT_EQ(step(command), "") << out();
  driver("quit 0");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();

  // One row a second of the recording, as many as it stored.
  long columns = 0;
  for (const std::string& l : linesOf(readFile(root_ / "home/export/result.fcr")))
    if (l.rfind("Total number of samples :\t", 0) == 0) columns = std::atol(l.c_str() + l.find('\t') + 1);
  ASSERT_GE(columns, kRecorded) << out();
  const std::vector<std::string> trend = linesOf(readFile(root_ / "home/export/trend.txt"));
  ASSERT_GE(trend.size(), 2u);
  const long seconds = long(trend.size()) - 2;
  EXPECT_EQ(seconds, (columns + 199) / 200) << columns << " columns";
  // From the third second on (the first beats arm the measurement), every
  // row holds the flow's heart rate and the velocities its beats give.
  std::vector<double> vs, vd, vm;
  for (long r = 3; r < seconds; ++r) {
    const std::vector<std::string> cells = cellsOf(trend[size_t(r) + 2]);
    ASSERT_GE(cells.size(), 5u) << trend[size_t(r) + 2];
    EXPECT_EQ(cells[0], std::to_string(r));
    EXPECT_NEAR(std::atof(cells[1].c_str()), 72.0, 3.0) << "second " << r;
    vs.push_back(std::atof(cells[2].c_str()));
    vd.push_back(std::atof(cells[3].c_str()));
    vm.push_back(std::atof(cells[4].c_str()));
  }
  const double medians[3] = {medianOf(vs), medianOf(vd), medianOf(vm)};
  for (size_t r = 0; r < vs.size(); ++r) {
    const double row[3] = {vs[r], vd[r], vm[r]};
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(row[k], medians[k], 0.1 * medians[k]) << "second " << r + 3 << ", slot " << k + 1;
  }
  // The first gate's panes all through both replays, and on the preview:
  // the same beats.
  shown.push_back(previewed);
  for (size_t n = 0; n < shown.size(); ++n) {
    const Panes& p = shown[n];
    const std::string when = n + 1 == shown.size() ? "preview" : "reading " + std::to_string(n);
    EXPECT_NEAR(p[0], 72.0, 3.0) << when;
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(p[size_t(k) + 1], medians[k], 0.1 * medians[k] + 1.0) << when << ", index " << k + 1;
  }
}

}  // namespace
