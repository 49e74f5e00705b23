// Simulated media: mounting device nodes the fixture declares, enumeration
// of partitions, failures asked for, and hangs that end with their driver or
// with the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/devroot.h"
#include "platform/media/media_hang.h"
#include "platform/media/media_mount.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary device root, named by TCD_ROOT, so nodes, links and the mount
// table of one test do not reach the next.
class SimulatedMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tcd_media_platform_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    fs::create_directories(dev("/dev"));
    fs::create_directories(dev("/media/key"));
  }
  void TearDown() override {
    // Blocked calls are let go before the tree is deleted, so that none is still waiting on a root
    // that no longer exists.
    platform::releaseMediaHangs();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static std::string dev(const std::string& p) { return platform::devicePath(p); }
  static void node(const std::string& p, const std::string& text) { std::ofstream(dev(p)) << text; }

  // Runs a gated access on another thread; waits until it is blocked.
  static std::thread blockedAccess(std::atomic<int>& result, std::atomic<int>& err) {
    // The thread keeps references to the caller's atomics, so they must outlive it and the caller
    // has to join it.
    std::thread t([&] {
      result = platform::mediaAccess("/media/key/file", F_OK);
      err = errno;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The 20 second limit turns a call that never blocks into a failed count check in the caller
    // instead of an endless loop.
    while (platform::mediaCallsBlocked() == 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return t;
  }

  std::string root_;
};

TEST_F(SimulatedMedia, MountLinksTheMountPointOnlyWhileMounted) {
  EXPECT_EQ(mount("/dev/key0t6", "/fs/usb", 0, "dos", nullptr, 0), -1);
  EXPECT_EQ(errno, ENOENT);
  node("/dev/key0", "partition=/dev/key0t6 /media/key\n");
  // Enumeration only creates /dev/key0t6, which is why /fs/usb does not exist yet and the same
  // mount that failed above works below.
  EXPECT_EQ(mount("/dev/key0", "/fs", _MOUNT_ENUMERATE, "dos", nullptr, 0), 0);
  ASSERT_TRUE(fs::exists(dev("/dev/key0t6")));
  EXPECT_FALSE(fs::exists(dev("/fs/usb")));
  EXPECT_EQ(mount("/dev/key0t6", "/fs/usb", 0, "dos", nullptr, 0), 0);
  EXPECT_EQ(fs::read_symlink(dev("/fs/usb")), dev("/media/key"));
  platform::unmountMedia();
  EXPECT_FALSE(fs::exists(dev("/fs/usb")));

  fs::create_directories(dev("/fs/busy"));
  // The busy folder is a real directory and not a link, so mount refuses it instead of replacing
  // it.
  EXPECT_EQ(mount("/dev/key0t6", "/fs/busy", 0, "dos", nullptr, 0), -1);
  EXPECT_EQ(errno, EBUSY);
  node("/dev/bad", "folder=/media/key\nfail=1\n");
  // The free mount point /fs/usb is used again, so the error can only come from fail=1.
  EXPECT_EQ(mount("/dev/bad", "/fs/usb", 0, "dos", nullptr, 0), -1);
  EXPECT_EQ(errno, EIO);
}

TEST_F(SimulatedMedia, HangEndsWithItsDriverOrWithTheTest) {
  platform::hangMedium("usb", "/media/key");
  EXPECT_EQ(platform::mediaAccess("/media", F_OK), 0);  // above the hang: free
  // The start value 9 is neither 0 nor -1, so finding -1 later shows that the thread stored a
  // result.
  std::atomic<int> result{9}, err{0};
  std::thread first = blockedAccess(result, err);
  ASSERT_EQ(platform::mediaCallsBlocked(), 1);
  platform::endMediumHangs("usb");  // the driver was killed
  first.join();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(err, EIO);
  // The same path now answers at once: ending the driver clears the hang for later calls too, not
  // just for the blocked one.
  EXPECT_EQ(platform::mediaAccess("/media/key", F_OK), 0);

  platform::hangMedium("usb", "/media/key");
  std::thread second = blockedAccess(result, err);
  ASSERT_EQ(platform::mediaCallsBlocked(), 1);
  platform::releaseMediaHangs();  // the end of a test
  // Read before the join, so the release itself must bring the count to 0, not the later exit of
  // the thread.
  EXPECT_EQ(platform::mediaCallsBlocked(), 0);
  second.join();
  EXPECT_EQ(result, -1);
}

}  // namespace
