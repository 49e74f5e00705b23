#include "monitor/archive/monitoring_archive.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/archive/letter.h"
#include "common/archive/stamped_name.h"
#include "common/records/device_options.h"
#include "common/tests/temp_root.h"
#include "monitor/state/event_list.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/pending_events.h"
#include "monitor/archive/config_preset.h"
#include "monitor/archive/interrupted_saves.h"
#include "monitor/archive/preview_page.h"
#include "monitor/display/presentation_return.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/draw_state.h"
#include "monitor/tests/gui_fixture.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "monitor/state/save_state.h"
#include "monitor/tests/saved_globals.h"

namespace {

class MonitoringArchiveTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    saved_.keep(pathname_exam, num_config, CurrentPatient, CurrentUser, file_mode, file_name, flag_monitoring_saved,
                fftStarted, flag_record_full_spectre, mode_module_Q7, nb_col_env, nb_buffer_file, flag_monitoring,
                num_last_colonne, real_time_start, flag_preview, num_col_aff, flag_preview_saved, file_name_monit,
                file_name_snapshot);
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    std::filesystem::create_directories(dev("/home/ArchiveExam/rep_saveMonitoring"));
    transfertDefaultDopp();
    num_config = 1;
    loadDefaultParameters(1);
    std::strcpy(CurrentPatient.Name, "Martin");
    std::strcpy(CurrentPatient.FirstName, "Anne");
    std::strcpy(CurrentUser.Name, "Durand");
    file_mode = 1;
    file_name[0] = 0;
    flag_monitoring_saved = 0;
    fftStarted = 0;
    flag_record_full_spectre = 0;
    mode_module_Q7 = 0;
    clearEventList();
    fillTrends(600);
    // A recording stopped before its first half ring was full: one half-ring file.
    nb_col_env = 5000;
    nb_buffer_file = 1;
    flag_monitoring = 0;
    num_last_colonne = 0;
    num_col_aff = 0;
    real_time_start = 93000;
    writeHalfRing();
  }
  // The live recording's one half-ring file, of the size its writer gives.
  static void writeHalfRing() {
    writeBytes(dev("/home/ArchiveExam/rep_saveMonitoring/buffCalcul0"), std::string(halfRingFileSize(), 'h'));
  }
  void TearDown() override {
    // A redone detection's windows left waiting would be swapped into the next test's save.
    dropPendingEventWindows();
    clearEventList();
    freeLetter();
    saved_.restore();
    TempRootTest::TearDown();
  }
  monitor_test::SavedGlobals saved_;
  static void fillTrends(int seconds) {
    trend_time = seconds;
    for (int k = 0; k < 4; ++k)
      for (int t = 0; t < seconds; ++t) tab_trend[k][t] = float(k * 100000 + t);
    for (int t = 0; t < seconds; ++t) tab_embole[t] = uint32_t(t / 60);
  }
  // A monitoring save in a child killed `killAfter` after it began (never
  // when < 0); how long it ran, or -1 when a save not killed failed.
  static std::chrono::microseconds saveKilledAfter(std::chrono::microseconds killAfter) {
    int began[2];
    if (pipe(began) != 0) return std::chrono::microseconds(-1);
    const pid_t pid = fork();
    if (pid == 0) {
      close(began[0]);
      const char c = 1;
      if (write(began[1], &c, 1) != 1) _exit(2);
      _exit(saveMonitoring(ARCHIVE_TYPE_MONITORING) == 1 ? 0 : 1);
    }
    close(began[1]);
    char c;
    const bool told = read(began[0], &c, 1) == 1;
    close(began[0]);
    const auto start = std::chrono::steady_clock::now();
    if (told && killAfter.count() >= 0) {
      std::this_thread::sleep_for(killAfter);
      kill(pid, SIGKILL);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    if (killAfter.count() < 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      return std::chrono::microseconds(-1);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  }
  static int readBack(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return -2;
    int r = readArchiveMonitoring(f);
    fclose(f);
    return r;
  }
};

TEST_F(MonitoringArchiveTest, SavedRecordingMovesItsFilesEntersTheIndexAndReadsBack) {
  EventRecord* e = createNewEvent();
  e->type = EVENT_MARKER;
  e->time = 4000;
  e->detail = allocEventDetail();
  std::strcpy(static_cast<EventDetail*>(e->detail)->marker.label, "cough");
  tab_event[nb_event++] = e;
  writeBytes(dev("/home/ArchiveExam/rep_saveMonitoring/buffEvent0"), "event window");
  ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), 1);
  const std::string name = file_name_monit;
  EXPECT_EQ(name.rfind("monit", 0), 0u);
  EXPECT_EQ(file_mode, 2);
  EXPECT_EQ(std::string(file_name), name);
  EXPECT_TRUE(std::filesystem::exists(dev("/home/ArchiveExam/rep_" + name + "/buffCalcul0")));
  EXPECT_FALSE(std::filesystem::exists(dev("/home/ArchiveExam/rep_saveMonitoring/buffCalcul0")));
  std::string dump = run("db5.3_dump -p '" + dev("/home/config/patient.db") + "' 2>&1");
  EXPECT_NE(dump.find(name), std::string::npos) << dump;
  auto count = [&](const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) ++n;
    return n;
  };
  const size_t once = count(dump);

  // Saved again after a change: same name, rewritten, one index entry.
  flag_monitoring_saved = 1;
  ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), 1);
  EXPECT_EQ(std::string(file_name_monit), name);
  dump = run("db5.3_dump -p '" + dev("/home/config/patient.db") + "' 2>&1");
  EXPECT_EQ(count(dump), once) << dump;

  fillTrends(3);
  clearEventList();
  ASSERT_EQ(readBack(dev("/home/ArchiveExam/" + name)), 0);
  EXPECT_EQ(trend_time.load(), 600);
  EXPECT_EQ(tab_trend[2][599], 200599.0f);
  EXPECT_EQ(tab_embole[599], 9u);
  ASSERT_EQ(nb_event, 1);
  EXPECT_STREQ(static_cast<EventDetail*>(tab_event[0]->detail)->marker.label, "cough");
  EXPECT_EQ(file_mode, 2);
  EXPECT_EQ(real_time_start, 93000);
  EXPECT_STREQ(CurrentPatient.fileExam, name.c_str());
}

