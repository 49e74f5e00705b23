// The text exports as a user makes them: tcdmonitor records a monitoring on
// the simulated board and saves it; started again on that archive
// ("tcdmonitor 2 <name>"), it is driven through the export dialog: each text
// kind chosen, a name typed and OK pressed, once to a folder of the local
// medium and once to a simulated USB key. The files are read back and checked
// against the recording: its rows, their times, the velocities the program
// showed. The dialog's screenshot is checked by region (under Xvfb when there
// is one).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "devlib/media_device.h"
#include "monitor/archive/config_preset.h"
#include "monitor/export/text_rows_testing.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;
using export_test::cellsOf;
using export_test::linesOf;
using monitor_test::readFile;

constexpr double kSystolicHz = 1600;
constexpr long kRecorded = 14000;  // at least: one pair of half rings and a tail

// The value after "<label>\t" in a file's lines.
std::string valueOf(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& l : lines)
    if (l.rfind(label + "\t", 0) == 0) return l.substr(label.size() + 1);
  return "";
}

// The text kinds, their toggles and the names typed.
struct Kind {
  const char* toggle;
  const char* name;
};
const Kind kKinds[] = {{"PtToggleButtonCourbes", "envelope.txt"},
                       {"PtToggleButtonIndices", "trend.txt"},
                       {"PtToggleButtonBTB", "beats.txt"},
                       {"PtToggleButtonFCA", "archive.fca"},
                       {"PtToggleButtonFCR", "result.fcr"}};

class ExportProgram : public ::testing::Test {
 protected:
  void SetUp() override { root_ = monitor_test::freshRoot("tcd-export-prog-"); }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  // Device files written with the program's own writers.
  template <class F>
  void inRoot(F f) {
    setenv("TCD_ROOT", root_.c_str(), 1);
    f();
    unsetenv("TCD_ROOT");
  }

