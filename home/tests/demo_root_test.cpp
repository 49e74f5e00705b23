// The demo device root of the run command: real protocol files for every
// line of the protocol list, presets in the configuration folder, and the
// writers' refusal of bad descriptions.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

uint32_t word(const std::string& bytes, size_t at) {
  uint32_t w = 0;
  for (int i = 3; i >= 0; --i) w = w << 8 | uint8_t(bytes[at + size_t(i)]);
  return w;
}

// Stored sizes of a protocol file: version word, header, then per vessel its
// record and its settings.
constexpr size_t kHeader = 4 + 92, kVessel = 240 + 248, kCountAt = 4 + 80;

class DemoRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tcd_demo_root_XXXXXX";
    root_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Runs a command with TCD_ROOT set to the root; its exit status.
  int run(const std::string& command) {
    const std::string line = "TCD_ROOT=" + root_.string() + " " + command + " > " + (root_ / "out.txt").string() +
                             " 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path root_;
};

TEST_F(DemoRoot, EveryListedProtocolAndEveryPresetIsARealFile) {
  ASSERT_EQ(run(std::string(TCD_SOURCE_DIR) + "/scripts/make-demo-root " + root_.string() + " " TCD_BINARY_DIR "/bin"),
            0)
      << slurp(root_ / "out.txt");
  std::istringstream list(slurp(root_ / "home/config/listProto"));
  int protocols = 0;
  for (std::string line; std::getline(list, line); ++protocols) {
    const size_t bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << line;
    const std::string name = line.substr(0, bar);
    const std::string file = slurp(root_ / line.substr(bar + 2));
    ASSERT_GE(file.size(), kHeader) << line;
    EXPECT_EQ(word(file, 0), 0x01010001u) << line;
    EXPECT_EQ(std::string(file.c_str() + 4), name);
    const uint32_t vessels = word(file, kCountAt);
    EXPECT_GE(vessels, 3u) << line;
    EXPECT_EQ(file.size(), kHeader + vessels * kVessel) << line;
  }
  EXPECT_EQ(protocols, 3);

  int presets = 0;
  for (const auto& entry : fs::directory_iterator(root_ / "home/listConfig")) {
    const std::string file = slurp(entry.path());
    ASSERT_GT(file.size(), 4u) << entry.path();
    EXPECT_EQ(word(file, 0) & 0xFF, 2u) << entry.path();  // a monitoring configuration
    ++presets;
  }
  EXPECT_EQ(presets, 3);
}

TEST_F(DemoRoot, BadDescriptionsWriteNothing) {
  fs::create_directories(root_ / "home/proto");
  fs::create_directories(root_ / "home/listConfig");
  const std::string protocol = TCD_BINARY_DIR "/bin/make_protocol /home/proto/p.pro Name ";
  const std::string preset = TCD_BINARY_DIR "/bin/make_preset ";
  struct Case {
    std::string command;
    int status;
  } cases[] = {
      {protocol + "'MCA,R,2,50' 'MCA,X,2,50'", 2},     // side
      {protocol + "'MCA,R,3,50'", 2},                  // probe
      {protocol + "'MCA,R,2,deep'", 2},                // depth
      {protocol + "'MCA,R,2,900'", 2},                 // depth out of range
      {protocol + "'MCA,R,2'", 2},                     // field missing
      {protocol, 2},                                   // no vessel
      {TCD_BINARY_DIR "/bin/make_protocol /home/proto/p.pro '' 'MCA,R,2,50'", 2},
      {TCD_BINARY_DIR "/bin/make_protocol /home/proto/p.pro 'A name of more than thirty-one chars' 'MCA,R,2,50'", 2},
      {preset + "p 11", 2},                            // configuration number
      {preset + "p 1 'MCA,R' 'MCA,L'", 2},             // one gate in use, two vessels
      {preset + "p 1 'MCA'", 2},                       // side missing
      {preset + "'a/b' 1", 1},                         // name the preset writer refuses
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.command), c.status) << c.command << "\n" << slurp(root_ / "out.txt");
    EXPECT_TRUE(fs::is_empty(root_ / "home/proto")) << c.command;
    EXPECT_TRUE(fs::is_empty(root_ / "home/listConfig")) << c.command;
  }
  // The good ones, for contrast.
  EXPECT_EQ(run(protocol + "'MCA,R,2,50'"), 0) << slurp(root_ / "out.txt");
  EXPECT_EQ(run(preset + "p 1 'MCA,R'"), 0) << slurp(root_ / "out.txt");
}

}  // namespace