TEST_F(MonitoringArchiveTest, FailedSaveLeavesFilesNamesAndModeAsTheyWere) {
  // The archive's final name is taken by a folder: the file cannot be put in place.
  flag_monitoring_saved = 1;
  std::strcpy(file_name_monit, "monit_busy");
  std::filesystem::create_directories(dev("/home/ArchiveExam/monit_busy/x"));
  // The operator is told; the alert's OK is queued before the save.
  monitor_test::initHeadlessGui();
  ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
  const uint64_t alerts = td::dialogs();
  td::answer("1");
  EXPECT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), -1);
  EXPECT_EQ(td::dialogs(), alerts + 1);
  EXPECT_EQ(file_mode, 1);
  EXPECT_STREQ(file_name, "");
  EXPECT_TRUE(std::filesystem::exists(dev("/home/ArchiveExam/rep_saveMonitoring/buffCalcul0")));
  EXPECT_FALSE(std::filesystem::exists(dev("/home/ArchiveExam/rep_monit_busy")));
}

TEST_F(MonitoringArchiveTest, KillDuringRestoreRewriteLeavesAReadableRestore) {
  fillTrends(21600);
  ASSERT_EQ(saveCurrentMonitoringInFile(), 0);
  const std::string restore = dev("/home/ArchiveExam/saveMonitoring");
  for (int delay_us : {200, 1500, 5000, 20000}) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0) << "fork failed";  // kill(-1, ...) would signal every process
    if (pid == 0) {
      for (;;) saveCurrentMonitoringInFile();
    }
    usleep(delay_us);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    fillTrends(1);
    EXPECT_EQ(readBack(restore), 0) << "killed after " << delay_us << " us";
    EXPECT_EQ(trend_time.load(), 21600);
    fillTrends(21600);
  }
  // No half-written temporary file is taken for the restore.
  EXPECT_EQ(readBytes(restore).size(), std::filesystem::file_size(restore));
}

