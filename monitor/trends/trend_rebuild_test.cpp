// The global trend rebuilt from the stored buffers: which columns are
// analysed in which order, the seconds and speed that result, the alert
// for pairs that cannot be read, and the clicks on the global trend.
#include "monitor/trends/trend_rebuild.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "monitor/recording/recording_paths.h"
#include "monitor/state/start_globals.h"
#include "monitor/trends/trend_fixture.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_trend.h"

namespace {

using trend_test::passedColumns;

// The select button released after `clicks` clicks, as the trend zone's raw
// callback receives it.
struct SelectRelease {
  explicit SelectRelease(int clicks) {
    ev.type = Ph_EV_BUT_RELEASE;
    ev.data.ptr.click_count = clicks;
    ev.data.ptr.buttons = Ph_BUTTON_SELECT;
  }
  SelectRelease(const SelectRelease&) = delete;
  SelectRelease& operator=(const SelectRelease&) = delete;
  PhEvent_t ev{};
  PtCallbackInfo_t info{Pt_CB_RAW, 0, &ev, nullptr};
};

class TrendRebuild : public trend_test::TrendZoneTest {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tcd_trend_rebuild_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    TrendZoneTest::SetUp();
    // The live buffers go under the device's archive folder, whatever
    // folder an earlier test left named.
    std::memcpy(savedPathnameExam_, pathname_exam, sizeof pathname_exam);
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    ::mkdir((root_ + "/home").c_str(), 0700);
    ::mkdir((root_ + "/home/ArchiveExam").c_str(), 0700);
    ::mkdir(liveBufferDir().c_str(), 0700);
    layoutColumnRings();
    file_mode = 0;
    saved_.set(flag_restore, 0);
  }
  void TearDown() override {
    std::memcpy(pathname_exam, savedPathnameExam_, sizeof pathname_exam);
    TrendZoneTest::TearDown();
    std::system(("rm -rf " + root_).c_str());
  }
  // Columns expected: each range [from, to) in turn.
  static std::vector<int> ranges(std::initializer_list<std::pair<int, int>> rs) {
    std::vector<int> out;
    for (auto [a, b] : rs)
      for (int c = a; c < b; ++c) out.push_back(c);
    return out;
  }
  // Runs the rebuild, answering the alert it may show; the alerts shown.
  uint64_t rebuild() {
    const uint64_t before = td::dialogs();
    td::answer("1");
    redrawTrendGlobalSpectrumFrozen(window_);
    return td::dialogs() - before;
  }
  std::string root_;
  char savedPathnameExam_[sizeof pathname_exam];
};

// Every recorded column is analysed in order, each load's walk preceded by
// the load's own 1200 columns before it (its beats armed there), and a row
// is written for each second of the recording.
TEST_F(TrendRebuild, AnalysesEveryRecordedColumnOnceInOrder) {
  struct Case {
    long columns;
    int files;
    int firstValid;
    std::vector<int> expected;
    int seconds, speed;
  };
  const Case cases[] = {
      {30000, 5, 0, ranges({{0, 12000}, {4800, 12000}, {4800, 12000}, {4800, 12000}}), 150, 1},
      {14000, 2, 0, ranges({{0, 12000}, {8800, 12000}}), 70, 1},
      {14150, 2, 0, ranges({{0, 12000}, {8650, 12000}}), 71, 1},
      {10000, 0, 2000, ranges({{2000, 12000}}), 50, 1},
      {12000, 2, 0, ranges({{0, 12000}}), 60, 1},
  };
  for (const Case& c : cases) {
    passedColumns().clear();
    nb_col_env = c.columns;
    nb_buffer_file = c.files;
    num_last_colonne = c.firstValid;
    rebuild();
    EXPECT_TRUE(passedColumns() == c.expected) << c.columns << ": " << passedColumns().size() << " columns";
    EXPECT_EQ(trend_time, c.seconds) << c.columns;
    EXPECT_EQ(trend_speed, c.speed) << c.columns;
  }
}

TEST_F(TrendRebuild, NineHundredSecondsGiveSpeedFour) {
  nb_col_env = 180000;
  nb_buffer_file = 30;
  rebuild();
  EXPECT_EQ(trend_time, 900);
  EXPECT_EQ(trend_speed, 4);
  EXPECT_EQ(int(passedColumns().size()), 12000 + 27 * (1200 + 6000) + 1200 + 6000);
  EXPECT_EQ(getTrendSpeed(299), 1);
  EXPECT_EQ(getTrendSpeed(300), 2);
}

