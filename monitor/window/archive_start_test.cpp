// Opening an archive at start-up: a recording interrupted by a crash is
// taken up from its restore copy (restore flag from the marker, wrapped
// rings, the last half ring from disk), an imported ambulatory recording is
// recognised once, and tcdmonitor opens a saved monitoring and a snapshot
// without touching the board.
#include "monitor/window/archive_presentation.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "devlib/tests/board_fixture.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/state/draw_state.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/recording/recording_fixture.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/save_state.h"
#include "monitor/startup/command_line.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/program_child.h"
#include "platform/devroot.h"
#include "platform/gui/gui_driver.h"

namespace {

using namespace rectest;

class ArchiveStart : public RecordingFixtureOn<QuietBoard> {
 protected:
  void SetUp() override {
    RecordingFixtureOn<QuietBoard>::SetUp();
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    std::strcpy(CurrentPatient.Name, "Martin");
    std::strcpy(CurrentPatient.FirstName, "Anne");
    CurrentPatient.typeExam = 2;
    std::strcpy(CurrentUser.Name, "Durand");
    std::strcpy(name_config, "Bilateral");
    flag_restore = 0;
    trend_flag = 0;
    flag_event = 0;
    flag_monitoring = 0;
  }
  void TearDown() override {
    flag_restore = 0;
    trend_flag = 0;
    file_mode = 0;
    RecordingFixtureOn<QuietBoard>::TearDown();
  }
  // The program starting again: nothing of the run before, then the
  // command line of the home program.
  int restart(const char* mode, const char* name) {
    fftStarted = 0;
    nb_col_env = 0;
    val_time_current = 0;
    nb_buffer_file = 0;
    bufferFill = 0;
    num_last_colonne = 700;
    flag_restore = 0;
    trend_flag = 0;
    file_mode = 0;
    const char* argv[] = {"tcdmonitor", mode, name};
    return applyCommandLine(parseCommandLine(3, argv));
  }
  static void writeMarker() {
    std::ofstream(platform::devicePath(kRestoreMarker), std::ios::binary) << "\x10\x27\x00\x00";
  }
  // The recording column held at order position p of gate g.
  static long heldAt(int g, int p) { return columnOfRaw(*bufferOrderBrut[g * kRingLength + p]); }
};

TEST_F(ArchiveStart, CrashedRecordingIsTakenUpFromItsRestoreCopy) {
  flag_monitoring = 1;
  writeMarker();
  feed(18000);
  ASSERT_TRUE(waitWriterIdle());
  ASSERT_EQ(nb_buffer_file, 3);
  // The rewrite at the 30-second pulse runs while the writer still writes
  // the third half ring: the copy counts two files.
  nb_buffer_file = 2;
  ASSERT_EQ(saveCurrentMonitoringInFile(), 0);
  // The crash: no stop, the marker stays.

  ASSERT_EQ(restart("2", "saveMonitoring"), 0);
  ASSERT_EQ(file_mode, 2);
  EXPECT_EQ(flag_monitoring_saved, 2);
  presentArchiveAtStart(nullptr);
  EXPECT_EQ(flag_restore, 1);
  EXPECT_EQ(flag_monitoring_saved, 0);  // never saved under a name of its own
  EXPECT_EQ(bufferFill, 1);
  EXPECT_EQ(num_last_colonne, 0);
  // The last minute: half ring 1 (columns 6000 .. 11999) first, then the
  // half the writer finished after the rewrite, found on disk.
  EXPECT_EQ(num_current_buffer, 1);
  for (int g : {0, 2}) {
    EXPECT_EQ(heldAt(g, 0), 6000) << g;
    EXPECT_EQ(heldAt(g, 5999), 11999) << g;
    EXPECT_EQ(heldAt(g, 6000), 12000) << g;
    EXPECT_EQ(heldAt(g, 11999), 17999) << g;
  }
}

// Whatever the restore copy counted when it was rewritten, the last minute
// sits at the positions the display reads for it, and scrolling shows every
// column on disk at its own time (columns never written show empty).
struct RestoreCase {
  const char* what;
  long columns;      // recorded before the crash
  int countedFiles;  // half-ring files the copy counts
  long onDiskUntil;  // columns 0 .. onDiskUntil - 1 are in files
  int pair;          // num_current_buffer after the restore
  std::vector<long> shown;
};

class RestorePositions : public ArchiveStart, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestorePositions, LastMinuteSitsWhereTheDisplayReadsIt) {
  const RestoreCase& c = GetParam();
  const int keepSpeed = speedDopp;
  speedDopp = 3;  // a page is 3 x 800 columns
  flag_monitoring = 1;
  writeMarker();
  feed(c.columns);
  ASSERT_TRUE(waitWriterIdle());
  nb_buffer_file = c.countedFiles;
  ASSERT_EQ(saveCurrentMonitoringInFile(), 0);