// A save killed at any point, then a start's clean-up: no temporary file is
// left, and the recording is either in its archive's folder, the archive in
// place and readable, or back in the live folder, never in a folder that no
// archive names.
TEST_F(MonitoringArchiveTest, AKillAtAnyStepOfASaveLeavesTheRecordingWholeAfterAStart) {
  // Away from the local archive folder: no exam index is written.
  std::strcpy(pathname_exam, "/media/exams");
  const std::string exams = dev("/media/exams");
  const std::string live = exams + "/rep_saveMonitoring";
  const std::string half(halfRingFileSize(), 'h');
  // The preview page is a window's: none in a forked child.
  fftStarted = 1;
  auto reset = [&] {
    std::filesystem::remove_all(exams);
    std::filesystem::create_directories(live);
    writeBytes(live + "/buffCalcul0", half);
  };
  auto saveIn = saveKilledAfter;
  reset();
  const auto whole = saveIn(std::chrono::microseconds(-1));
  ASSERT_GT(whole.count(), 0) << "a save that is not killed ends saved";
  int killedMidway = 0, saved = 0;
  // A killed save runs slower than the one timed (each child is forked
  // anew from this process): the kills reach well past its length.
  constexpr int kKills = 60;
  for (int i = 0; i < kKills; ++i) {
    const auto delay = whole * i / 40;
    SCOPED_TRACE(std::to_string(delay.count()) + " us");
    reset();
    saveIn(delay);
    std::vector<std::string> hidden, archives, folders;
    for (const std::string& dir : {exams, live})
      for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string()[0] == '.') hidden.push_back(e.path().string());
    killedMidway += !hidden.empty();
    removeInterruptedSaves("/media/exams");
    hidden.clear();
    for (const std::string& dir : {exams, live})
      for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string file = e.path().filename().string();
        if (file[0] == '.') hidden.push_back(file);
        if (file.rfind("monit", 0) == 0) archives.push_back(file);
        if (file.rfind("rep_monit", 0) == 0) folders.push_back(file);
      }
    EXPECT_TRUE(hidden.empty()) << hidden.front();
    saved += !archives.empty();
    if (archives.empty()) {
      EXPECT_TRUE(folders.empty()) << folders.front();
      EXPECT_TRUE(readBytes(live + "/buffCalcul0") == half) << "the recording is not back in the live folder";
    } else {
      ASSERT_EQ(archives.size(), 1u);
      EXPECT_TRUE(readBytes(exams + "/rep_" + archives[0] + "/buffCalcul0") == half)
          << "the recording is not in its archive's folder";
      EXPECT_EQ(readBack(exams + "/" + archives[0]), 0);
      // Read back, it is the open archive: the next save is a live one again.
      file_mode = 1;
    }
  }
  std::printf("%d kills: %d left a temporary file, %d after the save was whole (a save: %lld us)\n", kKills,
              killedMidway, saved, static_cast<long long>(whole.count()));
}

