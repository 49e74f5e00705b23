// The event windows of a re-detection not saved yet: read from their own
// folder while they wait, put in the stored ones' places by a save (which
// are put back when the save fails), dropped when the program is left, and
// a folder left behind is removed when the archive is opened again.
#include "monitor/recording/pending_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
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
    for (int k = 0; k < 2; ++k) write(dir_ / "redetection" / ("buffEvent" + std::to_string(k)), "new " + std::to_string(k));
  }

  fs::path dir_;
};

TEST_F(PendingEventWindows, ReadFromTheirFolderUntilASaveSwapsThemIn) {
  const std::map<std::string, std::string> stored = files();
  runFoundTwo();
  EXPECT_EQ(eventWindowPath(1), (dir_ / "redetection/buffEvent1").string());
  // A save that fails after the swap leaves the stored archive as it was.
  ASSERT_EQ(swapInPendingEventWindows(), 1);
  EXPECT_EQ(eventWindowPath(1), (dir_ / "buffEvent1").string());
  EXPECT_EQ(monitor_test::readFile(dir_ / "buffEvent1"), "new 1");
  EXPECT_FALSE(fs::exists(dir_ / "buffEvent2"));  // the old list's third event
  restoreSwappedEventWindows();
  std::map<std::string, std::string> now = files();
  for (const auto& [name, text] : stored) EXPECT_EQ(now[name], text) << name;
  EXPECT_EQ(now["redetection/buffEvent0"], "new 0");
  EXPECT_EQ(eventWindowPath(0), (dir_ / "redetection/buffEvent0").string());
  // Saved: the new windows only.
  ASSERT_EQ(swapInPendingEventWindows(), 1);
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

}  // namespace
