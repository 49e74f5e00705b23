// Connecting the network archive share: host down, the share mounted within
// the connection time or never, connection time 0, the export sub-folder
// missing or hanging, the qnet mode, a ping that cannot start and the
// password kept off the console.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>
#include <vector>

#include "devlib/net_share.h"
#include "devlib/tests/net_root.h"
#include "platform/gui/gui_driver.h"

namespace {

using NetShare = NetRootTest;

TEST_F(NetShare, HostDownAsksTheDriverToQuitAndMountsNothing) {
  CurrentHostname.IP_num4 = 2;
  int result = 9;
  const std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  EXPECT_EQ(result, NET_HOST_DOWN);
  EXPECT_NE(out.find("IP_adress = 127.0.0.2"), std::string::npos) << out;
  EXPECT_NE(out.find("*** Host is down ***"), std::string::npos) << out;
  EXPECT_EQ(standinRuns(), (std::vector<std::string>{"ping|-o|-w3|127.0.0.2", "slay|-f|-s|QUIT|fs-cifs"}));
  expectWaitOver();
}

TEST_F(NetShare, PingThatCannotStartCountsAsAHostDown) {
  std::filesystem::remove(dev("/usr/bin/ping"));
  writeFile("/usr/bin/ping", "not a program");
  int result = 9;
  const std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  EXPECT_EQ(result, NET_HOST_DOWN);
  EXPECT_NE(out.find("*** Host is down ***"), std::string::npos) << out;
  EXPECT_EQ(standinRuns(), std::vector<std::string>{"slay|-f|-s|QUIT|fs-cifs"});
  expectWaitOver();
}

// A ping that never answers is cut off at the 5-s bound of a network
// access: the host counts as down, the ping is gone and the windows are
// usable again.
TEST_F(NetShare, PingThatNeverEndsIsCutOffAndTheHostCountsAsDown) {
  writeFile("/tmp/media_standins.cfg", "[ping]\nhang = 127.0.0.1\n");
  // Once the stand-in waits, the loop's clock runs again and the bound passes.
  std::thread clock([] {
    waitFor(
        [] {
          const std::string pid = readFile("/var/media/ping.pid");
          return !pid.empty() && pid.back() == '\n';
        },
        120000);
    td::useVirtualClock(false);
  });
  int result = 9;
  const std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  clock.join();
  EXPECT_EQ(result, NET_HOST_DOWN);
  EXPECT_NE(out.find("Error Timeout ping 127.0.0.1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("*** Host is down ***"), std::string::npos) << out;
  EXPECT_EQ(standinRuns(), (std::vector<std::string>{"ping|-o|-w3|127.0.0.1", "slay|-f|-s|QUIT|fs-cifs"}));
  const pid_t ping = pid_t(std::stol(readFile("/var/media/ping.pid")));
  EXPECT_NE(kill(ping, 0), 0) << "the ping still runs";
  expectWaitOver();
}

// A ping that answers after more than the shortened media bounds is
// waited for.
TEST_F(NetShare, PingThatAnswersLateIsWaitedFor) {
  mountedShare();
  writeFile("/tmp/media_standins.cfg", "[ping]\nup = 127.0.0.1\ndelay_ms = 1200\n");
  int result = 9;
  const std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  EXPECT_EQ(result, NET_CONNECTED) << out;
  EXPECT_NE(out.find("*** Host is responding ***"), std::string::npos) << out;
  EXPECT_EQ(out.find("Error Timeout ping"), std::string::npos) << out;
  expectWaitOver();
}

// A mount point that hangs during the connection rounds: the round's bounded
// test expires, the CIFS driver is slain and the connection fails at once.
TEST_F(NetShare, MountPointHangingDuringTheRoundsKillsTheDriverAndFails) {
  standins("never = 1\n");
  connect_time = 60;
  // The hang starts once the driver runs (its start ends the hangs of the
  // driver before it): the rounds are under way by then.
  std::thread hang([] {
    waitFor([] { return countRuns("fs-cifs") > 0; }, 60000);
    platform::hangMedium("net", "/network");
  });
  int result = 9;
  const std::string out = console([&] { result = launch_fscifs(&CurrentHostname, "wait_connect"); });
  hang.join();
  EXPECT_EQ(result, -1);
  EXPECT_NE(out.find("Error Timeout access /network"), std::string::npos) << out;
  EXPECT_NE(out.find("erreur majeur: slay fs-cifs"), std::string::npos) << out;
  EXPECT_EQ(out.find("i = "), std::string::npos) << "the rounds ran on: " << out;
  EXPECT_EQ(countRuns("slay|-f|-9|fs-cifs"), 1);
  expectWaitOver();
}

TEST_F(NetShare, ShareMountedWithinTheConnectionTimeKeepsThePasswordOffTheConsole) {
  standins("delay_ms = 300\n");
  // Rounds enough for the driver's stand-in to mount the share however
  // long a loaded machine takes to start it: the rounds end when it has.
  connect_time = 60;
  int result = 9;
  const std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  EXPECT_EQ(result, NET_CONNECTED) << out;
  EXPECT_NE(out.find("connection successful !"), std::string::npos) << out;
  EXPECT_STREQ(pathNetArchiveGlobal, "/network/export");
  EXPECT_EQ(std::filesystem::read_symlink(dev("/network")), dev("/srv/share"));
  EXPECT_NE(out.find("fs-cifs -a //archive-pc:127.0.0.1:/exams /network doppler ********"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
  // The driver itself still gets the password.
  EXPECT_EQ(countRuns("fs-cifs|-a|//archive-pc:127.0.0.1:/exams|/network|doppler|s3cret"), 1);
  const auto runs = standinRuns();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1], "slay|-f|-s|QUIT|fs-cifs");  // the old driver quits first
  expectWaitOver();
}

TEST_F(NetShare, ShareThatNeverAppearsFailsAfterTheConnectionTime) {
  standins("never = 1\n");
  connect_time = 1;
  int result = 9;
  const std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  EXPECT_EQ(result, NET_CONNECT_FAILED);
  EXPECT_NE(out.find("i = 100\n"), std::string::npos) << out;
  EXPECT_NE(out.find("unable to access /network\nerror connection..."), std::string::npos) << out;
  EXPECT_EQ(countRuns("slay|-f|-s|QUIT|fs-cifs"), 1);
  expectWaitOver();
}

TEST_F(NetShare, ConnectionTimeZeroTestsTheMountPointTwiceOnly) {
  standins("never = 1\n");
  connect_time = 0;
  int result = 9;
  const std::string out = console([&] { result = launch_fscifs(&CurrentHostname, "wait_connect"); });
  EXPECT_EQ(result, -1);
  EXPECT_NE(out.find("i = 0\nunable to access /network\nerror connection..."), std::string::npos) << out;
  expectWaitOver();
}

TEST_F(NetShare, MissingExportFolderFallsBackToTheMountPoint) {
  mountedShare();
  std::filesystem::remove_all(dev("/srv/share/export"));
  int result = 9;
  const std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  EXPECT_EQ(result, NET_NO_EXPORT_FOLDER);
  EXPECT_NE(out.find("error pathname:"), std::string::npos) << out;
  EXPECT_STREQ(pathNetArchiveGlobal, "/network");
  EXPECT_STREQ(CurrentHostname.Path_Relative_Win, "");
  EXPECT_EQ(countRuns("fs-cifs"), 0);  // the mounted share was kept
}

TEST_F(NetShare, HangingExportFolderKillsTheDriverAndFails) {
  mountedShare();
  platform::hangMedium("net", "/network/export");
  int result = 9;
  const std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  EXPECT_EQ(result, NET_CONNECT_FAILED);
  EXPECT_NE(out.find("Error Timeout access /network/export"), std::string::npos) << out;
  EXPECT_EQ(countRuns("slay|-f|-9|fs-cifs"), 1);
}

TEST_F(NetShare, QnetModeLinksTheMountPointToTheQnetFolder) {
  CurrentHostname.flag_net = 1;
  std::strcpy(CurrentHostname.Path_ondix, "/net/archive-pc/home/archives");
  makeFolder("/net/archive-pc/home/archives/export");
  makeFolder("/srv/old");
  std::filesystem::create_directory_symlink(dev("/srv/old/gone"), dev("/network"));  // a stale link
  int result = 9;
  std::string out = console([&] { result = setConnectionNet("wait_connect"); });
  EXPECT_EQ(result, NET_CONNECTED) << out;
  EXPECT_NE(out.find("unlink /reseau"), std::string::npos) << out;
  EXPECT_NE(out.find("OK to read archives sur archive-pc !!"), std::string::npos) << out;
  EXPECT_EQ(std::filesystem::read_symlink(dev("/network")), dev("/net/archive-pc/home/archives"));
  EXPECT_EQ(countRuns("fs-cifs"), 0);

  std::filesystem::remove(dev("/network"));
  std::strcpy(CurrentHostname.Path_ondix, "/net/other/home");
  out = console([&] { result = setConnectionNet("wait_connect"); });
  EXPECT_EQ(result, NET_CONNECT_FAILED);
  EXPECT_NE(out.find("error qnet: can't access /net/other/home"), std::string::npos) << out;
}

}  // namespace
