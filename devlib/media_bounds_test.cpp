// Bounded accesses and the driver watchdog: fast and blocked accesses, a
// blocked USB mount, a share that blocks during a copy, a copy that fails by
// itself, and a local operation after a blocked run.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "devlib/media_watchdog.h"
#include "devlib/removable_media.h"
#include "devlib/tests/media_root.h"
#include "devlib/timed_access.h"

namespace {

using MediaBounds = MediaRootTest;

// The steady clock keeps the lower bounds checked below independent of changes to the wall clock.
double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

TEST_F(MediaBounds, FastAccessGivesItsResultWithoutMessage) {
  makeFolder("/media/key");
  // 9 equals none of the expected results, so a call that failed to assign its variable would show
  // up in the checks.
  int r1 = 9, r2 = 9, err = 0;
  const std::string out = console([&] {
    r1 = acessTimeOut("/media/key");
    r2 = acessTimeOut("/media/key/missing");
    // errno is copied straight after the second access, since the end of the console capture may
    // change it.
    err = errno;
  });
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r2, -1);
  EXPECT_EQ(err, ENOENT);
  // The two globals describe the last access only: the failed one, not the 0 of the call before
  // it.
  EXPECT_EQ(retAccess, -1);
  EXPECT_EQ(ret_errno, ENOENT);
  EXPECT_EQ(out.find("Timeout"), std::string::npos) << out;
}

TEST_F(MediaBounds, BlockedAccessTimesOutAndItsLateWorkerLeavesALaterResultAlone) {
  makeFolder("/media/key");
  platform::hangMedium("usb", "/media/key");
  const auto start = std::chrono::steady_clock::now();
  int blocked = 9;
  const std::string out = console([&] { blocked = acessTimeOut("/media/key/file"); });
  EXPECT_EQ(blocked, -2);
  // The lower bound is 90 % of five scaled seconds: with a kScale of 0.1 it would be 0.45 s. It
  // shows that -2 came from waiting, not from an early failure.
  EXPECT_GE(secondsSince(start), 5 * kScale * 0.9);
  EXPECT_NE(out.find("Error Timeout access /media/key/file"), std::string::npos) << out;
  EXPECT_EQ(mediaWorkersAlive(), 1);  // abandoned, still blocked

  // The program goes on: a later access has its own result...
  EXPECT_EQ(acessTimeOut("/home/config"), 0);
  EXPECT_EQ(retAccess, 0);
  // ...which the abandoned worker, ending now with an error, leaves alone.
  platform::endMediumHangs("usb");
  // The count must reach 0 before retAccess is looked at again; until then the late worker has not
  // yet had its chance to overwrite it.
  ASSERT_TRUE(waitFor([] { return mediaWorkersAlive() == 0; }, 20000));
  EXPECT_EQ(retAccess, 0);
  EXPECT_EQ(ret_errno, 0);
}

TEST_F(MediaBounds, BlockedUsbMountKillsAndRestartsTheDriversInOrder) {
  makeFolder("/media/key");
  // The device node is a text file here, and its folder= line names the folder that plays the
  // medium.
  writeFile("/dev/key0t6", "folder=/media/key\n");
  platform::hangMedium("usb", "/dev/key0t6");
  // setConnectionDev takes no argument and finds its medium in this global, so the record is
  // cleared first to drop what an earlier test left.
  CurrentDevice = MediaDevice{};
  std::strcpy(CurrentDevice.pathname, "/fs/usb");
  std::strcpy(CurrentDevice.reference, "/dev/key0t6");
  const auto start = std::chrono::steady_clock::now();
  int result = 9;
  const std::string out = console([&] { result = setConnectionDev(); });
  EXPECT_EQ(result, -1);
  // A mount is given ten scaled seconds, twice the bound of a plain access.
  EXPECT_GE(secondsSince(start), 10 * kScale * 0.9);
  EXPECT_NE(out.find("Error Timeout access USB Key\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Error Timeout access USB Key --> slay Driver"), std::string::npos) << out;
  const auto runs = standinRuns();
  // An ASSERT, because the next lines index both runs and would read past the end of a shorter
  // list.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], "kill_drivers_usb");
  EXPECT_EQ(runs[1], "script_usb");
  // The killed driver let the abandoned mount go: it failed, nothing is mounted.
  ASSERT_TRUE(waitFor([] { return mediaWorkersAlive() == 0; }, 20000));
  EXPECT_FALSE(isLink("/fs/usb"));
}

int blockingCopy(const char* path, int) {
  // The copy stalls on the share until its driver is slain, then believes
  // it has written.
  const std::string folder = std::filesystem::path(path).parent_path();
  platform::mediaGate(folder);
  return 0;
}

