// The protocol list and the set-up backup folder fed seeded damage: each run
// ends in a refusal that changes nothing, or in a set-up with no link, no
// list line outside the protocol folder and no file removed outside it;
// never in a crash or a hang.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "common/tests/file_mutations.h"
#include "home/mode_lists.h"
#include "home/proto_list.h"
#include "home/setup_backup.h"
#include "home/tests/backup_fixture.h"

namespace {

namespace fs = std::filesystem;

class SetupMutation : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    fs::create_directories(dev("/outside"));
    fs::create_directories(dev("/home/proto/sub"));
    for (const char* f : kSentinels) writeFile(f, "kept");
    writeFile(kInProtoSub, "kept");
  }
  static void expectSentinelsKept() {
    for (const char* f : kSentinels) EXPECT_EQ(readFile(f), "kept") << f;
  }
  // Files a list line or a backup could reach outside the set-up, and one
  // in a sub-folder of the protocols, which no list line may name.
  static constexpr const char* kSentinels[] = {"/home/config/patient.db", "/home/x", "/x", "/outside/victim.pro"};
  static constexpr const char* kInProtoSub = "/home/proto/sub/x";
};

TEST_F(SetupMutation, ProtocolList) {
  const std::string good =
      "Transcranial basic|/home/proto/a.pro\nCarotid|/home/proto/b.pro\n**** MODE_EXPLORER ****|/home/proto/c.pro\n";
  mutation::Plan plan;
  for (size_t at = 0; at != std::string::npos; at = good.find('\n', at + 1)) {
    const size_t start = at == 0 ? 0 : at + 1;
    const size_t bar = good.find('|', start), end = good.find('\n', start);
    if (bar == std::string::npos) break;
    plan.boundaries.insert(plan.boundaries.end(), {start, bar, bar + 1});
    plan.names.push_back({bar + 1, end - bar - 1});               // the whole path
    plan.names.push_back({bar + 13, end - bar - 13});             // the name after "/home/proto/"
  }
  std::vector<mutation::Variant> variants = mutation::variants(good, plan);
  // Lines that name the files outside the protocol folder outright.
  for (const char* path : {"/home/config/patient.db", "/home/proto/../config/patient.db", "/home/proto/sub/x",
                           "/home/x", "/x", "home/proto/a.pro", "/home/proto/", "/home/proto//x", "/home/proto/.."})
    variants.push_back({std::string("line naming ") + path, good + "Hostile|" + path + "\n"});
  ASSERT_EQ(save_config(kBackup), 0);
  for (const auto& v : variants) {
    SCOPED_TRACE(v.what);
    for (const char* f : {"a.pro", "b.pro", "c.pro"}) writeFile(std::string("/home/proto/") + f, "p");
    writeFile("/home/config/listProto", v.bytes);
    // The console names the refused lines; the checks below see the result.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    std::vector<std::string> names;
    std::vector<ProtoLine> lines;
    const bool read = readProtoNames(names) && readProtoLines(lines);
    for (size_t n = 0; n < lines.size(); ++n)
      if (lines[n].listed) delProtoList(0);
    const bool emptied = delProtoList(0) == PROTO_LIST_MISSING;
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(read);
    EXPECT_TRUE(emptied);
    std::vector<std::string> unlisted;
    size_t listed = 0;
    for (const ProtoLine& l : lines) {
      if (!l.listed) {
        unlisted.push_back(l.raw);
        continue;
      }
      ++listed;
      EXPECT_TRUE(protoPathAllowed(l.path)) << l.raw;
      EXPECT_EQ(l.path.rfind("/home/proto/", 0), 0u) << l.raw;
      EXPECT_EQ(l.path.find('/', 12), std::string::npos) << l.raw;
    }
    EXPECT_EQ(names.size(), listed);
    // Every entry deleted: only lines that were never listed stay, as they were.
    std::vector<std::string> left;
    for (const std::string& l : linesOf(readFile("/home/config/listProto")))
      left.push_back(!l.empty() && l.back() == '\r' ? l.substr(0, l.size() - 1) : l);
    EXPECT_EQ(left, unlisted);
    expectSentinelsKept();
    EXPECT_EQ(readFile(kInProtoSub), "kept");

    // The same list in a backup: refused before anything changes, or
    // restored with no line outside the protocol folder.
    writeFile(std::string(kBackup) + "/listProto", v.bytes);
    writeFile("/home/config/listProto", "Device|/home/proto/a.pro\n");
    testing::internal::CaptureStdout();
    const int restored = restoreConfig(kBackup);
    testing::internal::GetCapturedStdout();
    if (restored == 0) {
      EXPECT_EQ(readFile("/home/config/listProto"), v.bytes);
      for (const std::string& l : linesOf(v.bytes)) EXPECT_FALSE(parseProtoLine(l).refused) << l;
    } else {
      EXPECT_EQ(readFile("/home/config/listProto"), "Device|/home/proto/a.pro\n");
    }
    expectSentinelsKept();
    EXPECT_FALSE(holdsLink("/home"));
  }
}

