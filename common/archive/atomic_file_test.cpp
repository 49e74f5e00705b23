#include "common/archive/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

TEST_F(AtomicFileTest, FolderThatCannotBeWrittenFailsToOpen) {
  AtomicFile out(dev("/missing/archive"));
  EXPECT_FALSE(out.open());
  EXPECT_FALSE(out.commit());
}

}  // namespace