  ASSERT_EQ(restart("2", "saveMonitoring"), 0);
  presentArchiveAtStart(nullptr);
  ASSERT_EQ(flag_restore, 1);
  EXPECT_EQ(num_current_buffer, c.pair);
  for (long column : c.shown) {
    SCOPED_TRACE(column);
    val_time_current = column;
    scrollTrend();
    ASSERT_EQ(val_time_current, column);
    for (int g : {0, 2}) EXPECT_EQ(heldAt(g, num_col_aff), column < c.onDiskUntil ? column : 0) << g;
  }
  // Back to an earlier half ring and forward to the last minute again.
  val_time_current = 100;
  scrollTrend();
  EXPECT_EQ(heldAt(0, num_col_aff), 100);
  val_time_current = c.shown.front();
  scrollTrend();
  EXPECT_EQ(heldAt(0, num_col_aff), c.shown.front());
  speedDopp = keepSpeed;
}

INSTANTIATE_TEST_SUITE_P(
    ArchiveStart, RestorePositions,
    ::testing::Values(
        RestoreCase{"CopyCountsTheHalfBeingWritten", 18000, 3, 18000, 1, {6000, 9000, 11999, 12000, 15599}},
        RestoreCase{"EndOfEventsRewriteAtAnOddColumn", 15500, 2, 12000, -1, {3500, 5999, 6000, 11999, 12000, 13099}},
        RestoreCase{"EndOfEventsRewriteBeforeTheFirstWrap", 8500, 1, 6000, 0, {0, 5999, 6000, 6099}}),
    [](const ::testing::TestParamInfo<RestoreCase>& i) { return std::string(i.param.what); });

TEST_F(ArchiveStart, RestoreCopyWithoutTheMarkerIsAnUnsavedMonitoringNotARestore) {
  flag_monitoring = 1;
  feed(13000);
  ASSERT_TRUE(waitWriterIdle());
  ASSERT_EQ(saveCurrentMonitoringInFile(), 0);
  ASSERT_EQ(restart("2", "saveMonitoring"), 0);
  presentArchiveAtStart(nullptr);
  EXPECT_EQ(flag_restore, 0);
  EXPECT_EQ(flag_monitoring_saved, 0);
  // No ordered ring was written: the half-ring files show the position.
  EXPECT_EQ(trend_flag, 1);
  EXPECT_GE(num_current_buffer, 0);
  EXPECT_EQ(heldAt(0, 0), long(kHalfRing) * num_current_buffer);
}

