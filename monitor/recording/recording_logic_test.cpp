#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "devlib/tests/board_fixture.h"
#include "common/records/fiche_patient.h"
#include "common/tests/small_disk.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/intake/column_processing.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/recording/recording_fixture.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/archive/config_preset.h"
#include "monitor/controls/buzzer_alarm.h"
#include "monitor/controls/label_dialog.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/trend_slots.h"
#include "monitor/tests/saved_globals.h"
#include "platform/devroot.h"
#include "platform/gui/ap_runtime.h"

using namespace rectest;

TEST(TrendText, SetTimeHMSTable) {
  struct Case {
    double s;
    const char* text;
  } cases[] = {{3725, "01:02:05"}, {125, "02:05"}, {12.5, "12,5s"}, {12, "12s"}, {-1, "0s"}, {0, "0s"},
               {59.99, "59,9s"}, {3600, "01:00:00"}, {21599.995, "05:59:59"}};
  for (const Case& c : cases) {
    char out[32];
    formatTimeHMS(out, sizeof out, c.s);
    EXPECT_STREQ(out, c.text) << c.s;
  }
}

TEST(TrendScale, NormalizeTrendIndexTable) {
  TrendIndex saved = TrendIndexList[1];
  struct Case {
    double lo, hi, value, scaled;
  } cases[] = {{0, 2, 1, 127}, {0, 2, 2, 255}, {0, 2, 0, 0}, {0, 2, -5, 0}, {0, 2, 9, 255},
               {1, 1, 1, 0},   {-1, 1, 0.5, 191}, {0, 100, 33.3, 84}};
  for (const Case& c : cases) {
    TrendIndexList[1].scaleMin = c.lo;
    TrendIndexList[1].scaleMax = c.hi;
    EXPECT_EQ(normalizeTrendIndex(1, c.value), c.scaled) << c.lo << ".." << c.hi << " " << c.value;
  }
  TrendIndexList[1] = saved;
}

TEST(TrendFill, InvalidIndexIsZeroAndNoFillPastSixHours) {
  TrendIndex saved = TrendIndexList[0];
  TrendIndexList[0] = TrendIndex{};
  TrendIndexList[0].inUse = 1;
  TrendIndexList[0].num_spectre = 2;
  TrendIndexList[0].entry = 1;
  TrendIndexList[0].direction = 1;
  StructIndice& e = getTabIndice(2, 1);
  const StructIndice keep = e;
  e.value = 0.75f;
  e.valid = 1;
  trend_time = 10;
  fillTrendArray();
  EXPECT_FLOAT_EQ(tab_trend[0][10], 0.75f);
  e.valid = 0;
  trend_time = 11;
  fillTrendArray();
  EXPECT_EQ(tab_trend[0][11], 0.0f);
  trend_time = kTrendSeconds;
  fillTrendArray();  // outside the arrays: nothing written, no crash
  e = keep;
  TrendIndexList[0] = saved;
  trend_time = 0;
}

class EventNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    clearEventList();
    flagDontScrollOnArtefact = 0;
    // Event times count from the recording's first column: a short stopped
    // recording an earlier test left would shift them.
    saved_.set(nb_col_env, 0);
    saved_.set(num_last_colonne, 0);
  }
  void TearDown() override {
    clearEventList();
    flagDontScrollOnArtefact = 0;
    val_time_current = 0;
    saved_.restore();
  }
  // Events at the given times; classes: 'E' embolus, 'A' artefact, 'M' marker.
  void make(std::initializer_list<std::pair<int, char>> events) {
    for (auto [time, kind] : events) {
      EventRecord* r = createNewEvent();
      ASSERT_NE(r, nullptr);
      EventDetail* d = allocEventDetail();
      r->type = kind == 'M' ? EVENT_MARKER : EVENT_EMBOLE;
      if (kind != 'M') d->embole.embolus = kind == 'E' ? 1 : 0;
      r->time = time;
      r->number = uint32_t(nb_event);
      r->detail = d;
      tab_event[nb_event++] = r;
    }
  }
  monitor_test::SavedGlobals saved_;
};

TEST_F(EventNavigation, SearchChoosesTheNearestAndTheEarlierOnATie) {
  make({{1000, 'E'}, {2000, 'E'}, {3000, 'E'}});
  struct Case {
    long t;
    int chosen;
  } cases[] = {{0, 0}, {500, 0}, {1000, 0}, {1400, 0}, {1500, 0}, {1501, 1}, {2600, 2}, {9000, 2}};
  for (const Case& c : cases) {
    val_time_current = c.t;
    searchCurrentEvent();
    EXPECT_EQ(num_current_event, c.chosen) << c.t;
  }
}

