// tcdmonitor as a process on the simulated board, headless: the start
// watchdog, the fatal-signal path, a missing board and a missing archive.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/screen_png.h"

#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "common/records/fiche_patient.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

using monitor_test::readFile;

size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class MonitorProcess : public monitor_test::ProgramChildTest {
 protected:
  MonitorProcess() : ProgramChildTest("tcd-monitor-proc-") {}

  void start(const std::string& scenario, const std::vector<std::string>& args = {},
             const std::string& driver = "") {
    std::ofstream(root_ / "scenario.txt") << scenario;
    if (!driver.empty()) std::ofstream(root_ / "driver.txt") << driver;
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      setenv("TCD_ROOT", root_.c_str(), 1);
      setenv("TCD_HEADLESS", "1", 1);
      setenv("TCD_BOARD_SCENARIO", (root_ / "scenario.txt").c_str(), 1);
      setenv("TCD_BOARD_LOG", (root_ / "board.log").c_str(), 1);
      if (!driver.empty()) setenv("TCD_DRIVER", (root_ / "driver.txt").c_str(), 1);
      else unsetenv("TCD_DRIVER");
      monitor_test::execMonitor(root_ / "out.txt", args);
    }
  }
  // The preset "ThreeGates" (configuration 6: three gates in the small
  // layout, the fourth slot empty) in the root, for a start as the home
  // program makes it: tcdmonitor 1 ThreeGates.
  void writePreset(int config = 6, const char* name = "ThreeGates") {
    monitor_test::writeDefaultPreset(root_, config, name);
  }
  const std::vector<std::string> kPreset{"1", "ThreeGates"};

  // The exit status, or -1 while it still runs after timeout_ms.
  int waitExit(int timeout_ms) { return monitor_test::waitChildExit(pid_, timeout_ms); }
  // Command codes of the board frames, in order.
  std::vector<int> frames() { return monitor_test::boardFrames(root_ / "board.log"); }
  static int count(const std::vector<int>& v, int code) { return int(std::count(v.begin(), v.end(), code)); }
  std::string log() { return readFile(root_ / "board.log"); }

  // The current patient and user that tcdhome would have left.
  void writeCards() { monitor_test::writeCards(root_); }

  // tcdmonitor as tcdhome starts it for "Restore last exam": one message,
  // answered, then the program ends with status 0; no window presents
  // anything, the board is never started and no file changes.
  void expectEmptyRestore(const std::string& message = "There is no interrupted or unsaved monitoring to restore.") {
    fs::remove(root_ / "board.log");
    const std::string before = listing();
    start("", {"2", "saveMonitoring"}, "answer 1\n");
    ASSERT_EQ(waitExit(60000), 0) << out();
    EXPECT_EQ(countOf(out(), message), 1u) << out();
    EXPECT_EQ(countOf(out(), "Problem loading"), 0u) << out();
    EXPECT_EQ(countOf(out(), "file_mode = "), 0u) << "the monitoring window was presented\n" << out();
    EXPECT_EQ(count(frames(), 17), 0) << "the board was started";
    EXPECT_EQ(countOf(log(), " column "), 0u);
    EXPECT_EQ(listing(), before);
  }
  // A second tcdmonitor on this root, started as the first was, its alert
  // answered: its exit status (-1 when it still ran after a minute, then
  // killed) and its pid; its output goes to root/second-out.txt.
  int runSecond(pid_t* pid) {
    std::ofstream(root_ / "second-driver.txt") << "answer 1\nwait widget monitoring realized 1 30000\nquit 3\n";
    pid_t second = fork();
    if (second == 0) {
      setenv("TCD_ROOT", root_.c_str(), 1);
      setenv("TCD_HEADLESS", "1", 1);
      setenv("TCD_BOARD_SCENARIO", (root_ / "scenario.txt").c_str(), 1);
      setenv("TCD_BOARD_LOG", (root_ / "board.log").c_str(), 1);
      setenv("TCD_DRIVER", (root_ / "second-driver.txt").c_str(), 1);
      monitor_test::execMonitor(root_ / "second-out.txt", kPreset);
    }
    *pid = second;
    if (second < 0) return -1;
    const int status = monitor_test::waitChildExit(second, 60000);
    if (second > 0) {
      kill(second, SIGKILL);
      waitpid(second, nullptr, 0);
    }
    return status;
  }
  std::string secondOut() { return readFile(root_ / "second-out.txt"); }
  // Whether any line of the board's log came from the process `pid`.
  bool boardTouchedBy(pid_t pid) {
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);) {
      std::istringstream f(line);
      std::string source, from;
      f >> source >> from;
      if (from == std::to_string(pid)) return true;
    }
    return false;
  }
  size_t columns() { return countOf(log(), " column "); }
  // Waits, bounded, for the board to have sent more than `above` columns.
  bool waitColumns(size_t above) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(60);
    while (columns() <= above && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return columns() > above;
  }

  // Every file under home/ with its size.
  std::string listing() {
    std::string text;
    for (const auto& e : fs::recursive_directory_iterator(root_ / "home"))
      text += e.path().string() + (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "") + "\n";
    return text;
  }
};