  void start(const std::vector<std::string>& args, const std::string& driver, bool underXvfb) {
    std::ofstream(root_ / "scenario.txt") << "mode fast\ngate all hr=72 systolic=" << kSystolicHz
                                          << " diastolic=550\n";
    std::ofstream(root_ / "driver.txt") << driver;
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      setenv("TCD_ROOT", root_.c_str(), 1);
      setenv("TCD_BOARD_SCENARIO", (root_ / "scenario.txt").c_str(), 1);
      setenv("TCD_BOARD_LOG", (root_ / "board.log").c_str(), 1);
      setenv("TCD_DRIVER", (root_ / "driver.txt").c_str(), 1);
      setenv("ABLANG", "en_US", 1);
      setenv("TCD_DRIVER_TRACE", "1", 1);
      if (underXvfb) unsetenv("TCD_HEADLESS");
      else setenv("TCD_HEADLESS", "1", 1);
      freopen((root_ / "out.txt").c_str(), "w", stdout);
      dup2(fileno(stdout), 2);
      std::string program = std::string(TCD_BINARY_DIR) + "/bin/tcdmonitor";
      std::vector<std::string> all;
      if (underXvfb) all = {"/usr/bin/xvfb-run", "-a", program};
      else all = {program};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  int waitExit(int timeout_ms) { return monitor_test::waitChildExit(pid_, timeout_ms); }
  std::string out() { return readFile(root_ / "out.txt"); }

  // A monitoring of four gates recorded by the program and saved; its name,
  // and the systolic velocity its index label showed.
  std::string recordAndSave(double* shownVs) {
    fs::create_directories(root_ / "home/listConfig");
    fs::create_directories(root_ / "home/RestoreExam");
    fs::create_directories(root_ / "home/config");
    inRoot([] {
      const monitor_test::FreshPresetState fresh;
      transfertDefaultDopp();
      num_config = 8;
      loadDefaultParameters(num_config);
      EXPECT_EQ(saveConfigurationPreset("FourGates"), 0);
    });
    monitor_test::writeCards(root_);
    start({"1", "FourGates"},
          "wait widget monitoring realized 1 30000\nwait pulse 400 60000\n"
          "click PtButtonStartMonitoring\nwait pulse " + std::to_string(kRecorded) + " 120000\n"
          "get PtLabelIndexValue1 text_string\n"
          "click PtButtonStopMonitoring\nsleep 1000\n"
          "click PtButtonExitMonitoring\nwait widget Save_monitoring realized 1 30000\n"
          "click PtButtonSaveMonitoringYes\nsleep 30000\nquit 3\n",
          false);
    EXPECT_EQ(waitExit(180000), 0) << out();
    const std::string o = out();
    const std::string key = "get PtLabelIndexValue1 text_string -> ok";
    const size_t at = o.find(key);
    *shownVs = at == std::string::npos ? -1 : std::atof(o.c_str() + at + key.size());
    for (const auto& e : fs::directory_iterator(root_ / "home/ArchiveExam"))
      if (e.path().filename().string().rfind("monit", 0) == 0) return e.path().filename().string();
    return "";
  }

  // The driver's lines that export every text kind into the folder shown;
  // `previous` is the toggle the dialog opens with (the kind exported last),
  // `first` what the user does first in the first dialog (choose a medium).
  static std::string exportEveryKind(const char* folder, const char* previous, const std::string& first = "") {
    std::string s;
    for (const Kind& k : kKinds) {
      s += "click PtButtonExport\nwait widget dialog_export realized 1 10000\n";
      if (&k == kKinds) s += first;
      s += std::string("expect PtTextExportDir text_string ") + folder + "\n";
      if (std::strcmp(previous, k.toggle) != 0)
        s += std::string("click ") + previous + "\nclick " + k.toggle + "\n";
      s += std::string("expect ") + k.toggle + " set 1\n";
      s += std::string("set PtTextNameExport text_string ") + k.name + "\nclick PtButtonExportOk\n";
      previous = k.toggle;
    }
    return s;
  }

  // The files of one medium, read back against the recording.
  void checkFiles(const fs::path& dir, long columns, double shownVs) {
    SCOPED_TRACE(dir.string());
    // Envelopes: one row a recorded column, 5 ms apart, velocities as shown.
    const auto env = linesOf(readFile(dir / "envelope.txt"));
    ASSERT_EQ(long(env.size()), 3 + columns);
    EXPECT_EQ(env[0], "Full envelop data of monitoring (cm/s):\t");
    const auto head = cellsOf(env[2]);
    ASSERT_GE(head.size(), 2u);
    EXPECT_EQ(head[0], "time(s)");
    EXPECT_EQ(head[1], "Vmax0");
    double peak = 0;
    for (long i = 0; i < columns; ++i) {
      const auto cells = cellsOf(env[3 + i]);
      char t[32];
      std::snprintf(t, sizeof t, "%1.3f", double(i) * 0.005);
      if (cells.empty() || cells[0] != t) {
        ADD_FAILURE() << "row " << i << ": " << env[3 + i];
        break;
      }
      if (i >= columns - 2000) peak = std::max(peak, std::atof(cells[1].c_str()));
    }
    // The last ten seconds peak at the systolic velocity the window showed.
    EXPECT_NEAR(peak, shownVs, 0.1 * shownVs + 1.0);
    // Trends: one row a second.
    const auto trend = linesOf(readFile(dir / "trend.txt"));
    ASSERT_GE(trend.size(), 2u + size_t(columns / 200) - 1);
    EXPECT_EQ(cellsOf(trend[1])[0], "trend_time(s)");
    EXPECT_EQ(cellsOf(trend.back())[0], std::to_string(trend.size() - 3));
    // Beats: rows in time order, about 72 a minute on each of the four gates.
    const auto beats = linesOf(readFile(dir / "beats.txt"));
    long rows = 0;
    double last = -1;
    for (const std::string& l : beats) {
      const auto cells = cellsOf(l);
      if (cells.size() < 10 || cells[0].find('.') == std::string::npos) continue;
      const double t = std::atof(cells[0].c_str());
      EXPECT_GE(t, last);
      last = t;
      ++rows;
    }
    const double beatsExpected = 4 * 72.0 * double(columns) / 200.0 / 60.0;
    EXPECT_NEAR(double(rows), beatsExpected, 0.15 * beatsExpected);
    // Read as a spreadsheet would, by its headings: each row's filled cells
    // are the nine of one gate's group, and each gate beats 72 times a
    // minute under its own headings.
    const std::string cells = monitor_test::shellOutput(
        "awk -F'\\t' '$1 == \"SFi(s)\" { for (i = 1; i <= NF; ++i) h[i] = $i; on = 1; next } "
        "on && NF > 1 { s = $1; for (i = 2; i <= NF; ++i) if ($i != \"\") s = s \" \" h[i] \"=\" $i; print s }' '" +
        (dir / "beats.txt").string() + "'");
    int perGate[4] = {0, 0, 0, 0};
    std::istringstream csv(cells);
    for (std::string row; std::getline(csv, row);) {
      std::istringstream named(row);
      std::string time, cell;
      named >> time;
      int gate = -1, filled = 0, period = 0;
      while (named >> cell) {
        const size_t eq = cell.find('=');
        ASSERT_NE(eq, std::string::npos) << row;
        const int g = cell[eq - 1] - '0';
        if (gate < 0) gate = g;
        EXPECT_EQ(g, gate) << "values of two gates on one row: " << row;
        if (cell.rfind("RC", 0) == 0) period = std::atoi(cell.c_str() + eq + 1);
        ++filled;
      }
      ASSERT_EQ(filled, 9) << row;
      ASSERT_GE(gate, 0);
      ASSERT_LE(gate, 3);
      // The first beat of a gate has no period yet; the others 72 a minute.
      if (perGate[gate]++ > 0) EXPECT_NEAR(period, 12000 / 72, 12) << row;
    }
    for (int g = 0; g < 4; ++g) EXPECT_NEAR(double(perGate[g]), beatsExpected / 4, 0.15 * beatsExpected / 4) << g;
    // The archive file: the same count of samples, one row each.
    const auto fca = linesOf(readFile(dir / "archive.fca"));
    EXPECT_EQ(valueOf(fca, "Total number of samples :"), std::to_string(columns));
    const auto data = std::find(fca.begin(), fca.end(), "Status\tSize\tBreak");
    ASSERT_NE(data, fca.end());
    EXPECT_EQ(fca.end() - data, 1 + columns + 2);
    EXPECT_EQ(cellsOf(*(data + 1))[0], "0");
    EXPECT_EQ(cellsOf(*(data + columns))[0], std::to_string(columns - 1));
    EXPECT_EQ(fca.back(), "***END_OF_FILE***");
    // The result file.
    const auto fcr = linesOf(readFile(dir / "result.fcr"));
    EXPECT_EQ(fcr[0], "PALUDINE Project - Result File (FCR)");
    EXPECT_EQ(valueOf(fcr, "Total number of samples :"), std::to_string(columns));
    EXPECT_EQ(valueOf(fcr, "Last Name :"), "BERNARD");
    EXPECT_EQ(fcr.back(), "***END_OF_FILE***");
  }

  fs::path root_;
  pid_t pid_ = -1;
};

TEST_F(ExportProgram, TextKindsToALocalFolderAndAUsbKey) {
  double shownVs = 0;
  const std::string archive = recordAndSave(&shownVs);
  ASSERT_FALSE(archive.empty()) << out();
  ASSERT_GT(shownVs, 0) << out();
  // The recording's length from its files: whole half rings on disk and the
  // ring of the last minute.
  const fs::path buffers = root_ / "home/ArchiveExam" / ("rep_" + archive);
  int halves = 0;
  while (fs::exists(buffers / ("buffSpectre" + std::to_string(halves)))) ++halves;
  ASSERT_GE(halves, 2);

  // The local folder, and a USB key the media layer mounts at /fs/usb.
  fs::create_directories(root_ / "home/ArchiveExam/exports");
  for (const char* d : {"/media/key", "/fs", "/var/media", "/tmp"}) fs::create_directories(root_.string() + d);
  std::ofstream(root_ / "dev/key0t6") << "folder=/media/key\n";
  inRoot([] {
    MediaDevice key{};
    std::strcpy(key.name, "USB KEY");
    std::strcpy(key.pathname, "/fs/usb");
    std::strcpy(key.type, "dos");
    std::strcpy(key.reference, "/dev/key0t6");
    writeCurrentDeviceInFile(&key, 0);
  });
  std::ofstream(root_ / "home/config/fileDialog.cfg")
      << "[FileDialog]\nrootdir = /home/ArchiveExam/exports\ntypeConnection = 1\nfilter = *\ntypeExport = 1\n";

  const bool xvfb = fs::exists("/usr/bin/xvfb-run");
  const std::string shot = (root_ / "dialog.png").string();
  start({"2", archive},
        "wait widget monitoring realized 1 30000\nsleep 500\n"
        // The export dialog opens from the review page's Export button.
        "expect PtButtonPedale1 text_string Preview\nclick PtButtonPedale1\n"
        "wait widget presentation realized 1 30000\n"
        "click PtButtonExport\nwait widget dialog_export realized 1 10000\n"
        "snapshot dialog_export " + shot + "\n"
        "click PtButtonExportCancel\n" +
            exportEveryKind("/home/ArchiveExam/exports", "PtToggleButtonCourbes") +
            // The USB key, chosen in the dialog: every kind again.
            exportEveryKind("/fs/usb", "PtToggleButtonFCR", "click PtButtonExportZip\n") + "quit 0\n",
        xvfb);
  ASSERT_EQ(waitExit(240000), 0) << out();
  const std::string o = out();
  EXPECT_EQ(o.find("-> error"), std::string::npos) << o;
  EXPECT_EQ(o.find("Error system"), std::string::npos) << o;

  const std::string fcr = readFile(root_ / "home/ArchiveExam/exports/result.fcr");
  const long columns = std::atol(valueOf(linesOf(fcr), "Total number of samples :").c_str());
  EXPECT_GE(columns, kRecorded);
  EXPECT_EQ(columns / 6000, halves);
  checkFiles(root_ / "home/ArchiveExam/exports", columns, shownVs);
  checkFiles(root_ / "media/key", columns, shownVs);
  for (const Kind& k : kKinds)
    EXPECT_EQ(readFile(root_ / "media/key" / k.name), readFile(root_ / "home/ArchiveExam/exports" / k.name)) << k.name;

  // The dialog: the local medium selected (blue), the tree white, the kinds
  // on the grey dialog.
  guitest::Screen screen(shot);
  ASSERT_TRUE(screen.ok());
  EXPECT_EQ(screen.at(14, 14), 0x0080FFu);
  EXPECT_EQ(screen.at(204, 14), 0xD9D9D9u);
  EXPECT_EQ(screen.at(400, 370), 0xFFFFFFu);
  EXPECT_EQ(screen.at(575, 490), 0xD9D9D9u);
}

}  // namespace