TEST_F(EventNavigation, ArtefactsAreSkippedOnlyWhenAsked) {
  make({{1000, 'E'}, {2000, 'A'}, {3000, 'M'}, {4000, 'A'}});
  flagDontScrollOnArtefact = 1;
  val_time_current = 2000;
  searchCurrentEvent();
  EXPECT_EQ(num_current_event, 2);  // forward to the marker
  val_time_current = 4000;
  searchCurrentEvent();
  EXPECT_EQ(num_current_event, 2);  // the last one: backward
  num_current_event = 2;
  EXPECT_EQ(adjustCurrentEvent(3, 0), 2);  // only artefacts ahead: stays
  EXPECT_EQ(adjustCurrentEvent(1, 1), 0);
  EXPECT_EQ(adjustCurrentEvent(9, 0), 2);  // past the end: last, backward
  EXPECT_EQ(adjustCurrentEvent(-3, 1), 0);
  flagDontScrollOnArtefact = 0;
  EXPECT_EQ(adjustCurrentEvent(3, 0), 3);
}

TEST_F(EventNavigation, CaptionMarksAReclassifiedEmbolus) {
  make({{1000, 'A'}});
  tab_event[0]->type = EVENT_ARTEFACT;
  static_cast<EmboleEvent*>(tab_event[0]->detail)->peakDb = 23;
  EXPECT_EQ(eventCaption(*tab_event[0]), "Evt 1: Artefact R (23 dB)\n");
  static_cast<EmboleEvent*>(tab_event[0]->detail)->side = 1;
  EXPECT_EQ(eventCaption(*tab_event[0]), "Evt 1: Artefact L (23 dB)\n");
  tab_event[0]->type = EVENT_EMBOLE;  // found as an embolus, swapped by the operator
  EXPECT_EQ(eventCaption(*tab_event[0]), "Evt 1: *Artefact L (23 dB)\n");
}

TEST(IndexAlarm, LowerSlotWinsAndTheIdentifierIsTheSlotsSecondWord) {
  clearStockEvents();
  TrendIndex saved[4];
  std::memcpy(saved, TrendIndexList, sizeof saved);
  for (int k = 0; k < 4; ++k) TrendIndexList[k] = TrendIndex{};
  for (int k : {1, 2}) {
    TrendIndexList[k].inUse = 1;
    TrendIndexList[k].num_spectre = 0;
    TrendIndexList[k].id = 77;     // the kept first word
    TrendIndexList[k].entry = k;   // the identifier
    TrendIndexList[k].direction = 1;
    TrendIndexList[k].alarmMin = 0.2;
    TrendIndexList[k].alarmMax = 0.8;
  }
  StructIndice keep1 = getTabIndice(0, 1), keep2 = getTabIndice(0, 2);
  getTabIndice(0, 1) = StructIndice{};
  getTabIndice(0, 2) = StructIndice{};
  getTabIndice(0, 1).value = 0.5f;
  getTabIndice(0, 1).valid = 1;
  getTabIndice(0, 2).value = 0.5f;
  getTabIndice(0, 2).valid = 1;
  EXPECT_EQ(detectAlarmIndex(), 0);
  getTabIndice(0, 2).valid = 0;  // not valid: alarm although within limits
  getTabIndice(0, 1).value = 1.9f;
  val_time_current = 4321;
  EXPECT_EQ(detectAlarmIndex(), 1);
  ASSERT_NE(p_stock_evt_fin, nullptr);
  EXPECT_EQ(p_stock_evt_debut, p_stock_evt_fin);  // one alarm a call
  const IndexEvent& d = p_stock_evt_fin->payload->index;
  EXPECT_EQ(d.spectrum, 0);
  EXPECT_EQ(d.entry, 1);
  EXPECT_EQ(d.identifier, 1u);
  EXPECT_EQ(d.value, 1);
  EXPECT_EQ(d.column, 4321);
  getTabIndice(0, 1).value = std::nanf("");
  getTabIndice(0, 2).valid = 1;
  clearStockEvents();
  EXPECT_EQ(detectAlarmIndex(), 0);  // a value that does not compare raises nothing
  getTabIndice(0, 1) = keep1;
  getTabIndice(0, 2) = keep2;
  std::memcpy(TrendIndexList, saved, sizeof saved);
  clearStockEvents();
  val_time_current = 0;
}

class RecordingStartStop : public RecordingFixtureOn<QuietBoard> {};