TEST_F(ArchiveStart, RestoreDetectionTable) {
  struct Case {
    const char* name;
    bool marker;
    int archivedRestore;  // flag_restore as read from the archive
    long columns;
    int restore, saved, fill, lastColumn;
  } cases[] = {
      {"saveMonitoring", true, 0, 12001, 1, 0, 1, 0},
      {"saveMonitoring", true, 0, 12000, 1, 0, 0, 700},  // one ring exactly: not wrapped
      {"saveMonitoring", false, 0, 20000, 0, 0, 0, 700},
      {"monit260101_101010", true, 0, 20000, 0, 2, 0, 700},
      {"monit260101_101010", false, 1, 20000, 1, 2, 1, 0},  // a restored recording saved since
  };
  for (const Case& c : cases) {
    std::remove(platform::devicePath(kRestoreMarker).c_str());
    if (c.marker) writeMarker();
    std::strcpy(file_name, c.name);
    flag_restore = c.archivedRestore;
    flag_monitoring_saved = 2;
    nb_col_env = c.columns;
    bufferFill = 0;
    num_last_colonne = 700;
    detectRestoredMonitoring();
    const std::string label = std::string(c.name) + (c.marker ? " marker " : " ") + std::to_string(c.columns);
    EXPECT_EQ(flag_restore, c.restore) << label;
    EXPECT_EQ(flag_monitoring_saved, c.saved) << label;
    EXPECT_EQ(int(bufferFill), c.fill) << label;
    EXPECT_EQ(num_last_colonne, c.lastColumn) << label;
  }
}

TEST_F(ArchiveStart, ImportedAmbulatoryRecordingIsRecognisedOnce) {
  struct Case {
    uint32_t type;
    int files;
    bool recognised;
  } cases[] = {{20, 0, true}, {20, 3, false}, {2, 0, false}};
  for (const Case& c : cases) {
    CurrentPatient.typeExam = c.type;
    nb_buffer_file = c.files;
    nb_col_env = 6000 * 7 + 10;
    num_config = 8;
    std::strcpy(name_config, "Bilateral");
    std::strcpy(CurrentUser.Name, "Durand");
    // The recognised record is rebuilt from its buffer files; none exist
    // here, so the rebuild says so once.
    const uint64_t alerts = td::dialogs();
    if (c.recognised) td::answer("1");
    EXPECT_EQ(takeImportedRecording(nullptr), c.recognised ? 1 : 0) << c.type << " " << c.files;
    EXPECT_EQ(td::dialogs() - alerts, c.recognised ? 1u : 0u);
    if (c.recognised) {
      EXPECT_EQ(nb_buffer_file, 7);
      EXPECT_EQ(num_config, 1);
      EXPECT_STREQ(name_config, "TCD Holter");
      EXPECT_STREQ(CurrentUser.Name, "BRIX Medical");
    } else {
      EXPECT_EQ(nb_buffer_file, c.files);
      EXPECT_STREQ(name_config, "Bilateral");
      EXPECT_STREQ(CurrentUser.Name, "Durand");
    }
  }
}

TEST_F(ArchiveStart, StoredSpectrumPositionIsHeldInsideTheRing) {
  // No gate in use: only the position is worked out, nothing is drawn.
  for (DoppGate& g : gates_) g.probeType = 0;
  const int keepSpeed = speedDopp;
  speedDopp = 3;  // a page is 3 x 800 columns
  struct Case {
    int position, firstValid, expected;
  } cases[] = {
      {11000, 0, 9600},   // past the last whole page
      {5000, 0, 5000},
      {100, 700, 700},    // before the first valid column
      {9000, 9700, 9700},  // a short ring: the first valid column wins
  };
  for (const Case& c : cases) {
    num_col_aff = c.position;
    num_last_colonne = c.firstValid;
    displayCurrentSpectrumData();
    EXPECT_EQ(num_col_aff, c.expected) << c.position << " from " << c.firstValid;
  }
  speedDopp = keepSpeed;
}

