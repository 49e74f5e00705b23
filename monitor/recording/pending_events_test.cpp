// The event windows of a re-detection not saved yet: read from their own
// folder while they wait, put in the stored ones' places by a save (which
// are put back when the save fails), dropped when the program is left, and
// a folder left behind is removed when the archive is opened again.
#include "monitor/recording/pending_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "monitor/recording/recording_fixture.h"
#include "monitor/tests/program_child.h"
#include "monitor/state/event_list.h"
#include "monitor/state/start_globals.h"

using namespace rectest;

namespace {

namespace fs = std::filesystem;

class PendingEventWindows : public RecordingFixture {
 protected:
  void SetUp() override {
    RecordingFixture::SetUp();
    globals_.keep(file_name, nb_event);
    std::strcpy(file_name, "monit260101_101010");
    file_mode = 2;
    dir_ = fs::path(archiveBufferDir(file_name));
    fs::create_directories(dir_);
    // The stored archive: three events, each with its window.
    for (int k = 0; k < 3; ++k) write(dir_ / ("buffEvent" + std::to_string(k)), "stored " + std::to_string(k));
  }
  void TearDown() override {
    dropPendingEventWindows();
    RecordingFixture::TearDown();
  }
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  // The files of the buffer directory and its folders, with their texts.
  std::map<std::string, std::string> files() {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      if (e.is_regular_file()) out[fs::relative(e.path(), dir_).string()] = monitor_test::readFile(e.path());
    return out;
  }
  // A run that found two events: their windows wait in the folder.
  void runFoundTwo() {
    beginPendingEventWindows(0);
    nb_event = 2;
    for (int k = 0; k < 2; ++k) write(nextEventWindowPath(k), "new " + std::to_string(k));
    commitPendingEventWindows();
  }