// The save of a detection redone on a reviewed archive, killed at any
// step, then a start's clean-up and the archive opened again: the archive
// and its event windows agree, the stored list with every stored window or
// the new list with every new one, and nothing is left aside.
TEST_F(MonitoringArchiveTest, AKillAtAnyStepOfTheSaveOfARedoneDetectionLeavesTheArchiveAndItsWindowsAgreeing) {
  std::strcpy(pathname_exam, "/media/exams");
  const std::string exams = dev("/media/exams");
  const std::string name = "monit260101_101010";
  const std::string rep = exams + "/rep_" + name;
  // The preview page is a window's: none in a forked child.
  fftStarted = 1;
  // A save long enough for the kills to reach each of its steps.
  fillTrends(21600);
  constexpr int kStored = 24, kNew = 30;
  auto label = [](const std::string& list, int k) { return list + " " + std::to_string(k); };
  // A list of markers labelled by the list they belong to.
  auto makeList = [&](const std::string& list, int n) {
    clearEventList();
    for (int k = 0; k < n; ++k) {
      EventRecord* e = createNewEvent();
      *e = {EVENT_MARKER, 100 * k, uint32_t(k), allocEventDetail()};
      std::snprintf(eventDetail(*e)->marker.label, sizeof(MarkerEvent::label), "%s", label(list, k).c_str());
      tab_event[nb_event++] = e;
    }
  };
  auto reset = [&] {
    dropPendingEventWindows();
    std::filesystem::remove_all(exams);
    std::filesystem::create_directories(exams + "/rep_saveMonitoring");
    std::filesystem::create_directories(rep);
    file_mode = 2;
    std::strcpy(file_name, name.c_str());
    flag_monitoring_saved = 1;
    // The reviewed archive with its windows.
    makeList("stored", kStored);
    for (int k = 0; k < kStored; ++k) writeBytes(rep + "/buffEvent" + std::to_string(k), label("stored", k));
    ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), 1);
    // The detection redone: its list, and its windows waiting for the save.
    makeList("new", kNew);
    beginPendingEventWindows(0);
    for (int k = 0; k < kNew; ++k) writeBytes(nextEventWindowPath(k), label("new", k));
    commitPendingEventWindows();
  };
  ASSERT_NO_FATAL_FAILURE(reset());
  const auto whole = saveKilledAfter(std::chrono::microseconds(-1));
  ASSERT_GT(whole.count(), 0) << "a save that is not killed ends saved";
  int saved = 0, aside = 0;
  constexpr int kKills = 60;
  for (int i = 0; i < kKills; ++i) {
    const auto delay = whole * i / 40;
    SCOPED_TRACE(std::to_string(delay.count()) + " us");
    ASSERT_NO_FATAL_FAILURE(reset());
    saveKilledAfter(delay);
    aside += std::filesystem::exists(rep + "/redetection/stored");
    // The next start, and the archive opened.
    removeInterruptedSaves("/media/exams");
    removeLeftoverEventWindows();
    ASSERT_EQ(readBack(exams + "/" + name), 0);
    ASSERT_GT(nb_event, 0);
    const std::string list = eventDetail(*tab_event[0])->marker.label[0] == 'n' ? "new" : "stored";
    saved += list == "new";
    std::map<std::string, std::string> expected, windows;
    for (int k = 0; k < nb_event; ++k) {
      EXPECT_STREQ(eventDetail(*tab_event[k])->marker.label, label(list, k).c_str());
      expected["buffEvent" + std::to_string(k)] = label(list, k);
    }
    EXPECT_EQ(nb_event, list == "new" ? kNew : kStored);
    for (const auto& e : std::filesystem::directory_iterator(rep))
      windows[e.path().filename().string()] = e.is_regular_file() ? readBytes(e.path().string()) : "<folder>";
    EXPECT_EQ(windows, expected) << "the " << list << " list's windows";
    for (const auto& e : std::filesystem::directory_iterator(exams))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  }
  std::printf("%d kills: %d with stored windows set aside, %d after the save was whole (a save: %lld us)\n", kKills,
              aside, saved, static_cast<long long>(whole.count()));
}

TEST_F(MonitoringArchiveTest, FullDiskDuringRestoreRewriteIsReportedAndRecordingGoesOn) {
  ASSERT_EQ(saveCurrentMonitoringInFile(), 0);
  const std::string restore = dev("/home/ArchiveExam/saveMonitoring");
  const std::string before = readBytes(restore);
  pid_t pid = fork();
  if (pid == 0) {
    // The disk holds no more than 64 KiB of any file: the rewrite fails.
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &lim);
    fillTrends(21600);
    int r = saveCurrentMonitoringInFile();
    _exit(r == -1 ? 0 : 1);  // still running, with the failure reported
  }
  int status = -1;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readBytes(restore), before);
}

