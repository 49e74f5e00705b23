// The demo device root of the run command: real protocol files for every
// line of the protocol list, presets in the configuration folder, and the
// writers' refusal of bad descriptions.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/archive/config_block.h"
#include "devlib/media_device.h"
#include "devlib/removable_media.h"
#include "diag/tests/tcddiag_process.h"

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
// record and its settings; the settings' six index slots of 24 bytes, each
// beginning with its catalogue row.
constexpr size_t kHeader = 4 + 92, kVessel = 240 + 248, kCountAt = 4 + 80;
constexpr size_t kIndexSlotsAt = 240 + 104, kIndexSlot = 24;
// Catalogue rows of Vs, Vd, Vm, PI, RI and HR.
const std::vector<uint32_t> kUsualIndices = {1, 5, 12, 10, 9, 0};

std::vector<uint32_t> vesselIndices(const std::string& file, uint32_t vessel) {
  std::vector<uint32_t> rows;
  for (size_t k = 0; k < 6; ++k) rows.push_back(word(file, kHeader + vessel * kVessel + kIndexSlotsAt + k * kIndexSlot));
  return rows;
}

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
    // Every vessel shows the usual six indices, not six heart rates.
    for (uint32_t v = 0; v < vessels; ++v) EXPECT_EQ(vesselIndices(file, v), kUsualIndices) << line << " " << v;
  }
  EXPECT_EQ(protocols, 3);

  int presets = 0, withEmboli = 0;
  for (const auto& entry : fs::directory_iterator(root_ / "home/listConfig")) {
    const std::string file = slurp(entry.path());
    ASSERT_GT(file.size(), 4u) << entry.path();
    EXPECT_EQ(word(file, 0) & 0xFF, 2u) << entry.path();  // a monitoring configuration
    // Read back with the block reader the programs use: four trends each.
    FILE* in = std::fopen(entry.path().c_str(), "rb");
    ASSERT_NE(in, nullptr);
    uint32_t mode = 0;
    ConfigurationBlock block;
    const bool read = std::fread(&mode, 4, 1, in) == 1 && readConfigurationBlock(in, mode, &block) == 0;
    std::fclose(in);
    ASSERT_TRUE(read) << entry.path();
    std::vector<std::string> names;
    for (const TrendIndex& t : block.trends) {
      EXPECT_EQ(t.inUse, 1) << entry.path();
      EXPECT_LT(t.scaleMin, t.scaleMax) << entry.path() << " " << t.name;
      if (std::find(names.begin(), names.end(), t.name) == names.end()) names.emplace_back(t.name);
    }
    EXPECT_EQ(names.size(), 4u) << entry.path();
    withEmboli += block.flag_embole == 1;
    ++presets;
  }
  EXPECT_EQ(presets, 3);
  EXPECT_GE(withEmboli, 1);

  // The demo board: emboli on the board's own flow (no flow levels set here).
  const std::string scenario = slurp(root_ / "board-scenario.txt");
  EXPECT_NE(scenario.find("embolus at_ms="), std::string::npos);
  EXPECT_EQ(scenario.find("\ngate "), std::string::npos) << "the demo sets flow levels of its own";
}

// The demo's USB key is the removable medium the set-up chose: the export
// dialog's second medium mounts it, and what is written there lands in the
// key's folder.
TEST_F(DemoRoot, UsbKeyIsTheRemovableMediumOfTheExport) {
  ASSERT_EQ(run(std::string(TCD_SOURCE_DIR) + "/scripts/make-demo-root " + root_.string() + " " TCD_BINARY_DIR "/bin"),
            0)
      << slurp(root_ / "out.txt");
  const char* before = std::getenv("TCD_ROOT");
  const std::string savedRoot = before ? before : "";
  const MediaDevice savedDevice = CurrentDevice;
  setenv("TCD_ROOT", root_.c_str(), 1);
  EXPECT_GE(readCurrentDeviceInFile(&CurrentDevice), 0);
  EXPECT_STREQ(CurrentDevice.pathname, "/fs/usb");
  EXPECT_EQ(setConnectionDev(), 0);
  std::ofstream(root_ / "fs/usb/export.txt") << "exported\n";
  EXPECT_EQ(slurp(root_ / "media/usbkey/export.txt"), "exported\n");
  CurrentDevice = savedDevice;
  if (before)
    setenv("TCD_ROOT", savedRoot.c_str(), 1);
  else
    unsetenv("TCD_ROOT");
}

