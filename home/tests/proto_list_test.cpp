/*
 * Checks the protocol list file and the protocol files it names: finding an entry by its position
 * on screen, deleting, appending, and refusing lines that point outside /home/proto/. Deleting
 * touches two things, the line and the file, and the tests check both, also when the list cannot
 * be rewritten. Positions count from 0 over the lines shown on screen, so a skipped or refused
 * line stays in the file without taking a number.
 */
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "home/mode_lists.h"
#include "home/proto_import.h"
#include "home/proto_list.h"
#include "home/tests/home_root.h"

namespace {

// Starts with three protocols A, B and C at indexes 0, 1 and 2, each with a file of its own, so a
// wrong deletion shows in the list or on disk.
class ProtoListTest : public HomeRootTest {
 protected:
  void SetUp() override {
    HomeRootTest::SetUp();
    std::filesystem::create_directories(dev("/home/proto"));
    for (const char* f : {"a.pro", "b.pro", "c.pro"}) writeFile(std::string("/home/proto/") + f, "p");
    writeFile("/home/config/listProto", kThree);
  }
  static bool exists(const std::string& devPath) { return std::filesystem::exists(dev(devPath)); }
  static constexpr const char* kThree = "A|/home/proto/a.pro\nB|/home/proto/b.pro\nC|/home/proto/c.pro\n";
};

TEST_F(ProtoListTest, DeleteKeepsTheOtherLinesInOrderAndRemovesOnlyThatFile) {
  struct Case {
    int index;
    const char* list;
    const char* gone;
  } cases[] = {
      {1, "A|/home/proto/a.pro\nC|/home/proto/c.pro\n", "/home/proto/b.pro"},
      {0, "B|/home/proto/b.pro\nC|/home/proto/c.pro\n", "/home/proto/a.pro"},
      {2, "A|/home/proto/a.pro\nB|/home/proto/b.pro\n", "/home/proto/c.pro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The previous case deleted a line and a file, so the fixture is set up again to give each
    // case all three.
    SetUp();
    EXPECT_EQ(delProtoList(c.index), PROTO_LIST_OK);
    EXPECT_EQ(readFile("/home/config/listProto"), c.list);
    EXPECT_FALSE(exists(c.gone));
    // Counting the files that remain proves that nothing besides the expected one was deleted.
    int left = 0;
    for (const char* f : {"/home/proto/a.pro", "/home/proto/b.pro", "/home/proto/c.pro"}) left += exists(f);
    EXPECT_EQ(left, 2);
  }
}

TEST_F(ProtoListTest, DeletingAMissingLineDeletesNothing) {
  testing::internal::CaptureStdout();
  // Three entries have indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(delProtoList(3), PROTO_LIST_MISSING);
  EXPECT_EQ(delProtoList(-1), PROTO_LIST_MISSING);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("erreur nom de fichier introuvable"), std::string::npos);
  EXPECT_EQ(readFile("/home/config/listProto"), kThree);
  for (const char* f : {"/home/proto/a.pro", "/home/proto/b.pro", "/home/proto/c.pro"}) EXPECT_TRUE(exists(f));
}

TEST_F(ProtoListTest, PositionsCountListedEntriesAndOtherLinesStay) {
  // A line without a name is not on screen: the second entry shown is B.
  writeFile("/home/config/listProto", "A|/home/proto/a.pro\nno bar here\nB|/home/proto/b.pro\r\n");
  ProtoLine entry;
  ASSERT_TRUE(protoEntryAt(1, entry));
  EXPECT_EQ(entry.name, "B");
  EXPECT_EQ(entry.path, "/home/proto/b.pro");
  // Index 1 is the third line of the file. Only that line goes; the one without a bar is written
  // back unchanged.
  EXPECT_EQ(delProtoList(1), PROTO_LIST_OK);
  EXPECT_EQ(readFile("/home/config/listProto"), "A|/home/proto/a.pro\nno bar here\n");
  EXPECT_FALSE(exists("/home/proto/b.pro"));
}

TEST_F(ProtoListTest, AFailedListWriteKeepsTheProtocolFile) {
  // Files may grow to 8 bytes only, for root too: the shortened list
  // cannot be written, and the protocol stays listed with its file.
  struct rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
  // write fail with an error that delProtoList can report.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the old value can be set again without special rights.
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Standard error goes to a pipe meanwhile: a capture file would be cut too.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Flushed before the switch so that text already buffered goes to the real standard error and
  // not into the pipe.
  std::fflush(stderr);
  int saved = dup(2);
  dup2(fds[1], 2);
  ProtoListResult result = delProtoList(1);
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  // Descriptor 2 has been put back and this closes the last write end; with one still open, the
  // read loop below would never see the end of the data.
  close(fds[1]);
  setrlimit(RLIMIT_FSIZE, &old);
  std::string err;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) err.append(buf, size_t(n));
  close(fds[0]);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, PROTO_LIST_WRITE_FAILED);
  EXPECT_NE(err.find("ltrunc error"), std::string::npos) << err;
  // The failed write must leave the old list whole, not cut to 8 bytes, and the protocol file may
  // go only after the list is written.
  EXPECT_EQ(readFile("/home/config/listProto"), kThree);
  EXPECT_TRUE(exists("/home/proto/b.pro"));
}