TEST_F(RecordingStartStop, ShortRecordingKeepsItsFileZeroAndTheMarkerComesAndGoes) {
  // Stale files of an earlier recording.
  FILE* f = std::fopen(bufferFilePath(liveBufferDir(), "buffSpectre", 3).c_str(), "wb");
  std::fclose(f);
  f = std::fopen(bufferFilePath(liveBufferDir(), "buffEvent", 0).c_str(), "wb");
  std::fclose(f);
  flag_monitoring = 0;
  ASSERT_EQ(startRecording(), 0);
  const std::string marker = platform::devicePath(kRestoreMarker);
  EXPECT_EQ(fileSize(marker), 4);
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 3)), -1);
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffEvent", 0)), -1);
  feed(2500);
  stopAcquisition();
  EXPECT_EQ(fftStarted, 0);
  EXPECT_EQ(fileSize(marker), -1);
  EXPECT_EQ(nb_buffer_file, 1);  // the half written at the stop counts
  EXPECT_GT(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 0)), 0);
  EXPECT_EQ(num_last_colonne, 12000 - 2500);
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "bufferOrder")), 2L * 2500 * 320 + 12 + 2L * 2500 * 64 + 12 + 2L * 2500 * 516);

  // Saved under a name: file 0 and the ordered ring move with the archive.
  const std::string dir = archiveBufferDir("mon1");
  ::mkdir(dir.c_str(), 0700);
  EXPECT_EQ(moveBufferInRepMonitoring(dir.c_str()), 1);
  EXPECT_GT(fileSize(bufferFilePath(dir, "buffSpectre", 0)), 0);
  EXPECT_GT(fileSize(bufferFilePath(dir, "bufferOrder")), 0);
  flag_monitoring = 0;
}

// A candidate the detector still followed when the recording before stopped
// (it opened at that recording's column 6981) is dropped by the start: it
// would be judged in the new recording with the other's time.
TEST_F(RecordingStartStop, ANewRecordingFollowsNoCandidateOfTheOneBefore) {
  StructEmbole& open = monitorEmboli.current_embole_L;
  open.active = 1;
  open.startTime = 6981;
  open.n = 12;
  flag_monitoring = 0;
  ASSERT_EQ(startRecording(), 0);
  EXPECT_EQ(open.active, 0);
  EXPECT_EQ(open.n, 0);
  stopAcquisition();
  flag_monitoring = 0;
}

TEST_F(RecordingStartStop, AFailedMoveLeavesTheLiveFilesWhereTheyWere) {
  flag_monitoring = 0;
  ASSERT_EQ(startRecording(), 0);
  feed(13000);
  stopAcquisition();
  EXPECT_EQ(nb_buffer_file, 2);
  // File 1 cannot go: a folder of its name blocks it in the target.
  const std::string dir = archiveBufferDir("mon2");
  ::mkdir(dir.c_str(), 0700);
  ::mkdir(bufferFilePath(dir, "buffSpectre", 1).c_str(), 0700);
  FILE* blocker = std::fopen(bufferFilePath(bufferFilePath(dir, "buffSpectre", 1), "x").c_str(), "wb");
  std::fclose(blocker);
  EXPECT_EQ(moveBufferInRepMonitoring(dir.c_str()), -1);
  EXPECT_GT(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 0)), 0);  // moved back
  EXPECT_GT(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 1)), 0);
  // A file missing because its write failed is listed and does not fail the save.
  std::system(("rm -rf " + bufferFilePath(dir, "buffSpectre", 1)).c_str());
  std::remove(bufferFilePath(liveBufferDir(), "buffSpectre", 0).c_str());
  td::answer("1");
  testing::internal::CaptureStdout();
  EXPECT_EQ(moveBufferInRepMonitoring(dir.c_str()), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("buffSpectre0"), std::string::npos);
  EXPECT_GT(fileSize(bufferFilePath(dir, "buffSpectre", 1)), 0);
  flag_monitoring = 0;
}

// The stop comes while the pulse of the half just finished still waits for
// the window thread (at the length limit it always does): the stop writes
// that half, once, though the ring has wrapped.
TEST_F(RecordingStartStop, StopWritesTheHalfWhosePulseIsStillOnItsWay) {
  flag_monitoring = 0;
  ASSERT_EQ(startRecording(), 0);
  feed(3 * kHalfRing - 1);
  ASSERT_TRUE(waitWriterIdle());
  requests_ = false;
  feed(1001);
  stopAcquisition();
  EXPECT_EQ(nb_buffer_file, 3);
  const std::string file2 = bufferFilePath(liveBufferDir(), "buffSpectre", 2);
  struct stat before;
  ASSERT_EQ(::stat(file2.c_str(), &before), 0);
  EXPECT_EQ(before.st_size, 2L * kHalfRing * 320 + 12 + 2L * kHalfRing * 64 + 12 + 2L * kHalfRing * 516);
  activateWritingThread();  // the late pulse
  ASSERT_TRUE(waitWriterIdle());
  struct stat after;
  ASSERT_EQ(::stat(file2.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 3)), -1);
  flag_monitoring = 0;
}