// A demo protocol in tcddiag: its six index panes name six different
// indices once the beats come.
TEST_F(DemoRoot, DiagnosticProtocolShowsSixDifferentIndexNames) {
  ASSERT_EQ(run(std::string(TCD_SOURCE_DIR) + "/scripts/make-demo-root " + root_.string() + " " TCD_BINARY_DIR "/bin"),
            0)
      << slurp(root_ / "out.txt");
  tcddiag_process::Program p(root_.string(), {"1", "Transcranial basic"});
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  std::vector<std::string> names;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (std::chrono::steady_clock::now() < end) {
    names.clear();
    for (int k = 0; k < 6; ++k) {
      const std::string title = p.driver("get PtPaneIndice" + std::to_string(k) + " title");
      if (title.rfind("ok ", 0) == 0 && title.size() > 3 &&
          std::find(names.begin(), names.end(), title.substr(3)) == names.end())
        names.push_back(title.substr(3));
    }
    if (names.size() == 6) break;
    p.driver("wait pulse 50 10000");
  }
  std::string shown;
  for (const std::string& n : names) shown += n + " | ";
  EXPECT_EQ(names.size(), 6u) << shown;
}

// The pop-up menu's "Keyboard shortcuts" of tcddiag runs the viewer the demo
// root provides, with the program's process number.
TEST_F(DemoRoot, KeyboardShortcutsOfTheMenuRunsTheViewer) {
  ASSERT_EQ(run(std::string(TCD_SOURCE_DIR) + "/scripts/make-demo-root " + root_.string() + " " TCD_BINARY_DIR "/bin"),
            0)
      << slurp(root_ / "out.txt");
  tcddiag_process::Program p(root_.string(), {"1", "Transcranial basic"});
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_EQ(p.driver("click PtMenuButtonDialog"), "ok");
  ASSERT_EQ(p.driver("wait widget PtLabelMenuDialogShortcuts realized 1 30000"), "ok") << p.output();
  ASSERT_EQ(p.driver("click PtLabelMenuDialogShortcuts"), "ok");
  ASSERT_EQ(p.driver("wait widget doppler blocked 0 30000"), "ok");
  EXPECT_EQ(p.output().find("Error open keyboard_shortcut"), std::string::npos) << p.output();
  EXPECT_NE(slurp(root_ / "tmp/children.log").find("keyboard_shortcut|" + std::to_string(p.pid())),
            std::string::npos)
      << slurp(root_ / "tmp/children.log");
}

// The index list of a protocol: six different ones from the catalogue, by
// short name or row; anything else writes nothing.
TEST_F(DemoRoot, ProtocolIndicesAreSixDifferentCatalogueIndices) {
  fs::create_directories(root_ / "home/proto");
  const std::string make = TCD_BINARY_DIR "/bin/make_protocol ";
  ASSERT_EQ(run(make + "--indices 'H.R,PI,RI,S/D,13,Vs' /home/proto/p.pro P 'MCA,R,2,50' 'ACA,L,2,68'"), 0)
      << slurp(root_ / "out.txt");
  const std::string file = slurp(root_ / "home/proto/p.pro");
  for (uint32_t v = 0; v < 2; ++v)
    EXPECT_EQ(vesselIndices(file, v), (std::vector<uint32_t>{0, 10, 9, 11, 13, 1})) << v;
  fs::remove(root_ / "home/proto/p.pro");
  for (const char* bad : {"Vs,Vd,Vm,PI,RI", "Vs,Vd,Vm,PI,RI,Vs", "Vs,Vd,Vm,PI,RI,Speed", "Vs,Vd,Vm,PI,RI,25", ""}) {
    EXPECT_EQ(run(make + "--indices '" + bad + "' /home/proto/p.pro P 'MCA,R,2,50'"), 2) << bad;
    EXPECT_NE(slurp(root_ / "out.txt").find("make_protocol: ind"), std::string::npos) << slurp(root_ / "out.txt");
    EXPECT_TRUE(fs::is_empty(root_ / "home/proto")) << bad;
  }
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