TEST_F(MonitoringArchiveTest, RestoreArchiveHasNoPreviewNoDirectoryNoIndexEntry) {
  ASSERT_EQ(saveCurrentMonitoringInFile(), 0);
  EXPECT_FALSE(std::filesystem::exists(dev("/home/config/patient.db")));
  EXPECT_TRUE(std::filesystem::exists(dev("/home/ArchiveExam/rep_saveMonitoring/buffCalcul0")));
  EXPECT_EQ(file_mode, 1);
}

TEST_F(MonitoringArchiveTest, NamesFollowTheOpenArchive) {
  struct Case {
    int mode;
    const char* open;
    int saved, type;
    const char* expected;  // nullptr: a new time-stamped name
  } cases[] = {
      {2, "saveMonitoring", 0, 2, nullptr},
      {2, "monit_a", 0, 2, "monit_a"},
      {3, "event_b", 0, 3, "event_b"},
      {0, "", 1, 2, "monit_last"},
      {1, "", 0, 2, nullptr},
  };
  std::strcpy(file_name_monit, "monit_last");
  for (const Case& c : cases) {
    file_mode = c.mode;
    std::strcpy(file_name, c.open);
    flag_monitoring_saved = c.saved;
    char* name = getNameArchiveMonitoring(c.type);
    if (c.expected)
      EXPECT_STREQ(name, c.expected);
    else
      EXPECT_EQ(std::string(name).rfind(c.type == 3 ? "event" : "monit", 0), 0u) << name;
    EXPECT_EQ(flag_new_name_dbase, 1);
    free(name);
  }
}

// A clock set back (or two saves in one second) gives the name of an
// archive already there: the save takes the next free second instead, and
// every earlier archive and recording folder stays as it was.
TEST_F(MonitoringArchiveTest, ANewSaveNeverTakesTheNameOfAnotherArchive) {
  setenv("TCD_HEADLESS", "1", 1);
  PtInit(nullptr);
  struct Case {
    const char* what;
    int type;
    bool file, folder;  // what holds each taken name
  } cases[] = {
      {"monitoring, archives with their folders", ARCHIVE_TYPE_MONITORING, true, true},
      {"monitoring, folders left without their archive", ARCHIVE_TYPE_MONITORING, false, true},
      {"snapshot, archives", ARCHIVE_TYPE_SNAPSHOT, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dev("/home/ArchiveExam"));
    std::filesystem::create_directories(dev("/home/ArchiveExam/rep_saveMonitoring"));
    writeHalfRing();
    file_mode = 1;
    file_name[0] = 0;
    flag_monitoring_saved = 0;
    flag_preview_saved = 0;
    const char* prefix = c.type == ARCHIVE_TYPE_SNAPSHOT ? "event" : "monit";
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> taken;
    for (int s = -2; s <= 60; ++s) {
      const std::string name = stampedName(prefix, now + s);
      taken.push_back(name);
      if (c.file) writeBytes(dev("/home/ArchiveExam/" + name), "earlier archive " + name);
      if (c.folder) {
        std::filesystem::create_directories(dev("/home/ArchiveExam/rep_" + name));
        writeBytes(dev("/home/ArchiveExam/rep_" + name + "/buffCalcul0"), "earlier recording " + name);
      }
    }
    if (c.type == ARCHIVE_TYPE_SNAPSHOT) {
      ASSERT_EQ(saveImageSnapshot(), 1);
    }
    ASSERT_EQ(saveMonitoring(c.type), 1);
    const std::string name = c.type == ARCHIVE_TYPE_SNAPSHOT ? file_name_snapshot : file_name_monit;
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_EQ(std::count(taken.begin(), taken.end(), name), 0) << name;
    EXPECT_STREQ(CurrentPatient.fileExam, name.c_str());
    for (const std::string& t : taken) {
      if (c.file) {
        EXPECT_TRUE(readBytes(dev("/home/ArchiveExam/" + t)) == "earlier archive " + t) << t << " replaced";
      }
      if (c.folder) {
        EXPECT_TRUE(readBytes(dev("/home/ArchiveExam/rep_" + t + "/buffCalcul0")) == "earlier recording " + t)
            << "rep_" << t << " changed";
      }
    }
    if (c.type == ARCHIVE_TYPE_MONITORING) {
      EXPECT_TRUE(readBytes(dev("/home/ArchiveExam/rep_" + name + "/buffCalcul0")) ==
                  std::string(halfRingFileSize(), 'h'))
          << "the recording's files are not in rep_" << name;
      EXPECT_EQ(readBack(dev("/home/ArchiveExam/" + name)), 0);
    }
  }
}

