/*
 * Checks what fills the home list and decides its mode: protocol names from a text file, entries
 * of a folder, the saved mode and index, and the choice of mode from the programs present. The
 * file tests work on a device root that the fixture makes, so they write the input, call the
 * function and compare. The position and program tests are plain tables without files. Saved
 * indexes count from 0 while list positions count from 1.
 */
#include <filesystem>
#include <set>

#include "home/mode_lists.h"
#include "home/mode_settings.h"
#include "home/program_presence.h"
#include "home/tests/home_root.h"

namespace {

using ListTest = HomeRootTest;

// A line without a bar gives no entry. A carriage return before the newline and a last line
// without newline are both accepted.
TEST_F(ListTest, ProtocolNamesAreTheTextBeforeTheBarCutTo31Characters) {
  writeFile("/home/config/listProto",
            "Carotid|/home/proto/carotid.pro\n"
            "no bar on this line\n"
            "A name that is far longer than thirty-one characters|/home/proto/long.pro\r\n"
            "Last without newline|/home/proto/last.pro");
  std::vector<std::string> names;
  ASSERT_TRUE(readProtoNames(names));
  EXPECT_EQ(names, (std::vector<std::string>{"Carotid", std::string("A name that is far longer than thirty-one").substr(0, 31),
                                             "Last without newline"}));
}

TEST_F(ListTest, MissingProtocolListIsReportedAndEmpty) {
  // The old element shows that the vector is emptied even when the file cannot be read.
  std::vector<std::string> names{"stale"};
  EXPECT_FALSE(readProtoNames(names));
  EXPECT_TRUE(names.empty());
}

TEST_F(ListTest, DirectoryListSkipsDotEntriesByNameAndStopsAt98) {
  std::set<std::string> made;
  // More files than the limit of 98 are made. The directory order is not fixed, so the test asks
  // only for 98 different names out of those made, not for particular ones.
  for (int i = 0; i < 120; ++i) {
    std::string name = "config " + std::to_string(i);
    writeFile(std::string(DIR_LIST_CONFIG) + name, "x");
    made.insert(name);
  }
  auto items = readDirectoryList(DIR_LIST_CONFIG, "config");
  ASSERT_EQ(items.size(), 98u);
  std::set<std::string> seen(items.begin(), items.end());
  EXPECT_EQ(seen.size(), 98u);
  for (auto& s : items) EXPECT_TRUE(made.count(s)) << s;
}

TEST_F(ListTest, DirectoryListKeepsEveryEntryWhenFewAndLeavesOutUnreadableOnes) {
  writeFile("/home/listTestsPhysio/Compression", "x");
  writeFile("/home/listTestsPhysio/CO2", "x");
  // Whatever order the directory gives, both real entries are listed: no
  // entry is lost to the "first two are . and .." guess.
  std::filesystem::create_symlink(dev("/nowhere"), dev("/home/listTestsPhysio/dangling"));
  auto items = readDirectoryList(DIR_LIST_TESTS_PHYSIO, "test");
  std::set<std::string> seen(items.begin(), items.end());
  EXPECT_EQ(seen, (std::set<std::string>{"Compression", "CO2"}));
  EXPECT_TRUE(readDirectoryList("/home/noSuchDir/", "config").empty());
}

// The result is index + 1 held between 1 and the count: index 2 of 3 gives 3, 7 gives 3 and -4
// gives 1. An empty list gives 0, no position.
TEST(ListPosition, SavedIndexIsClampedToTheList) {
  struct Case {
    int index, count, pos;
  } cases[] = {{0, 3, 1}, {2, 3, 3}, {7, 3, 3}, {-4, 3, 1}, {0, 0, 0}, {5, 0, 0}};
  for (auto& c : cases) EXPECT_EQ(clampedListPosition(c.index, c.count), c.pos) << c.index << "/" << c.count;
}

TEST_F(ListTest, ModeAndIndexSurviveInTheSettingsFileBesideOtherSections) {
  writeFile("/home/config/fileInit.cfg", "[User]\nName = *Martin*\n");
  EXPECT_EQ(readModeOndixInFile(), 0);
  writeModeOndixInFile(2);
  writeNumCurrentProtoInFile(2, 4);
  writeNumCurrentProtoInFile(10, 1);
  writeNumCurrentProtoInFile(7, 9);  // no key for another mode
  int index = -1;
  EXPECT_EQ(readModeOndixInFile(), 2);
  readNumCurrentProtoInFile(2, &index);
  EXPECT_EQ(index, 4);
  readNumCurrentProtoInFile(10, &index);
  EXPECT_EQ(index, 1);
  // Nothing was saved for mode 1, so the 1 left in index by the previous read must be replaced by
  // 0.
  readNumCurrentProtoInFile(1, &index);
  EXPECT_EQ(index, 0);
  readNumCurrentProtoInFile(7, &index);
  EXPECT_EQ(index, 0);
  std::string text = readFile("/home/config/fileInit.cfg");
  EXPECT_NE(text.find("Name = *Martin*"), std::string::npos);
  // The dropped write for mode 7 was the only one with a 9, so any 9 in the file would mean it was
  // stored under some key.
  EXPECT_EQ(text.find("9"), std::string::npos);
}

TEST_F(ListTest, MissingSettingsFileIsCreatedOnWrite) {
  // A failed read returns -1 and still sets the index to 0, so the caller never keeps the 5.
  int index = 5;
  EXPECT_EQ(readNumCurrentProtoInFile(1, &index), -1);
  EXPECT_EQ(index, 0);
  writeModeOndixInFile(1);
  EXPECT_EQ(readModeOndixInFile(), 1);
}

// A saved mode whose button is blocked gives way to the first usable one in the order 1, 2, 10:
// saved 1 without tcddiag gives 2, and without the monitor too gives 10. A missing compression or
// CO2 program blocks the tests, but only a missing CO2 program moves their button off screen. With
// tcdDevice set, only the diagnostic mode can remain.
TEST(ProgramPresence, ModeFollowsTheButtonsThatStayUsable) {
  struct Case {
    ProgramPresence p;
    int saved;
    int mode;
    bool diagBlocked, monitorBlocked, testsBlocked, testsOffScreen;
  } cases[] = {
      {{false, true, true, true, true}, 2, 2, false, false, false, false},
      {{false, true, true, true, true}, 0, 0, false, false, false, false},  // fresh device: no list
      {{false, false, true, true, true}, 1, 2, true, false, false, false},
      {{false, false, true, true, true}, 2, 2, true, false, false, false},
      {{false, true, false, true, true}, 2, 1, false, true, false, false},
      // The old sequence ended on the diagnostic mode although tcddiag was missing.
      {{false, false, false, true, true}, 1, 10, true, true, false, false},
      {{false, false, true, false, true}, 10, 2, true, false, true, false},
      {{false, true, true, true, false}, 10, 1, false, false, true, true},
      {{false, false, true, true, false}, 10, 2, true, false, true, true},
      {{true, true, true, true, true}, 2, 1, false, true, true, true},
      {{true, true, true, true, true}, 0, 1, false, true, true, true},
      {{true, false, true, true, true}, 1, 1, true, true, true, true},  // nothing usable: kept
  };
  for (auto& c : cases) {
    ModeButtons b = applyProgramPresence(c.p, c.saved);
    SCOPED_TRACE(testing::Message() << "tcd " << c.p.tcdDevice << " diag " << c.p.diag << " monitor " << c.p.monitor
                                    << " compression " << c.p.compression << " co2 " << c.p.co2 << " saved "
                                    << c.saved);
    EXPECT_EQ(b.mode, c.mode);
    EXPECT_EQ(b.diagBlocked, c.diagBlocked);
    EXPECT_EQ(b.monitorBlocked, c.monitorBlocked);
    EXPECT_EQ(b.testsBlocked, c.testsBlocked);
    EXPECT_EQ(b.testsOffScreen, c.testsOffScreen);
    // The monitoring button leaves the screen exactly when tcdDevice is set, so the table needs no
    // column for it.
    EXPECT_EQ(b.monitorOffScreen, c.p.tcdDevice);
  }
}

}  // namespace
