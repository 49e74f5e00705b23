#include "platform/files/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/config/pxconfig.h"
#include "platform/devroot.h"
#include "platform/files/testing/hang_guard.h"

namespace {

namespace fs = std::filesystem;

class RegularFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tcd-regular-file-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::ofstream(dir_ / "plain", std::ios::binary) << "0123456789";
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir_ / "folder");
    fs::create_symlink("/dev/zero", dir_ / "endless");
    fs::create_symlink(dir_ / "fifo", dir_ / "link-to-fifo");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Every way in refuses what is no regular file at once, with EINVAL, and a
// file past the bound with EFBIG; a missing file keeps open's ENOENT.
TEST_F(RegularFile, WhatIsNoRegularFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    int error;  // 0: read, 10 bytes
    off_t bound;
  };
  const Case cases[] = {
      {"plain", 0, platform::kAnySize},   {"plain", 0, 10},          {"plain", EFBIG, 9},
      {"fifo", EINVAL, platform::kAnySize}, {"link-to-fifo", EINVAL, 100}, {"folder", EINVAL, 100},
      {"endless", EINVAL, platform::kAnySize}, {"missing", ENOENT, 100},
  };
  const filetest::HangGuard guard("RegularFile.WhatIsNoRegularFileIsRefusedAtOnce");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " bound " + std::to_string(c.bound));
    errno = 0;
    const int fd = platform::openRegularFile(at(c.name), c.bound);
    EXPECT_EQ(fd < 0 ? errno : 0, c.error);
    if (fd >= 0) close(fd);
    errno = 0;
    FILE* f = platform::fopenRegularFile(at(c.name), c.bound);
    EXPECT_EQ(f ? 0 : errno, c.error);
    if (f) {
      char buf[16];
      EXPECT_EQ(fread(buf, 1, sizeof buf, f), 10u);
      fclose(f);
    }
    std::string text = "left from before";
    errno = 0;
    const bool read = platform::readRegularFile(at(c.name), text, c.bound);
    EXPECT_EQ(read ? 0 : errno, c.error);
    EXPECT_EQ(text, read ? "0123456789" : "");
  }
}

// A file whose size says less than it holds (a /proc file, or one that
// grows while it is read) is read up to its bound and one byte, and refused.
TEST_F(RegularFile, AFileThatHoldsMoreThanItsSizeIsReadToItsBoundAndRefused) {
  struct stat st {};
  ASSERT_EQ(stat("/proc/self/maps", &st), 0);
  ASSERT_TRUE(S_ISREG(st.st_mode));
  ASSERT_EQ(st.st_size, 0);
  std::string text;
  errno = 0;
  EXPECT_FALSE(platform::readRegularFile("/proc/self/maps", text, 100));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(text.size(), 101u);
  EXPECT_TRUE(platform::readRegularFile("/proc/self/maps", text, platform::kMaxSettingsFile));
  EXPECT_GT(text.size(), 101u);
}

// A settings file the programs read through the Px calls ("fileInit.cfg",
// "fileDialog.cfg"): a FIFO in its place fails to open in every mode and
// is left as it stands.
TEST_F(RegularFile, ASettingsFileThatIsAFifoFailsToOpen) {
  setenv("TCD_ROOT", dir_.c_str(), 1);
  fs::create_directories(dir_ / "home/config");
  ASSERT_EQ(mkfifo(platform::devicePath("/home/config/fileInit.cfg").c_str(), 0600), 0);
  {
    const filetest::HangGuard guard("PxConfigOpen of a FIFO");
    for (int mode : {PXCONFIG_READ, PXCONFIG_WRITE, PXCONFIG_CREATE}) {
      SCOPED_TRACE(mode);
      EXPECT_EQ(PxConfigOpen("/home/config/fileInit.cfg", mode), 0);
      PxConfigClose();
    }
  }
  struct stat st {};
  EXPECT_EQ(lstat(platform::devicePath("/home/config/fileInit.cfg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  unsetenv("TCD_ROOT");
}

}  // namespace