TEST_F(TrendRebuild, ASlotNotInUseGetsZeros) {
  useSlot(1, 0, 0, 0, 255);
  for (int i = 0; i < 100; ++i) tab_trend[0][i] = tab_trend[1][i] = 7.0f;
  nb_col_env = 10000;
  nb_buffer_file = 0;
  num_last_colonne = 2000;
  rebuild();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(tab_trend[0][i], 0.0f) << i;
  EXPECT_EQ(PtTrendCount(ptTrendIndex[0]), 0);
  EXPECT_EQ(PtTrendCount(ptTrendIndex[1]), 50);
}

TEST_F(TrendRebuild, PairsThatCannotBeReadAreCountedAndAlertedOnce) {
  // Pair 0 holds an unreadable file, the others are missing.
  const std::string bad = liveBufferDir() + "/buffSpectre0";
  FILE* f = std::fopen(bad.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a buffer", f);
  std::fclose(f);
  nb_col_env = 30000;
  nb_buffer_file = 5;
  EXPECT_EQ(rebuild(), 1u);
  EXPECT_EQ(trend_time, 150);
  td::answer("1");
  // Pairs 1 and 2 at least (whether a too short file 0 reads is the reader's call).
  EXPECT_GE(redrawTrendGlobalSpectrumFrozen(window_), 2);
}

TEST_F(TrendRebuild, CancelLeavesTheTrendOkRebuildsIt) {
  nb_col_env = 10000;
  nb_buffer_file = 0;
  num_last_colonne = 2000;
  trend_time = 33;
  SelectRelease doubleClick(2);
  for (const char* button : {"PtButtonCancelRedrawTrend", "PtButtonOKRedrawTRend"}) {
    std::thread user([button] {
      ASSERT_TRUE(td::waitWidget(button, "realized", "1", 30000));
      ASSERT_TRUE(td::click(button));
    });
    td::answer("1");
    on_redrawTrendZone(ApWidget("PtTrendIndex0"), nullptr, &doubleClick.info);
    user.join();
    EXPECT_EQ(ApWidget("DialogRedrawTrendZone") != nullptr && PtWidgetIsRealized(ApWidget("DialogRedrawTrendZone")),
              false);
    if (std::string(button) == "PtButtonCancelRedrawTrend") EXPECT_EQ(trend_time, 33);
    else EXPECT_EQ(trend_time, 50);
  }
}

TEST_F(TrendRebuild, ClicksWhileAcquiringOnlyOpenTheRecordModeWithTheMenuButton) {
  fftStarted = 1;
  flag_monitoring = 1;
  val_time_current = 500;
  for (int clicks : {1, 2}) {
    SelectRelease release(clicks);
    EXPECT_EQ(on_redrawTrendZone(ApWidget("PtTrendIndex0"), nullptr, &release.info), Pt_CONSUME) << clicks;
  }
  EXPECT_EQ(val_time_current, 500);
  EXPECT_EQ(td::get("DialogRedrawTrendZone", "realized"), "");
}

TEST_F(TrendRebuild, ASingleClickOnTheGlobalTrendMovesTheDisplay) {
  nb_col_env = 60000;  // 300 s, one point a second
  nb_buffer_file = 10;
  trend_speed = 1;
  short gx = 0, gy = 0;
  PtGetAbsPosition(ApWidget("PtGroupTrendIndex"), &gx, &gy);
  gotoPointingTime(gx + 280);
  // 20 points before the right edge: second 280.
  EXPECT_EQ(val_time_current, 56000);
  // A recording of 100 s fills a third of the strip from the left: the
  // point under the pointer is the second shown.
  nb_col_env = 20000;
  gotoPointingTime(gx + 40);
  EXPECT_EQ(val_time_current, 8000);
  // A stopped recording of 28 s lies at the end of the ordered ring: second
  // 20 is shown there, and read as second 20.
  nb_col_env = 5600;
  num_last_colonne = 6400;
  gotoPointingTime(gx + 20);
  EXPECT_EQ(val_time_current, 6400 + 4000);
  EXPECT_EQ(td::get("PtLabelCurrentTime", "text_string"), "20s");
  num_last_colonne = 0;
}

TEST_F(TrendRebuild, AScrollOverAMissingPairAfterAFruitlessRestoreAlertsOnce) {
  flag_restore = 1;
  nb_col_env = 60000;
  nb_buffer_file = 10;
  trend_flag = 1;
  num_current_buffer = 0;
  val_time_current = 59000;
  const uint64_t before = td::dialogs();
  td::answer("1");
  td::answer("1");
  scrollTrend();
  EXPECT_EQ(td::dialogs() - before, 1u);
  EXPECT_EQ(trend_flag, 1);
}

}  // namespace