// tcdmonitor itself, headless, on an archive of this root: the driver
// script takes a screenshot and quits.
class ArchiveProcess : public ArchiveStart {
 protected:
  int runMonitor(const std::vector<std::string>& args, const std::string& png, const char* window) {
    const std::string root = root_;
    std::ofstream(root + "/driver.txt") << "wait widget " << window << " realized 1\nsleep 1500\nscreenshot " << png
                                        << "\nquit 0\n";
    pid_t pid = fork();
    if (pid < 0) {  // never kill(-1, ...): it signals every process
      ADD_FAILURE() << "fork failed";
      return -1;
    }
    if (pid == 0) {
      setenv("TCD_ROOT", root.c_str(), 1);
      setenv("TCD_HEADLESS", "1", 1);
      setenv("TCD_BOARD_LOG", (root + "/board.log").c_str(), 1);
      setenv("TCD_DRIVER", (root + "/driver.txt").c_str(), 1);
      unsetenv("TCD_BOARD_SCENARIO");
      monitor_test::execMonitor(root + "/out.txt", args);
    }
    const int status = monitor_test::waitChildExit(pid, 30000);
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    return status;
  }
  std::string fileText(const std::string& name) { return monitor_test::readFile(root_ + "/" + name); }
  // Frames the program sent to its board.
  size_t frameCount() {
    std::istringstream in(fileText("board.log"));
    std::string line;
    size_t n = 0;
    while (std::getline(in, line)) n += line.find(" frame ") != std::string::npos;
    return n;
  }
};

TEST_F(ArchiveProcess, SavedMonitoringOpensWithItsStoredSpectraAndNoAcquisition) {
  num_config = 3;  // bilateral: gate 0 in the upper pane, gate 2 in the lower one
  flag_monitoring = 1;
  feed(13000);
  stopAcquisition();
  ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), 1);
  const std::string name = file_name_monit;
  const std::string png = root_ + "/archive.png";
  ASSERT_EQ(runMonitor({"2", name}, png, "monitoring"), 0) << fileText("out.txt");
  std::filesystem::copy_file(png, "/tmp/tcd_monitor_archive.png", std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(frameCount(), 0u) << "an archive must leave the board alone";
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  // The stored columns' spectra fill the panes of both gates in use.
  auto distinctColours = [&](int x0, int y0) {
    std::set<uint32_t> colours;
    for (int y = y0; y < y0 + 100; ++y)
      for (int x = x0; x < x0 + 300; ++x) colours.insert(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    return colours.size();
  };
  const size_t gate0 = distinctColours(70, 28), gate2 = distinctColours(70, 244);
  cairo_surface_destroy(shot);
  EXPECT_GT(gate0, 20u);
  EXPECT_GT(gate2, 20u);
}

TEST_F(ArchiveProcess, SnapshotArchiveOpensThePresentationWithoutTheBoard) {
  PtWidget_t* window = monitor_test::openTestMonitoringWindow();
  ASSERT_NE(window, nullptr);
  PtFlush();
  ASSERT_EQ(saveImageSnapshot(), 1);
  PtDestroyWidget(window);
  ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_SNAPSHOT), 1);
  const std::string name = file_name_snapshot;
  const std::string png = root_ + "/snapshot.png";
  ASSERT_EQ(runMonitor({"3", name}, png, "presentation"), 0) << fileText("out.txt");
  std::filesystem::copy_file(png, "/tmp/tcd_monitor_snapshot.png", std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(frameCount(), 0u);
  EXPECT_NE(fileText("out.txt").find("file_mode = 3"), std::string::npos);
}

TEST_F(ArchiveProcess, MalformedArchiveEndsTheStartWithItsMessage) {
  std::ofstream(platform::devicePath("/home/ArchiveExam/monit260101_101010"), std::ios::binary)
      << std::string(600, '\x02');
  EXPECT_EQ(runMonitor({"2", "monit260101_101010"}, root_ + "/none.png", "monitoring"), 255);
  EXPECT_NE(fileText("out.txt").find("error lecture fichier archive"), std::string::npos) << fileText("out.txt");
  EXPECT_EQ(frameCount(), 0u);
}

}  // namespace