// The disk is full when the recording stops: the operator is told, nothing
// is saved while the disk stays full (no archive, no index entry), and once
// space is freed the save writes the files the stop could not and keeps the
// whole recording.
TEST_F(RecordingStartStop, FullDiskAtStopIsToldAndTheSaveWaitsForSpace) {
  const std::string archives = root_ + "/home/ArchiveExam";
  ::mkdir((root_ + "/home/config").c_str(), 0700);
  SmallDisk disk(archives);
  ::mkdir(liveBufferDir().c_str(), 0700);
  disk.fill(16 * 1024);
  ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
  std::strcpy(pathname_exam, "/home/ArchiveExam");
  std::strcpy(CurrentPatient.Name, "Martin");
  std::strcpy(CurrentPatient.FirstName, "Anne");
  std::strcpy(CurrentUser.Name, "Durand");
  flag_monitoring_saved = 0;
  file_name[0] = 0;
  flag_monitoring = 0;
  ASSERT_EQ(startRecording(), 0);
  feed(2500);

  uint64_t alerts = td::dialogs();
  td::answer("1");
  stopAcquisition();
  EXPECT_EQ(td::dialogs(), alerts + 1) << "the failed writes are told";
  EXPECT_EQ(flag_monitoring, 1);
  EXPECT_EQ(nb_col_env, 2500);
  EXPECT_NE(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 0)), halfRingFileSize());

  // Saved while the disk is still full: refused and told, nothing entered.
  alerts = td::dialogs();
  td::answer("1");
  EXPECT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), -1);
  EXPECT_EQ(td::dialogs(), alerts + 1);
  EXPECT_EQ(file_mode, 0);
  EXPECT_EQ(fileSize(root_ + "/home/config/patient.db"), -1);
  for (const auto& e : std::filesystem::directory_iterator(archives))
    EXPECT_TRUE(e.path().filename().string()[0] == '.' || e.path().filename() == "rep_saveMonitoring" ||
                e.path().filename() == "saveMonitoring")
        << e.path();

  // Space freed: the save writes what the stop could not and moves it.
  disk.makeRoom();
  alerts = td::dialogs();
  ASSERT_EQ(saveMonitoring(ARCHIVE_TYPE_MONITORING), 1);
  EXPECT_EQ(td::dialogs(), alerts);
  const std::string name = file_name_monit;
  const std::string dir = archiveBufferDir(name.c_str());
  EXPECT_EQ(fileSize(bufferFilePath(dir, "buffSpectre", 0)), halfRingFileSize());
  EXPECT_EQ(fileSize(bufferFilePath(dir, "bufferOrder")),
            2L * 2500 * 320 + 12 + 2L * 2500 * 64 + 12 + 2L * 2500 * 516);
  EXPECT_GT(fileSize(archives + "/" + name), 0);
  EXPECT_GT(fileSize(root_ + "/home/config/patient.db"), 0);
  // The moved files read back as the recording's columns.
  ASSERT_EQ(loadBufferInFile(0), 1);
  EXPECT_EQ(columnOfRaw(*bufferOrderBrut[2499]), 2499);
  flag_monitoring = 0;
  file_mode = 0;
}

TEST_F(RecordingStartStop, StopWhenNotRecordingWritesNothing) {
  flag_monitoring = 0;
  feed(100);
  stopAcquisition();
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "bufferOrder")), -1);
  EXPECT_EQ(nb_buffer_file, 0);
}

TEST_F(RecordingStartStop, LimitAlertTexts) {
  struct Case {
    int limit;
    const char* text;
  } cases[] = {{1000, "maximum number of events"}, {4320000, "maximum length for monitoring"},
               {7, "You've reached limits of monitoring"}};
  for (const Case& c : cases) {
    buzzer_alarm = 1;
    td::answer("1");
    testing::internal::CaptureStdout();
    launchMsgEndMonitoring(c.limit);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(c.text), std::string::npos) << c.limit;
    EXPECT_EQ(buzzer_alarm, 0);
  }
}

TEST(RecordingClock, TimeOfDayAsHHMMSS) {
  const int t = getTimeExam();
  EXPECT_GE(t, 0);
  EXPECT_LT(t / 10000, 24);
  EXPECT_LT(t / 100 % 100, 60);
  EXPECT_LT(t % 100, 60);
}
