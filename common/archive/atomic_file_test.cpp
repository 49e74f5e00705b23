#include "common/archive/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/tests/temp_root.h"

namespace {

using AtomicFileTest = TempRootTest;

size_t filesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST_F(AtomicFileTest, CommitReplacesTheFileWhole) {
  std::string path = dev("/tmp/archive");
  writeBytes(path, "old contents");
  AtomicFile out(path);
  ASSERT_TRUE(out.open());
  ASSERT_EQ(fputs("new", out.stream()), 1);
  // Until the commit the previous file is what a reader finds.
  EXPECT_EQ(readBytes(path), "old contents");
  EXPECT_EQ(out.tempPath().rfind(dev("/tmp/"), 0), 0u) << "same folder";
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(readBytes(path), "new");
  EXPECT_EQ(filesIn(dev("/tmp")), 1u);
}

TEST_F(AtomicFileTest, AbandonedWriteLeavesThePreviousFile) {
  std::string path = dev("/tmp/archive");
  writeBytes(path, "old contents");
  {
    AtomicFile out(path);
    ASSERT_TRUE(out.open());
    fputs("half a fi", out.stream());
  }  // destroyed without commit, as after a failed record write
  EXPECT_EQ(readBytes(path), "old contents");
  EXPECT_EQ(filesIn(dev("/tmp")), 1u);
}

// A new file never takes the place of another: a name taken meanwhile
// (by a file or a dangling link) fails the commit and is left as it was.
TEST_F(AtomicFileTest, CommitOfANewFileLeavesATakenNameAsItWas) {
  const std::string path = dev("/tmp/archive");
  struct Case {
    const char* what;
    std::function<void()> take;  // what holds the name before the commit
    bool committed;
  } cases[] = {
      {"free name", [] {}, true},
      {"a file", [&] { writeBytes(path, "earlier archive"); }, false},
      {"a dangling link", [&] { std::filesystem::create_symlink(dev("/tmp/nowhere"), path); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    AtomicFile out(path);
    ASSERT_TRUE(out.open());
    ASSERT_EQ(fputs("new", out.stream()), 1);
    c.take();
    const std::string before = std::filesystem::is_symlink(path) ? "link" : readBytes(path);
    errno = 0;
    EXPECT_EQ(out.commitNew(), c.committed);
    if (c.committed) {
      EXPECT_EQ(readBytes(path), "new");
    } else {
      EXPECT_EQ(errno, EEXIST);
      EXPECT_EQ(std::filesystem::is_symlink(path) ? "link" : readBytes(path), before);
    }
    EXPECT_EQ(filesIn(dev("/tmp")), 1u) << "the temporary file goes";
  }
}

TEST_F(AtomicFileTest, FolderThatCannotBeWrittenFailsToOpen) {
  AtomicFile out(dev("/missing/archive"));
  EXPECT_FALSE(out.open());
  EXPECT_FALSE(out.commit());
}

// The writer thread and the GUI thread open files at the same time: the
// process umask stays as it is and every file is readable by all, writable
// by its owner only.
TEST_F(AtomicFileTest, OpensAtOnceKeepTheUmaskAndGiveDataFilesMode644) {
  const mode_t before = umask(022);
  auto writeMany = [&](const std::string& prefix, std::vector<mode_t>* modes) {
    for (int i = 0; i < 2000; ++i) {
      AtomicFile out(dev("/tmp/" + prefix + std::to_string(i)));
      struct stat st;
      if (out.open() && fstat(fileno(out.stream()), &st) == 0) modes->push_back(st.st_mode & 0777);
    }
  };
  std::vector<mode_t> a, b;
  std::thread other(writeMany, "b", &b);
  writeMany("a", &a);
  other.join();
  const mode_t after = umask(before);
  EXPECT_EQ(after, mode_t(022));
  ASSERT_EQ(a.size() + b.size(), 4000u);
  for (const auto* modes : {&a, &b})
    for (mode_t m : *modes) ASSERT_EQ(m, mode_t(0644));
}

}  // namespace