// Seeded damage of a backup's tree: entries turned into links, pipes,
// folders, files, removed, emptied, or joined by odd names and links.
TEST_F(SetupMutation, BackupFolder) {
  ASSERT_EQ(save_config(kBackup), 0);
  const std::string good = dev(kBackup);
  const std::vector<std::string> entries = {"listProto",          "proto",           "proto/a.pro",
                                            "proto/b.pro",        "listConfig",      "listConfig/Bilateral",
                                            "listTestsPhysio",    "listTestsPhysio/CO2", "user.cfg",
                                            "fileInit.cfg"};
  const std::string outsideFile = dev("/outside/victim.pro"), outsideDir = dev("/outside");
  std::mt19937 random(2112);
  int refused = 0, restored = 0;
  for (int k = 0; k < 40; ++k) {
    const std::string backup = "/fs/usb/m" + std::to_string(k) + "/save_config";
    fs::create_directories(dev(backup));
    ASSERT_EQ(std::system(("cp -a '" + good + "/.' '" + dev(backup) + "'").c_str()), 0);
    std::string what;
    for (int n = 1 + int(random() % 3); n > 0; --n) {
      const fs::path at = fs::path(dev(backup)) / entries[random() % entries.size()];
      const int op = int(random() % 9);
      what += " op " + std::to_string(op) + " on " + at.filename().string();
      std::error_code ec;
      if (op <= 5) fs::remove_all(at, ec);
      switch (op) {
        case 0: fs::create_symlink(outsideFile, at, ec); break;
        case 1: fs::create_symlink(outsideDir, at, ec); break;
        case 2: mkfifo(at.c_str(), 0600); break;
        case 3: fs::create_directory(at, ec); break;
        case 4: std::ofstream(at) << "x"; break;
        case 5: break;  // removed
        case 6: std::ofstream(at.parent_path() / "odd\x01name") << "x"; break;
        case 7: fs::create_symlink(outsideFile, at.parent_path() / "extra.pro", ec); break;
        default: fs::resize_file(at, 0, ec); break;
      }
    }
    SCOPED_TRACE(what);
    fs::remove_all(dev("/tmp/before"));
    snapshot("/tmp/before");
    testing::internal::CaptureStdout();
    const int result = restoreConfig(backup);
    testing::internal::GetCapturedStdout();
    if (result == 0) {
      ++restored;
      EXPECT_TRUE(sameSetup(backup));
    } else {
      ++refused;
      EXPECT_TRUE(sameSetup("/tmp/before"));
    }
    EXPECT_FALSE(holdsLink("/home"));
    EXPECT_FALSE(exists(SETUP_RESTORE_STAGE));
    expectSentinelsKept();
  }
  // The seed gives both ends.
  EXPECT_GT(refused, 0);
  EXPECT_GT(restored, 0);
}

}  // namespace