// Two recordings saved one after the other, in the same second or not:
// each archive keeps its own trend and its own recording's files.
TEST_F(MonitoringArchiveTest, TwoRecordingsSavedInARowKeepTheirOwnArchives) {
  ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), 1);
  const std::string first = file_name_monit;
  // A new recording, as after Redo: 300 s of trend and its own half ring.
  file_mode = 1;
  file_name[0] = 0;
  flag_monitoring_saved = 0;
  fillTrends(300);
  writeBytes(dev("/home/ArchiveExam/rep_saveMonitoring/buffCalcul0"), std::string(halfRingFileSize(), 's'));
  ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), 1);
  const std::string second = file_name_monit;
  ASSERT_NE(second, first);
  const struct {
    std::string name;
    int seconds;
    char fill;
  } saved[] = {{first, 600, 'h'}, {second, 300, 's'}};
  for (const auto& a : saved) {
    SCOPED_TRACE(a.name);
    fillTrends(1);
    ASSERT_EQ(readBack(dev("/home/ArchiveExam/" + a.name)), 0);
    EXPECT_EQ(trend_time.load(), a.seconds);
    EXPECT_TRUE(readBytes(dev("/home/ArchiveExam/rep_" + a.name + "/buffCalcul0")) ==
                std::string(halfRingFileSize(), a.fill))
        << "rep_" << a.name << " holds another recording's files";
  }
}

TEST_F(MonitoringArchiveTest, SnapshotArchiveKeepsTheScreenPicture) {
  setenv("TCD_HEADLESS", "1", 1);
  PtInit(nullptr);
  ASSERT_EQ(saveImageSnapshot(), 1);
  ASSERT_NE(ImgSnapshot, nullptr);
  EXPECT_EQ(ImgSnapshot->size.w, 1022);
  EXPECT_EQ(ImgSnapshot->size.h, 709);
  std::vector<char> pixels(ImgSnapshot->image, ImgSnapshot->image + size_t(ImgSnapshot->bpl) * 709);
  current_time_monit = 101010;
  ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_SNAPSHOT), 1);
  const std::string name = file_name_snapshot;
  EXPECT_EQ(name.rfind("event", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dev("/home/ArchiveExam/rep_" + name)));
  current_time_monit = 0;
  ASSERT_EQ(readBack(dev("/home/ArchiveExam/" + name)), 0);
  EXPECT_EQ(file_mode, 3);
  EXPECT_EQ(current_time_monit, 101010);
  ASSERT_NE(ImgSnapshot, nullptr);
  EXPECT_EQ(ImgSnapshot->size.w, 1022);
  EXPECT_EQ(std::memcmp(ImgSnapshot->image, pixels.data(), pixels.size()), 0);
}