TEST_F(ProtoListTest, AppendedLineIsReadBackAndNamesAreBounded) {
  ASSERT_EQ(appendProtoLine("D", "/home/proto/D"), PROTO_LIST_OK);
  std::vector<std::string> names;
  ASSERT_TRUE(readProtoNames(names));
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}));
  // A stored name of 80 characters is cut to 50 when read, the same bound protoNameStorable sets
  // for new names: 50 passes, 51 does not. The bar and line breaks are refused because they
  // separate fields and lines.
  writeFile("/home/config/listProto", std::string(80, 'n') + "|/home/proto/long\n");
  ProtoLine entry;
  ASSERT_TRUE(protoEntryAt(0, entry));
  EXPECT_EQ(entry.name.size(), 50u);
  for (const char* bad : {"", "a|b", "two\nlines", "cr\r"}) EXPECT_FALSE(protoNameStorable(bad)) << bad;
  EXPECT_FALSE(protoNameStorable(std::string(51, 'x')));
  EXPECT_TRUE(protoNameStorable(std::string(50, 'x')));
}

// The first byte decides, and only its low four bits count: 0x12 gives 2 and 0x0A gives 10. Fewer
// than four bytes, a missing file or a folder give -1.
TEST_F(ProtoListTest, EntryKindIsTheLowByteOfTheVersionWord) {
  struct Case {
    std::string bytes;
    int kind;
  } cases[] = {
      {std::string("\x01\x00\x01\x01", 4), 1},  {std::string("\x02\x00\x01\x03", 4), 2},
      {std::string("\x12\x00\x00\x00", 4), 2},  {std::string("\x0a\x00\x00\x00xx", 6), 10},
      {std::string("\x01\x00\x01", 3), -1},      {"", -1},
  };
  for (const Case& c : cases) {
    writeFile("/tmp/entry", c.bytes);
    EXPECT_EQ(entryFileKind("/tmp/entry"), c.kind) << c.bytes.size();
  }
  EXPECT_EQ(entryFileKind("/tmp/none"), -1);
  EXPECT_EQ(entryFileKind("/home/proto"), -1);  // a folder
}

TEST_F(ProtoListTest, LinesNamingFilesOutsideTheProtocolFolderAreRefusedAndNamed) {
  // A file outside the protocol folder that two of the refused lines name; its content is compared
  // at the end.
  writeFile("/home/config/patient.db", "index");
  writeFile("/home/proto/sub.pro", "s");
  writeFile("/home/config/listProto",
            "A|/home/proto/a.pro\n"
            "Imported|/home/../../../../../victim.pro\n"
            "Index|/home/config/patient.db\n"
            "B|/home/proto/b.pro\n"
            "Rel|proto/c.pro\n"
            "Up|/home/proto/../config/patient.db\n"
            "Dot|/home/proto/.\n"
            "C|/home/proto/c.pro\n");
  testing::internal::CaptureStdout();
  std::vector<std::string> names;
  ASSERT_TRUE(readProtoNames(names));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
  for (const char* line : {"line 2 refused, not a protocol of /home/proto/: Imported|/home/../../../../../victim.pro",
                           "line 3 refused, not a protocol of /home/proto/: Index|/home/config/patient.db",
                           "line 5 refused", "line 6 refused", "line 7 refused"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // The second entry on screen is B; deleting it leaves every other line,
  // and no file a refused line names is touched.
  ProtoLine entry;
  ASSERT_TRUE(protoEntryAt(1, entry));
  EXPECT_EQ(entry.path, "/home/proto/b.pro");
  EXPECT_EQ(delProtoList(1), PROTO_LIST_OK);
  // After B is gone, C moves up to index 1 and is deleted by the same call. Then only A is left
  // and index 1 is missing, though the refused lines are still in the file.
  EXPECT_EQ(delProtoList(1), PROTO_LIST_OK);
  EXPECT_EQ(delProtoList(1), PROTO_LIST_MISSING);
  EXPECT_EQ(readFile("/home/config/patient.db"), "index");
  EXPECT_FALSE(exists("/home/proto/b.pro"));
  EXPECT_FALSE(exists("/home/proto/c.pro"));
  EXPECT_TRUE(exists("/home/proto/a.pro"));
  // A refused line's name is no entry to replace: an import of that name
  // becomes a protocol of its own.
  ProtoLine index;
  EXPECT_FALSE(findProtoEntry("Index", index));
}

}  // namespace
