/*
 * Checks the set-up backup through its return codes, its console lines and the files it leaves: a
 * save and a restore round trip, incomplete or hostile backup folders, a failing copy, and an
 * import onto a link. Tests pass device paths to the functions under test, while direct filesystem
 * calls and shell commands go through dev(), which maps such a path into the test's device root.
 * Most begin with a good save to kBackup, damage one side, and then compare the set-up with a
 * backup or snapshot. Console output is captured around the call whose messages matter.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "home/setup_backup.h"
#include "home/tests/backup_fixture.h"

namespace {

TEST_F(BackupTest, SaveThenRestoreGivesBackTheSameSetup) {
  testing::internal::CaptureStdout();
  ASSERT_EQ(save_config(kBackup), 0);
  std::string out = testing::internal::GetCapturedStdout();
  // The copy's target is the stage .save_config.new beside the backup, not the backup itself,
  // though the line names device paths.
  EXPECT_NE(out.find("cp /home/proto/a.pro /fs/usb/.save_config.new/proto/a.pro ret 0"), std::string::npos) << out;
  EXPECT_TRUE(sameSetup(kBackup));
  struct stat st{};
  ASSERT_EQ(stat(dev(kBackup).c_str(), &st), 0);
  // The mask drops the file type bits of st_mode, leaving the permissions: owner only.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // The device changes, then gets its set-up back.
  std::filesystem::remove(dev("/home/proto/b.pro"));
  // The extra files check that a restore replaces the folders instead of merging into them; a
  // merge would bring b.pro back but leave extra.pro behind.
  writeFile("/home/proto/extra.pro", "x");
  writeFile("/home/listConfig/Other", "y");
  writeFile("/home/config/user.cfg", "[user2]\n");
  writeFile("/home/config/listProto", "A|/home/proto/a.pro\n");
  ASSERT_EQ(restoreConfig(kBackup), 0);
  EXPECT_TRUE(sameSetup(kBackup));
  EXPECT_FALSE(exists("/home/proto/extra.pro"));
  // A recursive cp of a folder onto an existing folder lands inside it, so a nested proto would
  // show that the old one was still in place during the copy.
  EXPECT_FALSE(exists("/home/proto/proto"));
}

TEST_F(BackupTest, SavingTwiceRefreshesTheBackupInPlace) {
  ASSERT_EQ(save_config(kBackup), 0);
  std::filesystem::remove(dev("/home/proto/b.pro"));
  writeFile("/home/config/listProto", "A|/home/proto/a.pro\n");
  ASSERT_EQ(save_config(kBackup), 0);
  // The second save meets an existing backup: copying into it would give proto/proto, and merging
  // would keep the b.pro that the device no longer has.
  EXPECT_FALSE(exists(std::string(kBackup) + "/proto/proto"));
  EXPECT_FALSE(exists(std::string(kBackup) + "/proto/b.pro"));
  EXPECT_TRUE(sameSetup(kBackup));
}

TEST_F(BackupTest, RestoreFromAnIncompleteFolderChangesNothing) {
  ASSERT_EQ(save_config(kBackup), 0);
  // One folder and one file stand for the two kinds of item a backup must hold.
  for (const char* item : {"proto", "user.cfg"}) {
    SCOPED_TRACE(item);
    const std::string broken = std::string("/fs/usb/broken_") + item + "/save_config";
    std::filesystem::create_directories(dev(broken));
    std::system(("cp -R '" + dev(kBackup) + "/.' '" + dev(broken) + "'").c_str());
    std::filesystem::remove_all(dev(broken + "/" + item));
    // This file is in no backup, so it survives only if the refusal comes before the restore
    // replaces the protocols.
    writeFile("/home/proto/new.pro", "n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(restoreConfig(broken), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("this is not a valid configuration!!"), std::string::npos);
    EXPECT_TRUE(exists("/home/proto/new.pro"));
    EXPECT_TRUE(exists("/home/proto/a.pro"));
    EXPECT_TRUE(exists("/home/listConfig/Bilateral"));
  }
}

TEST_F(BackupTest, AFailingCopyStopsAndNamesItsSource) {
  std::filesystem::remove(dev("/home/config/user.cfg"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(save_config(kBackup), -1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("error copie /home/config/user.cfg"), std::string::npos) << out;
  // The save ends at the item that failed: fileInit.cfg, still present on the device, must not
  // even be mentioned.
  EXPECT_EQ(out.find("fileInit.cfg"), std::string::npos) << out;

  // A copy tool that fails: the restore stops at its first copy.
  writeFile("/home/config/user.cfg", "u");
  ASSERT_EQ(save_config(kBackup), 0);
  std::filesystem::create_directories(dev("/bin"));
  std::filesystem::create_symlink(TCD_BINARY_DIR "/bin/child_standin", dev("/bin/cp"));
  setenv("TCD_STANDIN_STATUS", "1", 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(restoreConfig(kBackup), -1);
  out = testing::internal::GetCapturedStdout();
  unsetenv("TCD_STANDIN_STATUS");
  // The line feed closes the match right after listProto, the first item a restore copies.
  EXPECT_NE(out.find("error copie /fs/usb/save_config/listProto\n"), std::string::npos) << out;
  // The copy tool was given the paths of the device root; the copy is staged.
  EXPECT_NE(readFile("/tmp/children.log")
                .find("cp|-f|" + dev("/fs/usb/save_config/listProto") + "|" + dev("/home/.setup_restore/listProto")),
            std::string::npos);
  // A failed restore clears its own stage, so no half copy stays in /home.
  EXPECT_FALSE(exists("/home/.setup_restore"));
}

// A save replaces its target folder as a whole, so a target that holds the sources has to be
// turned down before anything is moved or removed.
TEST_F(BackupTest, TheSetupItselfIsNoBackupFolder) {
  EXPECT_EQ(save_config("/home"), -1);
  EXPECT_EQ(save_config("/home/config"), -1);
  EXPECT_TRUE(exists("/home/proto/a.pro"));
  EXPECT_TRUE(exists("/home/listConfig/Bilateral"));
}

TEST_F(BackupTest, ABackupWithLinksOddEntriesOrForeignListLinesIsRefusedBeforeAnythingChanges) {
  ASSERT_EQ(save_config(kBackup), 0);
  std::filesystem::create_directories(dev("/outside"));
  writeFile("/outside/victim.pro", "victim");
  // A file on the device that is no protocol; one of the list lines below names it, and its
  // content is checked after each case.
  writeFile("/home/config/patient.db", "index");
  snapshot("/tmp/before");
  namespace fs = std::filesystem;
  const std::string outsideFile = dev("/outside/victim.pro"), outsideDir = dev("/outside");
  struct Case {
    const char* what;
    // Receives the real path under the device root, as it works with plain filesystem calls.
    std::function<void(const std::string& backup)> damage;
    const char* named;  // what the refusal names
  } cases[] = {
      {"a link among the protocols", [&](const std::string& b) { fs::create_symlink(outsideFile, b + "/proto/victim.pro"); },
       "proto/victim.pro: a symbolic link"},
      {"a link deeper down",
       [&](const std::string& b) {
         // The link sits one level below an item's own folder, so a check of the direct entries
         // alone would miss it.
         fs::create_directories(b + "/listConfig/sub");
         fs::create_symlink(outsideDir, b + "/listConfig/sub/out");
       },
       "listConfig/sub/out: a symbolic link"},
      {"the protocol folder a link",
       [&](const std::string& b) {
         fs::remove_all(b + "/proto");
         // The link leads to a real folder, yet the refusal says "not a folder": the item's own
         // type counts, not its target's.
         fs::create_symlink(outsideDir, b + "/proto");
       },
       "proto: not a folder"},
      {"the list a link",
       [&](const std::string& b) {
         fs::remove(b + "/listProto");
         // Likewise for a file: a check that followed the link would find a regular file and
         // accept it.
         fs::create_symlink(outsideFile, b + "/listProto");
       },
       "listProto: not a file"},
      {"a name with a line feed", [&](const std::string& b) { std::ofstream(b + "/listConfig/a\nb") << "x"; },
       ": not a plain name"},
      {"a pipe", [&](const std::string& b) { mkfifo((b + "/listTestsPhysio/pipe").c_str(), 0600); },
       "listTestsPhysio/pipe: not a file or a folder"},
      {"a line climbing out",
       [&](const std::string& b) { std::ofstream(b + "/listProto", std::ios::app) << "Imported|/home/../../../../../victim.pro\n"; },
       "listProto line 3: Imported|/home/../../../../../victim.pro"},
      {"a line naming the exam index",
       [&](const std::string& b) { std::ofstream(b + "/listProto", std::ios::app) << "Index|/home/config/patient.db\n"; },
       "listProto line 3: Index|/home/config/patient.db"},
      {"a relative line",
       [&](const std::string& b) { std::ofstream(b + "/listProto", std::ios::app) << "Rel|proto/a.pro\r\n"; },
       "listProto line 3: Rel|proto/a.pro"},
      {"a line into a sub-folder",
       [&](const std::string& b) { std::ofstream(b + "/listProto", std::ios::app) << "Sub|/home/proto/sub/a.pro\n"; },
       "listProto line 3: Sub|/home/proto/sub/a.pro"},
      {"a line naming the folder", [&](const std::string& b) { std::ofstream(b + "/listProto", std::ios::app) << "Dir|/home/proto/\n"; },
       "listProto line 3: Dir|/home/proto/"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder per case, such as /fs/usb/case1/save_config, keeps one case's damage out of the
    // next.
    const std::string backup = "/fs/usb/case" + std::to_string(++n) + "/save_config";
    fs::create_directories(dev(backup));
    ASSERT_EQ(std::system(("cp -a '" + dev(kBackup) + "/.' '" + dev(backup) + "'").c_str()), 0);
    c.damage(dev(backup));
    // The check on its own and the restore must agree about the same folder.
    EXPECT_FALSE(isBackupFolder(backup));
    testing::internal::CaptureStdout();
    EXPECT_EQ(restoreConfig(backup), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("this is not a valid configuration!!"), std::string::npos) << out;
    EXPECT_NE(out.find(c.named), std::string::npos) << out;
    EXPECT_TRUE(sameSetup("/tmp/before"));
    EXPECT_FALSE(holdsLink("/home"));
    // The refusal must come without leaving a stage behind.
    EXPECT_FALSE(exists(SETUP_RESTORE_STAGE));
    EXPECT_EQ(readFile("/outside/victim.pro"), "victim");
    EXPECT_EQ(readFile("/home/config/patient.db"), "index");
  }
}

// Unlike a restore, which refuses such entries, a save skips them, names them on the console and
// still succeeds.
TEST_F(BackupTest, ASaveLeavesTheDevicesLinksAndOddEntriesOut) {
  std::filesystem::create_directories(dev("/outside"));
  writeFile("/outside/victim.pro", "victim");
  std::filesystem::create_symlink(dev("/outside/victim.pro"), dev("/home/proto/linked.pro"));
  std::filesystem::create_symlink(dev("/outside"), dev("/home/listConfig/linked"));
  writeFile("/home/listTestsPhysio/odd\x01name", "x");
  testing::internal::CaptureStdout();
  ASSERT_EQ(save_config(kBackup), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("/home/proto/linked.pro left out: a symbolic link"), std::string::npos) << out;
  EXPECT_NE(out.find("/home/listConfig/linked left out: a symbolic link"), std::string::npos) << out;
  EXPECT_NE(out.find("left out: not a plain name"), std::string::npos) << out;
  EXPECT_FALSE(holdsLink(kBackup));
  EXPECT_TRUE(exists(std::string(kBackup) + "/proto/a.pro"));
  EXPECT_FALSE(exists(std::string(kBackup) + "/listTestsPhysio/odd\x01name"));
  // What was saved restores, and the device gets no link from it.
  std::filesystem::remove(dev("/home/proto/linked.pro"));
  std::filesystem::remove(dev("/home/listConfig/linked"));
  ASSERT_EQ(restoreConfig(kBackup), 0);
  // Both links were taken off the device before the restore, so one found here could only have
  // come from the backup.
  EXPECT_FALSE(holdsLink("/home"));
  EXPECT_EQ(readFile("/outside/victim.pro"), "victim");
}

TEST_F(BackupTest, AnImportNeverWritesThroughALink) {
  std::filesystem::create_directories(dev("/outside"));
  writeFile("/outside/victim.pro", "victim");
  std::filesystem::create_symlink(dev("/outside/victim.pro"), dev("/home/proto/x.pro"));
  writeFile("/fs/usb/x.pro", "new");
  testing::internal::CaptureStdout();
  // Plain cp onto an existing link writes to the file the link points at, which here would
  // overwrite victim.pro outside the set-up; the copy has to look at the destination first.
  EXPECT_EQ(copySetupFile("/fs/usb/x.pro", "/home/proto/x.pro"), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("the destination is a symbolic link"), std::string::npos);
  EXPECT_EQ(readFile("/outside/victim.pro"), "victim");
}

}  // namespace