  fs::path dir_;
};

TEST_F(PendingEventWindows, ReadFromTheirFolderUntilASaveSwapsThemIn) {
  const std::map<std::string, std::string> stored = files();
  runFoundTwo();
  EXPECT_EQ(eventWindowPath(1), (dir_ / "redetection/buffEvent1").string());
  // A save that fails after the swap leaves the stored archive as it was.
  ASSERT_EQ(swapInPendingEventWindows(file_name), 1);
  EXPECT_EQ(eventWindowPath(1), (dir_ / "buffEvent1").string());
  EXPECT_EQ(monitor_test::readFile(dir_ / "buffEvent1"), "new 1");
  EXPECT_FALSE(fs::exists(dir_ / "buffEvent2"));  // the old list's third event
  restoreSwappedEventWindows();
  std::map<std::string, std::string> now = files();
  for (const auto& [name, text] : stored) EXPECT_EQ(now[name], text) << name;
  EXPECT_EQ(now["redetection/buffEvent0"], "new 0");
  EXPECT_EQ(eventWindowPath(0), (dir_ / "redetection/buffEvent0").string());
  // Saved: the new windows only.
  ASSERT_EQ(swapInPendingEventWindows(file_name), 1);
  dropPendingEventWindows();
  EXPECT_EQ(files(), (std::map<std::string, std::string>{{"buffEvent0", "new 0"}, {"buffEvent1", "new 1"}}));
}

TEST_F(PendingEventWindows, LeftOrLeftBehindTheyGoAndTheStoredOnesStay) {
  const std::map<std::string, std::string> stored = files();
  runFoundTwo();
  dropPendingEventWindows();  // the program is left without saving
  EXPECT_EQ(files(), stored);
  EXPECT_EQ(eventWindowPath(0), (dir_ / "buffEvent0").string());
  // A program ended during a review leaves the folder: the archive opened again removes it.
  fs::create_directories(dir_ / "redetection");
  write(dir_ / "redetection/buffEvent0", "new 0");
  removeLeftoverEventWindows();
  EXPECT_FALSE(fs::exists(dir_ / "redetection"));
  EXPECT_EQ(files(), stored);
}

// A run whose set lacks a window it names (it could not be written) is
// never swapped in: the stored windows all stay, and the save is refused.
// An event that had no window to carry keeps none, and its set is swapped.
// A kept event's window is the stored one, whatever number it takes.
TEST_F(PendingEventWindows, TheSwapNeverLeavesAnEventWithoutTheWindowItHad) {
  const std::map<std::string, std::string> stored = files();
  struct Case {
    const char* what;
    std::function<void()> run;  // the set of a run of three events
    int swap;
    std::map<std::string, std::string> saved;  // the windows after the save
  } cases[] = {
      {"the run's second window not written",
       [&] {
         write(nextEventWindowPath(0), "new 0");
         write(nextEventWindowPath(2), "new 2");
       },
       -1, stored},
      {"event 1 kept (it had no window), stored event 2 kept as event 0",
       [&] {
         fs::remove(dir_ / "buffEvent1");
         EXPECT_EQ(carryEventWindow(2, 0), 1);
         EXPECT_EQ(carryEventWindow(1, 1), 0);
         write(nextEventWindowPath(2), "new 2");
       },
       1, {{"buffEvent0", "stored 2"}, {"buffEvent2", "new 2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < 3; ++k) write(dir_ / ("buffEvent" + std::to_string(k)), "stored " + std::to_string(k));
    beginPendingEventWindows(0);
    nb_event = 3;
    c.run();
    commitPendingEventWindows();
    const std::map<std::string, std::string> before = files();
    ASSERT_EQ(swapInPendingEventWindows(file_name), c.swap);
    if (c.swap < 0) {
      EXPECT_EQ(files(), before);
      EXPECT_EQ(eventWindowPath(2), (dir_ / "redetection/buffEvent2").string());
    }
    // Saved (or the program left without a save).
    dropPendingEventWindows();
    EXPECT_EQ(files(), c.saved);
  }
}

// What a save killed while it swapped the windows leaves, as a start finds
// it: the stored windows come back unless the archive of that save got in
// place, and the run's folder goes. Each state is the whole swap taken back
// to the step the kill stopped it at.
TEST_F(PendingEventWindows, AStartAfterAKilledSwapLeavesTheWindowsOfTheArchiveInPlace) {
  const std::map<std::string, std::string> stored = files();
  const std::map<std::string, std::string> fresh = {{"buffEvent0", "new 0"}, {"buffEvent1", "new 1"}};
  const fs::path set = dir_ / "redetection";
  auto back = [&](int k) { fs::rename(dir_ / ("buffEvent" + std::to_string(k)), set / ("buffEvent" + std::to_string(k))); };
  struct Case {
    const char* what;
    std::function<void()> undo;  // what of the swap the kill kept from happening
    bool planned;  // the swap had written its plan (whose save it was)
    bool archiveInPlace;
    std::map<std::string, std::string> after;
  } cases[] = {
      {"killed once the new windows stood in place", [] {}, true, false, stored},
      {"killed once the archive was in place", [] {}, true, true, fresh},
      {"killed while the new windows were moved in", [&] { back(1); }, true, false, stored},
      {"killed while the stored windows were set aside",
       [&] {
         back(0);
         back(1);
         fs::remove(set / "swap");
         fs::rename(set / "stored/buffEvent2", dir_ / "buffEvent2");
       },
       false, false, stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < 3; ++k) write(dir_ / ("buffEvent" + std::to_string(k)), "stored " + std::to_string(k));
    runFoundTwo();
    ASSERT_EQ(swapInPendingEventWindows(file_name), 1);
    c.undo();
    std::string asked;
    settleInterruptedEventWindowSwap(dir_.string(), [&](const std::string& archive) {
      asked = archive;
      return c.archiveInPlace;
    });
    EXPECT_EQ(files(), c.after);
    EXPECT_EQ(asked, c.planned ? file_name : "");
    EXPECT_FALSE(fs::exists(set));
    dropPendingEventWindows();  // the program that swapped is gone
  }
}

}  // namespace
