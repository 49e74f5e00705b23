#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "home/setup_backup.h"
#include "home/tests/home_root.h"

namespace {

class BackupTest : public HomeRootTest {
 protected:
  void SetUp() override {
    HomeRootTest::SetUp();
    std::filesystem::create_directories(dev("/home/proto"));
    std::filesystem::create_directories(dev("/fs/usb"));
    writeFile("/home/config/listProto", "A|/home/proto/a.pro\nB|/home/proto/b.pro\n");
    writeFile("/home/proto/a.pro", std::string("\x01\x00\x01\x01protocol A", 14));
    writeFile("/home/proto/b.pro", std::string("\x01\x00\x01\x01protocol B", 14));
    writeFile("/home/listConfig/Bilateral", "\x02" "config");
    writeFile("/home/listTestsPhysio/CO2", "\x0atest");
    writeFile("/home/config/user.cfg", "[user1]\nName = Martin\n");
    writeFile("/home/config/fileInit.cfg", "[Ondix]\nModeOndix = 1\n");
  }
  static bool exists(const std::string& devPath) { return std::filesystem::exists(dev(devPath)); }
  // diff -r of a device item and its copy: true when identical.
  static bool same(const std::string& a, const std::string& b) {
    return std::system(("diff -r '" + dev(a) + "' '" + dev(b) + "' >/dev/null").c_str()) == 0;
  }
  static bool sameSetup(const std::string& backup) {
    return same("/home/config/listProto", backup + "/listProto") && same("/home/proto", backup + "/proto") &&
           same("/home/listConfig", backup + "/listConfig") &&
           same("/home/listTestsPhysio", backup + "/listTestsPhysio") &&
           same("/home/config/user.cfg", backup + "/user.cfg") &&
           same("/home/config/fileInit.cfg", backup + "/fileInit.cfg");
  }
  static constexpr const char* kBackup = "/fs/usb/save_config";
};

TEST_F(BackupTest, SaveThenRestoreGivesBackTheSameSetup) {
  testing::internal::CaptureStdout();
  ASSERT_EQ(save_config(kBackup), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("cp /home/proto /fs/usb/save_config ret 0"), std::string::npos) << out;
  EXPECT_TRUE(sameSetup(kBackup));
  struct stat st{};
  ASSERT_EQ(stat(dev(kBackup).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // The device changes, then gets its set-up back.
  std::filesystem::remove(dev("/home/proto/b.pro"));
  writeFile("/home/proto/extra.pro", "x");
  writeFile("/home/listConfig/Other", "y");
  writeFile("/home/config/user.cfg", "[user2]\n");
  writeFile("/home/config/listProto", "A|/home/proto/a.pro\n");
  ASSERT_EQ(restoreConfig(kBackup), 0);
  EXPECT_TRUE(sameSetup(kBackup));
  EXPECT_FALSE(exists("/home/proto/extra.pro"));
  EXPECT_FALSE(exists("/home/proto/proto"));
}

TEST_F(BackupTest, SavingTwiceRefreshesTheBackupInPlace) {
  ASSERT_EQ(save_config(kBackup), 0);
  std::filesystem::remove(dev("/home/proto/b.pro"));
  writeFile("/home/config/listProto", "A|/home/proto/a.pro\n");
  ASSERT_EQ(save_config(kBackup), 0);
  EXPECT_FALSE(exists(std::string(kBackup) + "/proto/proto"));
  EXPECT_FALSE(exists(std::string(kBackup) + "/proto/b.pro"));
  EXPECT_TRUE(sameSetup(kBackup));
}

TEST_F(BackupTest, RestoreFromAnIncompleteFolderChangesNothing) {
  ASSERT_EQ(save_config(kBackup), 0);
  for (const char* item : {"proto", "user.cfg"}) {
    SCOPED_TRACE(item);
    const std::string broken = std::string("/fs/usb/broken_") + item + "/save_config";
    std::filesystem::create_directories(dev(broken));
    std::system(("cp -R '" + dev(kBackup) + "/.' '" + dev(broken) + "'").c_str());
    std::filesystem::remove_all(dev(broken + "/" + item));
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
  EXPECT_NE(out.find("error copie /fs/usb/save_config/listProto\n"), std::string::npos) << out;
  // The copy tool was given the paths of the device root.
  EXPECT_NE(readFile("/tmp/children.log").find("cp|-f|" + dev("/fs/usb/save_config/listProto") + "|" + dev("/home/config")),
            std::string::npos);
}

TEST_F(BackupTest, TheSetupItselfIsNoBackupFolder) {
  EXPECT_EQ(save_config("/home"), -1);
  EXPECT_EQ(save_config("/home/config"), -1);
  EXPECT_TRUE(exists("/home/proto/a.pro"));
  EXPECT_TRUE(exists("/home/listConfig/Bilateral"));
}

TEST_F(BackupTest, EmptyingAFolderRemovesEveryEntry) {
  for (int i = 0; i < 130; ++i) writeFile("/home/proto/p" + std::to_string(i), "x");
  writeFile("/home/proto/.hidden", "h");
  std::filesystem::create_directories(dev("/home/proto/sub/deeper"));
  emptyFolder("/home/proto");
  EXPECT_TRUE(exists("/home/proto"));
  EXPECT_TRUE(std::filesystem::is_empty(dev("/home/proto")));
  emptyFolder("/home/none");  // nothing to do
}

}  // namespace
