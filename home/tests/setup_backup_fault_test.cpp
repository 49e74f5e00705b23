// The set-up backup when the disk fills and when the program is killed:
// the earlier backup, or the device's set-up, stays whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/tests/small_disk.h"
#include "home/setup_backup.h"
#include "home/tests/backup_fixture.h"

namespace {

class BackupFaultTest : public BackupTest {
 protected:
  static bool staged(const std::string& devFolder) {
    for (const auto& e : std::filesystem::directory_iterator(dev(devFolder)))
      if (e.path().filename().string().rfind(".", 0) == 0 && e.path().filename() != ".filler") return true;
    return false;
  }
};

TEST_F(BackupFaultTest, AFullMediumKeepsTheEarlierBackupWhole) {
  SmallDisk disk(dev("/fs/usb"));
  ASSERT_EQ(save_config(kBackup), 0);
  snapshot("/tmp/earlier");
  // The set-up grows by a protocol the medium cannot take.
  writeFile("/home/proto/big.pro", std::string(256 * 1024, 'p'));
  std::filesystem::remove(dev("/home/proto/a.pro"));
  disk.fill(64 * 1024);
  testing::internal::CaptureStdout();
  EXPECT_EQ(save_config(kBackup), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  disk.makeRoom();
  EXPECT_NE(out.find("error copie /home/proto"), std::string::npos) << out;
  EXPECT_NE(out.find("the earlier backup /fs/usb/save_config is kept"), std::string::npos) << out;
  for (const char* item : {"listProto", "proto", "listConfig", "listTestsPhysio", "user.cfg", "fileInit.cfg"})
    EXPECT_TRUE(same(std::string(kBackup) + "/" + item, std::string("/tmp/earlier/") + item)) << item;
  EXPECT_FALSE(staged("/fs/usb"));
  // With room again the new backup replaces the earlier one.
  ASSERT_EQ(save_config(kBackup), 0);
  EXPECT_TRUE(sameSetup(kBackup));
  EXPECT_FALSE(staged("/fs/usb"));
}

TEST_F(BackupFaultTest, AFullDeviceKeepsItsSetup) {
  ASSERT_EQ(save_config(kBackup), 0);
  writeFile(std::string(kBackup) + "/proto/big.pro", std::string(256 * 1024, 'p'));
  SmallDisk disk(dev("/home"));
  writeSetup();
  writeFile("/home/proto/extra.pro", "only on the device");
  snapshot("/fs/usb/before");
  disk.fill(64 * 1024);
  testing::internal::CaptureStdout();
  EXPECT_EQ(restoreConfig(kBackup), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  disk.makeRoom();
  EXPECT_NE(out.find("error copie /fs/usb/save_config/proto"), std::string::npos) << out;
  EXPECT_NE(out.find("the set-up is kept as it was"), std::string::npos) << out;
  EXPECT_TRUE(sameSetup("/fs/usb/before"));
  EXPECT_FALSE(staged("/home"));
  ASSERT_EQ(restoreConfig(kBackup), 0);
  EXPECT_TRUE(sameSetup(kBackup));
  EXPECT_FALSE(exists("/home/proto/extra.pro"));
}

// A save killed while its medium is away: the start keeps the note of its
// stage until the medium is back, then removes the stage; a note that names
// no stage a save makes removes nothing.
TEST_F(BackupFaultTest, AStageOnAMediumThatIsAwayGoesWhenItIsBack) {
  ASSERT_EQ(save_config(kBackup), 0);
  std::filesystem::create_directories(dev("/fs/usb/.save_config.new/proto"));
  writeFile("/home/.setup_backup_stage", "/fs/usb/.save_config.new");
  std::filesystem::rename(dev("/fs/usb"), dev("/fs/away"));
  removeInterruptedSetupStages();
  EXPECT_TRUE(exists("/home/.setup_backup_stage"));
  std::filesystem::rename(dev("/fs/away"), dev("/fs/usb"));
  removeInterruptedSetupStages();
  EXPECT_FALSE(exists("/home/.setup_backup_stage"));
  EXPECT_FALSE(staged("/fs/usb"));
  EXPECT_TRUE(sameSetup(kBackup));
  for (const char* noted : {"/fs/usb/save_config", "/fs/usb/.save_config.new/../save_config", "fs/usb/.x.new"}) {
    SCOPED_TRACE(noted);
    writeFile("/home/.setup_backup_stage", noted);
    removeInterruptedSetupStages();
    EXPECT_FALSE(exists("/home/.setup_backup_stage"));
    EXPECT_TRUE(sameSetup(kBackup));
  }
}

// A copy tool that copies, logs its process id and, at the copy numbered
// TCD_TEST_HOLD_AT, holds until it is killed.
constexpr const char* kHoldingCopy =
    "#!/bin/sh\n"
    "/bin/cp \"$@\" || exit 1\n"
    "echo $$ >> \"$TCD_TEST_COPY_LOG\"\n"
    "[ \"$(wc -l < \"$TCD_TEST_COPY_LOG\")\" -eq \"$TCD_TEST_HOLD_AT\" ] && exec sleep 60\n"
    "exit 0\n";

TEST_F(BackupFaultTest, AKillAtAnyCopyLeavesTheEarlierStateWhole) {
  ASSERT_EQ(save_config(kBackup), 0);
  // The backup and the device differ in every item.
  writeFile(std::string(kBackup) + "/proto/old.pro", std::string("\x01\x00\x01\x01old", 7));
  writeFile(std::string(kBackup) + "/listProto", "A|/home/proto/a.pro\nOld|/home/proto/old.pro\n");
  writeFile(std::string(kBackup) + "/user.cfg", "[user9]\n");
  writeFile("/home/listConfig/New", "n");
  std::filesystem::create_directories(dev("/bin"));
  writeFile("/bin/cp", kHoldingCopy);
  std::filesystem::permissions(dev("/bin/cp"), std::filesystem::perms::owner_all);
  const std::string log = dev("/tmp/copies.log");
  setenv("TCD_TEST_COPY_LOG", log.c_str(), 1);
  snapshot("/tmp/device");
  const std::string backupBefore = "/tmp/backup";
  ASSERT_EQ(std::system(("cp -a '" + dev(kBackup) + "' '" + dev(backupBefore) + "'").c_str()), 0);
  // Eight copies a way: the list, three protocols, or two protocols and two
  // configurations, one test, the two user files.
  int kills = 0;
  for (const bool restoring : {true, false}) {
    for (int holdAt = 1; holdAt <= 8; ++holdAt) {
      SCOPED_TRACE(std::string(restoring ? "restore" : "save") + " killed at copy " + std::to_string(holdAt));
      std::filesystem::remove(log);
      setenv("TCD_TEST_HOLD_AT", std::to_string(holdAt).c_str(), 1);
      std::fflush(stdout);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        setpgid(0, 0);
        std::freopen("/dev/null", "w", stdout);
        _exit(restoring ? restoreConfig(kBackup) : save_config(kBackup));
      }
      setpgid(child, child);
      // Waits for the held copy (or the end, when there are fewer copies).
      int status = 0;
      bool ended = false;
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child) {
          ended = true;
          break;
        }
        const std::string copies = readFile("/tmp/copies.log");
        if (std::count(copies.begin(), copies.end(), '\n') >= holdAt) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      kill(-child, SIGKILL);
      if (!ended) waitpid(child, &status, 0);
      ASSERT_TRUE(ended || WIFSIGNALED(status));
      if (ended) continue;  // nothing to kill at this copy
      ++kills;
      EXPECT_TRUE(sameSetup("/tmp/device"));
      for (const char* item : {"listProto", "proto", "listConfig", "listTestsPhysio", "user.cfg", "fileInit.cfg"})
        EXPECT_TRUE(same(std::string(kBackup) + "/" + item, backupBefore + "/" + item)) << item;
      // tcdhome's next start removes what the kill left staged, on the
      // device and on the key, and nothing else.
      removeInterruptedSetupStages();
      EXPECT_FALSE(staged("/home"));
      EXPECT_FALSE(staged("/fs/usb"));
      EXPECT_TRUE(sameSetup("/tmp/device"));
      for (const char* item : {"listProto", "proto", "listConfig", "listTestsPhysio", "user.cfg", "fileInit.cfg"})
        EXPECT_TRUE(same(std::string(kBackup) + "/" + item, backupBefore + "/" + item)) << item;
    }
  }
  EXPECT_EQ(kills, 16);
  unsetenv("TCD_TEST_HOLD_AT");
  unsetenv("TCD_TEST_COPY_LOG");
  std::filesystem::remove(dev("/bin/cp"));
  // What the kills left staged goes at the next save and restore.
  ASSERT_EQ(save_config(kBackup), 0);
  EXPECT_TRUE(sameSetup(kBackup));
  EXPECT_FALSE(staged("/fs/usb"));
  ASSERT_EQ(restoreConfig(backupBefore), 0);
  EXPECT_TRUE(sameSetup(backupBefore));
  EXPECT_FALSE(staged("/home"));
}

}  // namespace