// The frames that hand the board back, each counted once: stop, both
// units neutral and silent, no playback, then the version reads.
const std::vector<int> kNeutral = {18, 32, 49, 49, 32, 49, 49, 24, 22};

TEST_F(MonitorProcess, BoardThatNeverStartsIsRetriedTwiceThenHandedBack) {
  writePreset();
  start("columns never\n", kPreset);
  EXPECT_EQ(waitExit(60000), 255) << out();
  std::vector<int> f = frames();
  EXPECT_EQ(count(f, 20), 3);  // the logic reset at start, then two re-initialisations
  f = monitor_test::boardFramesOnce(root_ / "board.log");
  ASSERT_GE(f.size(), kNeutral.size());
  EXPECT_EQ(std::vector<int>(f.end() - kNeutral.size(), f.end()), kNeutral);
  EXPECT_EQ(countOf(out(), "Sortie TimeOut CMD_START"), 3u);
  EXPECT_NE(out().find("Protocol can't be launched correctly"), std::string::npos);
}

TEST_F(MonitorProcess, BoardThatStartsAfterOneRetryRunsOnAndTermLeavesItQuiet) {
  // A preset's start sends one start command (the FFT's); the board
  // answers from the second, the first re-initialisation's.
  writePreset();
  start("columns from_start=2\n", kPreset);
  EXPECT_EQ(waitExit(6000), -1) << out();  // still running
  // A busy machine slows the columns: wait for them, bounded.
  const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
  while (countOf(log(), " column ") <= 200u && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::vector<int> f = frames();
  EXPECT_EQ(count(f, 20), 2);  // one re-initialisation was enough
  EXPECT_GT(countOf(log(), " column "), 200u);
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(waitExit(30000), 255);
  EXPECT_NE(out().find("sortie erreur 15"), std::string::npos);
  // The last bridge write turns every interrupt but the PCI enable off.
  const std::string l = log();
  const size_t last = l.rfind(" reg ");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(l.substr(last, l.find('\n', last) - last), " reg 1 68 100 4 ");
}

TEST_F(MonitorProcess, WithoutABoardItRunsReadOnly) {
  start("pci no-device\n", {}, "sleep 300\nquit 0\n");
  EXPECT_EQ(waitExit(60000), 0) << out();
  EXPECT_TRUE(frames().empty());
}

// A FIFO where a preset, an archive or the start-up settings should be is
// refused at once with a message: a preset's start goes on as for a
// missing preset, an archive's ends as a missing archive does.
TEST_F(MonitorProcess, AFifoInPlaceOfAPresetAnArchiveOrTheSettingsIsRefusedAtOnce) {
  fs::create_directories(root_ / "home/listConfig");
  fs::create_directories(root_ / "home/config");
  for (const char* fifo : {"home/listConfig/Pipe", "home/ArchiveExam/Pipe", "home/config/fileInit.cfg"})
    ASSERT_EQ(mkfifo((root_ / fifo).c_str(), 0600), 0) << fifo;
  start("", {"1", "Pipe"}, "wait widget monitoring realized 1 30000\nquit 0\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  EXPECT_NE(out().find((root_ / "home/listConfig/Pipe").string() + ": not a regular file"), std::string::npos) << out();
  EXPECT_NE(out().find((root_ / "home/config/fileInit.cfg").string() + ": not a regular file"), std::string::npos);
  start("", {"2", "Pipe"});
  EXPECT_EQ(waitExit(60000), 255) << out();
  EXPECT_NE(out().find((root_ / "home/ArchiveExam/Pipe").string() + ": not a regular file"), std::string::npos) << out();
  EXPECT_NE(out().find("error ouverture fichier archive"), std::string::npos);
}

TEST_F(MonitorProcess, MissingArchiveEndsTheProgram) {
  start("", {"2"});
  EXPECT_EQ(waitExit(60000), 255) << out();
  EXPECT_NE(out().find("error ouverture fichier archive"), std::string::npos);
}

// The live window: a three-gate preset's first pane sweeps its
// spectrum with envelopes across its pane; the slot without a gate stays dark.
TEST_F(MonitorProcess, LiveSpectrumSweepsAcrossTheFirstGatesPane) {
  const fs::path png = root_ / "live.png";
  writePreset();
  start("", kPreset, "wait widget monitoring realized 1 30000\nwait pulse 500 30000\nscreenshot " + png.string() + "\nquit 0\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(shot), 1024);
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  // Share of bright pixels (spectrum bins and envelopes) inside a pane's
  // spectrum area, below its top scale and above its zero line.
  auto brightShare = [&](int x0, int y0) {
    int bright = 0, all = 0;
    for (int y = y0; y < y0 + 80; ++y)
      for (int x = x0; x < x0 + 320; ++x, ++all) {
        const unsigned char* px = data + y * stride + 4 * x;  // B, G, R, A
        if (px[0] > 150 || px[1] > 150 || px[2] > 150) ++bright;
      }
    return double(bright) / all;
  };
  const double first = brightShare(36, 30);    // gate 0, upper left
  const double last = brightShare(546, 246);   // gate 3, lower right
  cairo_surface_destroy(shot);
  EXPECT_GT(first, 0.05) << "no spectrum drawn in the first gate's pane: " << first;
  std::printf("bright share: gate 0 %.3f, gate 3 %.3f\n", first, last);
  EXPECT_LT(last, 0.02) << "a gate without signal shows a spectrum: " << last;
}

// The live index labels read the board's flow: heart rate
// and the velocities of the Doppler equation (2 MHz probe, angle 0), within
// the processing's tolerances (the smoothed envelope reads a little high).
// The heart-rate label shows the last beat's rate, 12000 / its period in
// columns (whole beats per minute): from beat to beat the period the host
// measures moves by a column or two about the board's, as the systolic
// peak it times each beat from falls on one column or its neighbour. So
// the label is read once a beat over several beats: every reading within
// three columns' worth of the board's period, their median the board's rate.
TEST_F(MonitorProcess, LiveIndexLabelsShowTheBoardsHeartRateAndVelocities) {
  struct Case {
    double hr, systolicHz, diastolicHz;
  };
  constexpr int kReadings = 9;
  for (const Case c : {Case{72, 1600, 550}, Case{90, 2200, 900}}) {
    SCOPED_TRACE(c.systolicHz);
    // Four gates with the same flow: each pane's labels carry the same names.
    writePreset(8, "FourGates");
    char scenario[128];
    // The board waits for the host before each column: a loaded machine
    // that holds the host off would otherwise make the board drop columns,
    // and beats of fewer columns read as a faster heart.
    std::snprintf(scenario, sizeof scenario, "mode fast\ngate all hr=%g systolic=%g diastolic=%g\n", c.hr,
                  c.systolicHz, c.diastolicHz);
    const double period = 12000.0 / c.hr;  // columns a beat
    // Six seconds of columns first: several whole beats after the first
    // one, which only opens the beat-to-beat history.
    std::string script = "wait widget monitoring realized 1\nwait pulse 1200 60000\n";
    for (int k = 0; k < kReadings; ++k)
      script += "get PtLabelIndexValue0 text_string\nwait pulse " + std::to_string(int(period) + 1) + " 60000\n";
    script +=
        "get PtLabelIndexValue1 text_string\nget PtLabelIndexValue2 text_string\n"
        "get PtLabelIndexValue3 text_string\nquit 0\n";
    start(scenario, {"1", "FourGates"}, script);
    ASSERT_EQ(waitExit(90000), 0) << out();
    EXPECT_EQ(log().find("overrun"), std::string::npos) << "the host did not receive every column";
    std::vector<double> rates;
    std::map<int, double> v;
    std::istringstream lines(out());
    for (std::string line; std::getline(lines, line);) {
      const std::string key = "get PtLabelIndexValue";
      const size_t at = line.find(key);
      const size_t value = line.find("text_string -> ok ");
      if (at == std::string::npos || value == std::string::npos) continue;
      const int k = line[at + key.size()] - '0';
      const double x = std::atof(line.c_str() + value + 18);
      if (k == 0) rates.push_back(x);
      else v[k] = x;
    }
    ASSERT_EQ(rates.size(), size_t(kReadings)) << out();
    ASSERT_EQ(v.size(), 3u) << out();
    for (double r : rates) {
      EXPECT_GE(r, std::floor(12000.0 / (period + 3))) << "a beat the host measured more than 3 columns long";
      EXPECT_LE(r, std::floor(12000.0 / (period - 3))) << "a beat the host measured more than 3 columns short";
    }
    std::sort(rates.begin(), rates.end());
    EXPECT_NEAR(rates[kReadings / 2], c.hr, 1.0);
    const double cmPerHz = 77.0 / (1000.0 * 2.0);
    const double vs = c.systolicHz * cmPerHz, vd = c.diastolicHz * cmPerHz;
    EXPECT_NEAR(v[1], vs, 0.08 * vs);
    EXPECT_NEAR(v[2], vd, 0.08 * vd + 1.0);
    EXPECT_GT(v[3], v[2]);  // the mean lies between diastole and systole
    EXPECT_LT(v[3], v[1]);
  }
}

// The gate panes are filled light (the active one pale orange): the labels
// drawn on them must read dark on both fills.
TEST_F(MonitorProcess, GatePaneLabelsReadOnBothPaneFills) {
  writePreset();
  const std::vector<std::string> labels = {"PtLabelSonde", "PtLabelDepth", "PtLabelDepthValue", "PtLabelGain",
                                           "PtLabelRes4", "PtLabelSpeed1", "PtLabelAngleValue"};
  std::string script = "wait widget monitoring realized 1\nsleep 500\nget PtPaneSpectre fill_color\n";
  for (const std::string& l : labels) script += "get " + l + " color\n";
  start("", kPreset, script + "quit 0\n");
  ASSERT_EQ(waitExit(30000), 0) << out();
  auto colourOf = [&](const std::string& what) -> long {
    const std::string key = "get " + what + " -> ok #";
    const size_t at = out().find(key);
    return at == std::string::npos ? -1 : std::strtol(out().c_str() + at + key.size(), nullptr, 16);
  };
  auto contrast = [](long a, long b) { return guitest::contrastRatio(uint32_t(a), uint32_t(b)); };
  const long fill = colourOf("PtPaneSpectre fill_color");
  ASSERT_TRUE(fill == 0xD9D9D9 || fill == 0xFFDEBD) << out();
  for (const std::string& l : labels) {
    const long c = colourOf(l + " color");
    ASSERT_GE(c, 0) << l << "\n" << out();
    EXPECT_GE(contrast(c, 0xD9D9D9), 4.5) << l;
    EXPECT_GE(contrast(c, 0xFFDEBD), 4.5) << l;
  }
}

// The index slots of the parameter panes are dark navy: their titles (the
// index names) must read light on them, measured on the screen as drawn.
TEST_F(MonitorProcess, IndexTitlesReadOnTheParameterPanes) {
  writePreset();
  std::string script = "wait widget monitoring realized 1 30000\nwait pulse 400 30000\n";
  for (int k = 0; k < 4; ++k)
    script += "snapshot PtPaneIndexName" + std::to_string(k) + " " + (root_ / ("title" + std::to_string(k) + ".png")).string() + "\n";
  start("", kPreset, script + "quit 0\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    guitest::Screen shot((root_ / ("title" + std::to_string(k) + ".png")).string());
    ASSERT_TRUE(shot.ok());
    // The title band: the top rows inside the outline, above the values.
    const int bottom = std::min(shot.height() - 1, 12);
    const uint32_t fill = shot.at(shot.width() - 4, 2);
    double best = 1;
    for (int y = 1; y < bottom; ++y)
      for (int x = 1; x < shot.width() - 1; ++x) best = std::max(best, guitest::contrastRatio(shot.at(x, y), fill));
    EXPECT_GE(best, 4.5) << "index title hardly readable on its pane (fill #" << std::hex << fill << ")";
  }
}

// Quit during set-up leaves at once with the board neutral and status 0.
// The exit comes once the window offers the recording's start (the set-up
// runs) and its spectrum has taken a hundred columns; a program that does
// not leave by itself fails the wait for its end.
TEST_F(MonitorProcess, QuitDuringSetUpHandsTheBoardBackAndEndsWithZero) {
  writePreset();
  start("", kPreset,
        "wait widget monitoring realized 1 30000\nwait widget PtButtonStartMonitoring blocked 0\n"
        "wait pulse 100\nclick PtButtonExitMonitoring\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  std::vector<int> f = monitor_test::boardFramesOnce(root_ / "board.log");
  ASSERT_GE(f.size(), kNeutral.size());
  EXPECT_EQ(std::vector<int>(f.end() - kNeutral.size(), f.end()), kNeutral);
}

// A short recording is frozen, quit asks to save it, "Yes" writes the
// archive into the local archive folder and the exam index, and the program
// leaves with the board neutral. The script is what an operator does with
// the window's buttons.
TEST_F(MonitorProcess, RecordedMonitoringIsSavedOnQuitAndTheProgramLeaves) {
  writeCards();
  writePreset();
  start("", kPreset,
        "wait widget monitoring realized 1 30000\n"
        "sleep 1000\n"
        "click PtButtonStartMonitoring\n"
        "sleep 2000\n"
        "click PtButtonStopMonitoring\n"
        "sleep 500\n"
        // The replay buttons read their own texts.
        "expect PtButtonPrevious text_string Previous\n"
        "expect PtButtonNext text_string Next\n"
        "click PtButtonExitMonitoring\n"
        "wait widget Save_monitoring realized 1 30000\n"
        "click PtButtonSaveMonitoringYes\n"
        "sleep 15000\n"
        "quit 3\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  EXPECT_EQ(out().find("PtLabelNext"), std::string::npos) << out();
  std::vector<int> f = monitor_test::boardFramesOnce(root_ / "board.log");
  ASSERT_GE(f.size(), kNeutral.size());
  EXPECT_EQ(std::vector<int>(f.end() - kNeutral.size(), f.end()), kNeutral);

  std::string archive;
  for (const auto& e : fs::directory_iterator(root_ / "home/ArchiveExam"))
    if (e.path().filename().string().rfind("monit", 0) == 0) archive = e.path().filename().string();
  ASSERT_FALSE(archive.empty()) << out();
  EXPECT_TRUE(fs::is_directory(root_ / "home/ArchiveExam" / ("rep_" + archive)));
  EXPECT_GT(fs::file_size(root_ / "home/ArchiveExam" / archive), 552u);
  const std::string dump = root_.string() + "/dump.txt";
  ASSERT_EQ(std::system(("db5.3_dump -p " + (root_ / "home/config/patient.db").string() + " > " + dump).c_str()), 0);
  EXPECT_NE(readFile(dump).find(archive), std::string::npos) << readFile(dump);
  EXPECT_FALSE(fs::exists(root_ / "home/RestoreExam/restoreMonit.safe"));

  // "Restore last exam" afterwards: the recording lives under its own name,
  // so the restore says once that there is nothing and starts nothing.
  expectEmptyRestore();
}

// A recording interrupted (killed) is restored; left without saving, it no
// longer counts as interrupted (no marker), but its files stay and a later
// restore still offers it as an unsaved monitoring.
TEST_F(MonitorProcess, RestoredRecordingLeftWithoutSavingLeavesNoMarker) {
  writeCards();
  writePreset();
  const fs::path live = root_ / "home/ArchiveExam/rep_saveMonitoring";
  const fs::path marker = root_ / "home/RestoreExam/restoreMonit.safe";
  start("mode fast\n", kPreset,
        "wait widget monitoring realized 1 30000\nsleep 500\nclick PtButtonStartMonitoring\nsleep 60000\n");
  const Clock::time_point end = Clock::now() + std::chrono::seconds(60);
  while (!(fs::exists(live / "buffSpectre1") && fs::exists(root_ / "home/ArchiveExam/saveMonitoring")) &&
         Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(live / "buffSpectre1")) << out();
  ASSERT_EQ(kill(pid_, SIGKILL), 0);
  waitExit(10000);
  ASSERT_TRUE(fs::exists(marker));

  start("", {"2", "saveMonitoring"},
        "wait widget monitoring realized 1 30000\nsleep 500\nclick PtButtonExitMonitoring\n"
        "wait widget Save_monitoring realized 1 10000\nclick PtButtonSaveMonitoringNo\nsleep 10000\nquit 3\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(fs::exists(live / "buffSpectre0"));
  EXPECT_EQ(countOf(out(), "There is no interrupted"), 0u) << out();

  start("", {"2", "saveMonitoring"}, "wait widget monitoring realized 1 30000\nquit 0\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  EXPECT_EQ(countOf(out(), "There is no interrupted"), 0u) << out();
}

// Start with no way to make the restore marker (its folder missing, or a
// file in its place): the user is told why the recording cannot start, the
// board is handed back, the interrupt thread is stopped and the board left
// quiet, and the program ends with -1, not through a fault.
TEST_F(MonitorProcess, StartWithoutARestoreMarkerSaysWhyAndEndsWithTheBoardHandedBack) {
  writePreset();
  for (bool fileInPlace : {false, true}) {
    SCOPED_TRACE(fileInPlace ? "a file in place of the folder" : "no folder");
    writeCards();
    fs::remove_all(root_ / "home/RestoreExam");
    if (fileInPlace) std::ofstream(root_ / "home/RestoreExam") << "not a folder";
    fs::remove(root_ / "board.log");
    start("", kPreset,
          "wait widget monitoring realized 1 30000\nwait widget PtButtonStartMonitoring blocked 0\n"
          "wait pulse 100\nanswer 1\nclick PtButtonStartMonitoring\nsleep 60000\n");
    ASSERT_EQ(waitExit(60000), 255) << out();
    EXPECT_NE(out().find("error creating file restoreMonit.safe"), std::string::npos) << out();
    EXPECT_NE(out().find("The monitoring cannot start"), std::string::npos) << out();
    // No fatal signal ("sortie erreur <signal>").
    EXPECT_FALSE(std::regex_search(out(), std::regex("sortie erreur [0-9]+\n"))) << out();
    EXPECT_EQ(out().find("Sanitizer"), std::string::npos) << out();
    // A command whose answer came late is sent again, the same frame twice:
    // each run of one frame counts once (the FIFO's clearing, two same
    // frames, too).
    const std::vector<int> handBack = {18, 32, 49, 49, 32, 49, 49, 24, 22};
    std::vector<int> f;
    const std::vector<monitor_test::BoardFrame> sent = monitor_test::boardFrameRecords(root_ / "board.log");
    for (size_t i = 0; i < sent.size(); ++i)
      if (i == 0 || sent[i].target != sent[i - 1].target || sent[i].code != sent[i - 1].code ||
          sent[i].arg != sent[i - 1].arg)
        f.push_back(int(sent[i].code));
    ASSERT_GE(f.size(), handBack.size());
    EXPECT_EQ(std::vector<int>(f.end() - handBack.size(), f.end()), handBack);
    // The bridge's last write turns every interrupt but the PCI enable off.
    const std::string l = log();
    const size_t last = l.rfind(" reg ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(l.substr(last, l.find('\n', last) - last), " reg 1 68 100 4 ");
    EXPECT_FALSE(fs::exists(root_ / "home/ArchiveExam/saveMonitoring"));
    fs::remove_all(root_ / "home/RestoreExam");
  }
}

// Two tcdmonitor on one device root would share the restore copy, the live
// buffer folder and the page pictures: the second is told and ends at once,
// before it touches the board or the keyboard controller, and the first runs
// on. A monitoring killed leaves no lock behind: the next one starts.
TEST_F(MonitorProcess, ASecondMonitoringOnOneRootIsRefusedAndAKilledOneRefusesNothing) {
  writeCards();
  writePreset();
  start("", kPreset, "wait widget monitoring realized 1 30000\n");
  ASSERT_TRUE(waitColumns(0)) << out();

  pid_t second = -1;
  ASSERT_EQ(runSecond(&second), 0) << secondOut();
  EXPECT_NE(secondOut().find("A monitoring program is already running on this device."), std::string::npos)
      << secondOut();
  // Nothing of the second reached the board or the keyboard controller.
  EXPECT_FALSE(boardTouchedBy(second)) << log();
  // The first runs on.
  EXPECT_EQ(waitExit(0), -1) << out();
  EXPECT_TRUE(waitColumns(columns() + 200)) << out();

  ASSERT_EQ(kill(pid_, SIGKILL), 0);
  waitExit(30000);
  start("", kPreset, "wait widget monitoring realized 1 30000\nquit 0\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  EXPECT_EQ(out().find("already running"), std::string::npos) << out();
}

// A root damaged under a running monitoring ("/tmp" a file, or a symbolic
// link where the lock or its folder should be) would let a second one take
// a lock of its own, or none, and run beside it: the second is refused with
// the reason in an alert, before it touches the board, no lock is made
// outside the root, and the first runs on.
TEST_F(MonitorProcess, ADamagedRootRefusesTheSecondMonitoringWithItsReasonAndMakesNothingOutside) {
  writeCards();
  writePreset();
  start("", kPreset, "wait widget monitoring realized 1 30000\n");
  ASSERT_TRUE(waitColumns(0)) << out();
  char tmpl[] = "/tmp/tcd-monitor-outside-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path outside = tmpl;
  const fs::path tmp = root_ / "tmp", lock = tmp / "tcdmonitor.lock";
  const std::string symbolic = "a symbolic link, which the lock never follows.";
  struct Case {
    const char* damage;
    fs::path moved;  // put aside for the damage, back after it
    std::function<void()> make;
    std::string told;
  } cases[] = {
      {"a file in place of /tmp", tmp, [&] { std::ofstream(tmp) << "a file"; }, "\"/tmp\": not a directory."},
      {"/tmp a link to a folder outside", tmp, [&] { fs::create_directory_symlink(outside, tmp); },
       "\"/tmp\": " + symbolic},
      {"the lock a link loop", lock, [&] { fs::create_symlink("tcdmonitor.lock", lock); },
       "\"/tmp/tcdmonitor.lock\": " + symbolic},
      {"the lock a link to a file outside", lock, [&] { fs::create_symlink(outside / "tcdmonitor.lock", lock); },
       "\"/tmp/tcdmonitor.lock\": " + symbolic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    fs::path aside = c.moved;
    aside += ".sound";
    fs::rename(c.moved, aside);
    c.make();
    pid_t second = -1;
    const int status = runSecond(&second);
    fs::remove(c.moved);
    fs::rename(aside, c.moved);
    EXPECT_EQ(status, 0) << secondOut();
    EXPECT_NE(secondOut().find("The monitoring cannot start: the file that keeps a second monitoring from running"),
              std::string::npos)
        << secondOut();
    EXPECT_NE(secondOut().find(c.told), std::string::npos) << secondOut();
    EXPECT_FALSE(boardTouchedBy(second)) << log();
    EXPECT_TRUE(fs::is_empty(outside)) << "made outside the root";
  }
  fs::remove_all(outside);
  EXPECT_EQ(waitExit(0), -1) << out();
  EXPECT_TRUE(waitColumns(columns() + 200)) << out();
}

// A save killed at its end leaves its archive's temporary file and the
// files it had moved into the new archive's folder; other writes leave
// temporary files of the restore copy and of a half ring. The next start
// removes the temporary files and puts the recording back where "Restore
// last exam" finds it; a user's own hidden file stays.
TEST_F(MonitorProcess, AStartRemovesWhatAKilledSaveLeftAndFindsItsRecordingAgain) {
  writeCards();
  writePreset();
  const fs::path exams = root_ / "home/ArchiveExam";
  const fs::path live = exams / "rep_saveMonitoring";
  // A recording made and stopped.
  start("", kPreset,
        "wait widget monitoring realized 1 30000\nwait pulse 200 30000\n"
        "click PtButtonStartMonitoring\nwait pulse 400 30000\nclick PtButtonStopMonitoring\n"
        "wait widget PtButtonSigne text_string Redo 30000\nquit 0\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  ASSERT_TRUE(fs::exists(live / "bufferOrder")) << out();
  ASSERT_TRUE(fs::exists(exams / "saveMonitoring")) << out();

  // What the save left when it was killed just before its archive was in place.
  const std::string name = "monit240101_120000";
  const fs::path moved = exams / ("rep_" + name);
  fs::create_directories(moved);
  std::vector<std::string> recording;
  for (const auto& e : fs::directory_iterator(live)) {
    const std::string file = e.path().filename().string();
    if (file[0] == '.') continue;
    recording.push_back(file);
    fs::rename(e.path(), moved / file);
  }
  ASSERT_FALSE(recording.empty());
  const std::string copy = readFile(exams / "saveMonitoring");
  const std::vector<fs::path> left = {exams / ("." + name + ".Ab12Cd"), exams / ".saveMonitoring.Zz9Yy8",
                                      live / ".buffSpectre2.q1W2e3"};
  for (const fs::path& p : left) std::ofstream(p, std::ios::binary) << copy.substr(0, 300);
  // A rewrite in place of an archive the user renamed, killed before a byte
  // reached the disk.
  std::ofstream(exams / "myexam", std::ios::binary) << copy;
  std::ofstream(exams / ".myexam.Kk7Jj6");
  std::ofstream(exams / ".notes.abcdef") << "the user's own notes";

  start("", {"2", "saveMonitoring"}, "wait widget monitoring realized 1 30000\nquit 0\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  EXPECT_EQ(countOf(out(), "There is no interrupted"), 0u) << out();
  for (const fs::path& p : left) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_FALSE(fs::exists(exams / ".myexam.Kk7Jj6"));
  EXPECT_EQ(readFile(exams / "myexam"), copy);
  EXPECT_FALSE(fs::exists(moved));
  for (const std::string& file : recording) EXPECT_TRUE(fs::exists(live / file)) << file;
  EXPECT_EQ(readFile(exams / ".notes.abcdef"), "the user's own notes");
}

// "Restore last exam" on a device that never recorded a monitoring.
TEST_F(MonitorProcess, RestoreWithNothingRecordedSaysSoOnceAndStartsNothing) {
  writeCards();
  expectEmptyRestore();
}

// A restore copy that is empty or malformed, beside recorded files: said
// once, nothing started, nothing changed.
TEST_F(MonitorProcess, UnreadableRestoreCopySaysSoOnceAndStartsNothing) {
  writeCards();
  fs::create_directories(root_ / "home/ArchiveExam/rep_saveMonitoring");
  std::ofstream(root_ / "home/ArchiveExam/rep_saveMonitoring/buffSpectre0") << std::string(4096, '\1');
  for (const std::string& copy : {std::string(), std::string("not an archive at all")}) {
    SCOPED_TRACE(copy.size());
    std::ofstream(root_ / "home/ArchiveExam/saveMonitoring", std::ios::binary) << copy;
    expectEmptyRestore("The interrupted monitoring cannot be read: nothing is restored.");
  }
}

// The save button asks the plain question; once saved, quit leaves without
// asking. The archive then opens in mode 2, and leaving it (the report left
// unsaved) never touches the board.
TEST_F(MonitorProcess, SaveButtonThenQuitLeavesWithoutAskingAndTheArchiveReopens) {
  writeCards();
  writePreset();
  start("", kPreset,
        "wait widget monitoring realized 1\n"
        "sleep 1000\n"
        "click PtButtonStartMonitoring\n"
        "sleep 1500\n"
        "click PtButtonStopMonitoring\n"
        "sleep 500\n"
        "click PtButtonMarqueurEvt\n"
        "wait widget Save_monitoring realized 1 5000\n"
        "expect Save_monitoring window_title Save monitoring\n"
        "screenshot " + (root_ / "question.png").string() + "\n"
        "click PtButtonSaveMonitoringYes\n"
        "wait widget PtButtonMarqueurEvt blocked 1 10000\n"
        "click PtButtonExitMonitoring\n"
        "sleep 15000\n"
        "quit 3\n");
  ASSERT_EQ(waitExit(40000), 0) << out();
  std::vector<int> f = monitor_test::boardFramesOnce(root_ / "board.log");
  ASSERT_GE(f.size(), kNeutral.size());
  EXPECT_EQ(std::vector<int>(f.end() - kNeutral.size(), f.end()), kNeutral);
  std::vector<std::string> archives;
  for (const auto& e : fs::directory_iterator(root_ / "home/ArchiveExam"))
    if (e.path().filename().string().rfind("monit", 0) == 0) archives.push_back(e.path().filename().string());
  ASSERT_EQ(archives.size(), 1u) << out();
  {
    // Saved while stopped: the archive carries its preview page, a JPEG djpeg decodes.
    std::ifstream in(root_ / "home/ArchiveExam" / archives[0], std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(b.size(), 576u);
    uint32_t tag = 0, size = 0;
    std::memcpy(&tag, &b[560], 4);
    std::memcpy(&size, &b[572], 4);
    ASSERT_EQ(b.compare(556, 4, std::string("TAG\0", 4)), 0);
    ASSERT_EQ(tag, 0x400u);
    ASSERT_LE(576u + size, b.size());
    std::ofstream(root_ / "preview.jpg", std::ios::binary) << b.substr(576, size);
    const std::string cmd = "djpeg -pnm '" + (root_ / "preview.jpg").string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  cairo_surface_t* shot = cairo_image_surface_create_from_png((root_ / "question.png").c_str());
  EXPECT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(shot), 1024);
  cairo_surface_destroy(shot);

  fs::remove(root_ / "board.log");
  start("", {"2", archives[0]},
        "wait widget monitoring realized 1\n"
        "sleep 500\n"
        "click PtButtonExitMonitoring\n"
        "wait widget Save_preview realized 1 5000\n"
        "click PtButtonSavePreviewNo\n"
        "sleep 15000\n"
        "quit 3\n");
  ASSERT_EQ(waitExit(40000), 0) << out();
  EXPECT_EQ(count(frames(), 32), 0) << "a probe was configured on leaving an archive";
}

// The trend zone driven as a user would: the analog-input module switched
// on, two indices and an input put into trends, a fast recording stopped,
// a click on the zoom and a confirmed rebuild of the global trend.
TEST_F(MonitorProcess, TrendZoneFollowsSelectionClicksAndRebuild) {
  writePreset(1, "OneGate");
  // A device fitted with the analog inputs: only then does the menu offer them.
  std::ofstream(root_ / "home/configOndix.cfg") << "[Ondix]\nType doppler = 1\nType ondix = 2TC\n"
                                                   "[Analog I/O]\nmode_analog_IO = yes\n";
  fs::create_directories(root_ / "home/RestoreExam");
  const std::string shot = (root_ / "rebuilt.png").string();
  start("mode fast\n", {"1", "OneGate"},
        "wait widget monitoring realized 1\nwait pulse 400 30000\n"
        "click PtButtonSelectModule\n"
        "wait widget PtLabelMenuDialogSelectModuleAnalogIO realized 1 30000\n"
        "click PtLabelMenuDialogSelectModuleAnalogIO\n"
        "wait widget monitoring blocked 0 30000\nwait widget PtPaneInputIndex1 realized 1 30000\n"
        "click PtPaneIndexName0_1\nclick PtPaneIndexName1_1\nclick PtPaneInputIndex1\n"
        "get PtPaneIndexName0_1 fill_color\nget PtPaneInputIndex1 fill_color\n"
        "click PtButtonStartMonitoring\nsleep 12000\nclick PtButtonStopMonitoring\nsleep 2000\n"
        "get PtTrendIndex0 trend_count\n"
        "click PtTrendZoom0\nget PtLabelCurrentTime text_string\n"
        "dclick PtTrendIndex0\nwait widget PtButtonOKRedrawTRend realized 1 10000\n"
        "click PtButtonOKRedrawTRend\nsleep 1000\n"
        "get PtTrendIndex0 trend_count\nget PtTrendCursorZoom trend_count\n"
        "screenshot " + shot + "\nquit 0\n");
  ASSERT_EQ(waitExit(120000), 0) << out();
  const std::string o = out();
  EXPECT_NE(o.find("get PtPaneIndexName0_1 fill_color -> ok #827FFE"), std::string::npos) << o;
  EXPECT_NE(o.find("get PtPaneInputIndex1 fill_color -> ok #2B7E80"), std::string::npos) << o;
  EXPECT_EQ(countOf(o, "get PtTrendCursorZoom trend_count -> ok 300"), 1u) << o;
  // Half way along the zoom: 30 s before the end of the minute it shows.
  EXPECT_EQ(o.find("get PtLabelCurrentTime text_string -> ok 0s"), std::string::npos) << o;
  guitest::Screen screen(shot);
  ASSERT_TRUE(screen.ok());
  // The global strip (x 27..326, y 454..643) carries the blue slot's curve
  // and the black time cursor.
  int blue = 0, black = 0;
  for (int y = 454; y < 644; ++y)
    for (int x = 27; x < 327; ++x) {
      blue += screen.at(x, y) == 0x827FFE;
      black += screen.at(x, y) == 0x000000;
    }
  EXPECT_GT(blue, 10);
  EXPECT_GT(black, 10);
}

}  // namespace