// The preview page: written only for an archive of a stopped acquisition that
// is not the crash copy; a picture of the presentation window's page that
// djpeg decodes, made off-screen (and taken away) when the window is closed,
// taken as it stands when it is open. Every archive reads back.
TEST_F(MonitoringArchiveTest, PreviewPageOnlyWhenStoppedAndNotTheRestoreCopy) {
  monitor_test::initHeadlessGui();
  ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json");
  ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
  ASSERT_NE(openPreviewPageOffscreen(), nullptr);
  PtWidget_t* page = previewPageWidget();
  ASSERT_NE(page, nullptr);
  const PhDim_t* dim = nullptr;
  PtGetResource(page, Pt_ARG_DIM, &dim, 0);
  ASSERT_NE(dim, nullptr);
  const int width = dim->w, height = dim->h;
  goBackToWinMonitoring();
  ASSERT_EQ(previewPageWidget(), nullptr);

  enum Save { USER, RESTORE };
  struct Case {
    const char* what;
    int fft;          // acquisition running
    Save save;
    bool open;        // preview window open
    bool preview;     // a preview section expected
  } cases[] = {
      {"stopped, window closed", 0, USER, false, true},
      {"stopped, window open", 0, USER, true, true},
      {"recording", 1, USER, false, false},
      {"restore copy while stopped", 0, RESTORE, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    file_mode = 1;
    file_name[0] = 0;
    flag_monitoring_saved = 0;
    fftStarted = c.fft;
    flag_preview = 0;
    if (c.open) {
      ASSERT_NE(openPreviewPageOffscreen(), nullptr);
      flag_preview = 1;
    }
    std::string path;
    if (c.save == USER) {
      ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), 1);
      path = dev("/home/ArchiveExam/" + std::string(file_name_monit));
    } else {
      ASSERT_EQ(saveCurrentMonitoringInFile(), 0);
      path = dev("/home/ArchiveExam/saveMonitoring");
    }
    fftStarted = 0;
    // The off-screen page is gone again; an open preview stays open.
    EXPECT_EQ(previewPageWidget() != nullptr, c.open);
    EXPECT_EQ(flag_preview, c.open ? 1 : 0);
    if (c.open) goBackToWinMonitoring();

    const std::string b = readBytes(path);
    ASSERT_GT(b.size(), 600u);
    auto u32 = [&](size_t at) {
      uint32_t v;
      std::memcpy(&v, &b[at], 4);
      return v;
    };
    const bool section = b.compare(556, 4, std::string("TAG\0", 4)) == 0 && u32(560) == 0x400u;
    EXPECT_EQ(section, c.preview);
    if (section) {
      EXPECT_EQ(u32(568) & 0xFFFFu, 0u);  // image 0, type 0
      const uint32_t size = u32(572);
      ASSERT_EQ(u32(564), size + 8);
      ASSERT_LE(576u + size, b.size());
      const std::string jpg = dev("/tmp/preview.jpg");
      writeBytes(jpg, b.substr(576, size));
      int status = -1;
      const std::string ppm = run("djpeg -pnm '" + jpg + "' 2>&1", &status);
      EXPECT_EQ(status, 0) << ppm.substr(0, 200);
      EXPECT_EQ(ppm.rfind("P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n", 0), 0u)
          << ppm.substr(0, 20);
    }
    fillTrends(3);
    EXPECT_EQ(readBack(path), 0);
    EXPECT_EQ(trend_time.load(), 600);
    fillTrends(600);
    // The next case starts from a live recording with its buffer files again.
    std::filesystem::create_directories(dev("/home/ArchiveExam/rep_saveMonitoring"));
    writeHalfRing();
  }
}

TEST_F(MonitoringArchiveTest, CopyFileCopiesFilesAndFolders) {
  writeBytes(dev("/tmp/a"), "frame");
  EXPECT_EQ(copyFile("/tmp/a", "/tmp/b"), 0);
  EXPECT_EQ(readBytes(dev("/tmp/b")), "frame");
  EXPECT_EQ(copyFile("/home/ArchiveExam/rep_saveMonitoring", "/tmp/rep"), 0);
  EXPECT_TRUE(std::filesystem::exists(dev("/tmp/rep/buffCalcul0")));
  EXPECT_EQ(copyFile("/tmp/missing", "/tmp/c"), -1);
}

}  // namespace