TEST_F(MediaBounds, ShareBlockingDuringACopyIsCutOffAndItsDriverKilled) {
  makeFolder("/srv/share/export");
  std::filesystem::create_directory_symlink(dev("/srv/share"), dev("/network"));
  // The hang is set on the mount point, while the watchdog tests the export folder below it:
  // folderOf cuts "/network/export/exam.txt" at its last slash.
  platform::hangMedium("net", "/network");
  int result = 9;
  const std::string out =
      console([&] { result = saveFileExportTimedOut(blockingCopy, "/network/export/exam.txt", 1, MEDIA_NETWORK); });
  // blockingCopy returned 0, so saveFileExportTimedOut hands on the watchdog's value, here -2 for
  // a blocked medium.
  EXPECT_EQ(result, -2);
  EXPECT_NE(out.find("erreur bloquante acess /network/export"), std::string::npos) << out;
  EXPECT_NE(out.find("erreur majeure: slay fs-cifs"), std::string::npos) << out;
  EXPECT_NE(out.find("Driver no OK"), std::string::npos) << out;
  EXPECT_EQ(countRuns("slay|-f|-9|fs-cifs"), 1);
  EXPECT_EQ(copyStatusLib, 1);
  EXPECT_EQ(retControlLib, -1);
}

// The second argument becomes the result, so a test picks the outcome: 7 or 3 is a failure, 0 a
// copy that succeeds.
int failingCopy(const char*, int kind) { return kind; }
int okOperation(const char*) { return 0; }
// An operation that stalls on its medium until the driver is restarted.
int blockingOperation(const char* path) {
  platform::mediaGate(path);
  return 0;
}
int fiveOperation(const char*) { return 5; }

TEST_F(MediaBounds, CopyFailingOnAHealthyMediumGivesItsResultAfterTheWatchdogEnds) {
  makeFolder("/media/key/export");
  int result = 9;
  const std::string out =
      console([&] { result = saveFileExportTimedOut(failingCopy, "/media/key/export/exam.txt", 7, MEDIA_REMOVABLE); });
  // The copy's own non-zero result goes before the watchdog's verdict, which is 0 here.
  EXPECT_EQ(result, 7);
  EXPECT_NE(out.find("error copy file dialog export"), std::string::npos) << out;
  EXPECT_NE(out.find("Thread control termine"), std::string::npos) << out;  // joined
  EXPECT_EQ(copyStatusLib, 1);
  EXPECT_EQ(mediaWorkersAlive(), 0);
  EXPECT_EQ(standinRuns().size(), 0u);

  // The operation gets "x" while the watchdog tests "/media/key"; the two paths are independent.
  // The 5 comes back unchanged because the medium stayed fine.
  const std::string ok = console([&] { result = fctTimedOut(fiveOperation, "x", "/media/key", MEDIA_REMOVABLE); });
  EXPECT_EQ(result, 5);
  EXPECT_NE(ok.find("Driver OK"), std::string::npos) << ok;
}

TEST_F(MediaBounds, LocalOperationAfterABlockedRunIgnoresTheOldVerdict) {
  makeFolder("/media/key");
  platform::hangMedium("usb", "/media/key");
  int blocked = 9;
  const std::string out = console([&] { blocked = fctTimedOut(blockingOperation, "/media/key", "/media/key", MEDIA_REMOVABLE); });
  // fctTimedOut turns the watchdog's -2 into -1, where saveFileExportTimedOut would return the -2
  // itself.
  EXPECT_EQ(blocked, -1);
  // No space stands before the arrow, unlike in the mount's message: this text comes from
  // killRestartDriverUSB, not from kill_driver_usb.
  EXPECT_NE(out.find("Error Timeout access USB Key--> slay Driver"), std::string::npos) << out;
  // This stale -1 is what the local calls below start from, since only a running watchdog sets
  // retControlLib back to 0.
  EXPECT_EQ(retControlLib, -1);
  const auto runs = standinRuns();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], "kill_drivers_usb");
  EXPECT_EQ(runs[1], "script_usb");

  // For a local medium no thread is started and stopWatchdog returns 0 before it looks at
  // retControlLib. If it read the old verdict, these calls would give -1, -2 and 3 instead of 0, 0
  // and 3.
  EXPECT_EQ(fctTimedOut(okOperation, "/home", "/home", MEDIA_LOCAL), 0);
  EXPECT_EQ(saveFileExportTimedOut(failingCopy, "/home/exam.txt", 0, MEDIA_LOCAL), 0);
  EXPECT_EQ(saveFileExportTimedOut(failingCopy, "/home/exam.txt", 3, MEDIA_LOCAL), 3);
}

}  // namespace
