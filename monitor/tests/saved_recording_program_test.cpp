// tcdmonitor on the simulated board, driven as a clinician drives it
// around a saved recording: each of the redo controls starts a new
// acquisition in place with the saved archive left as it was, the vessel
// can still be renamed from the menu, and a saved recording only scrolled
// through is left without the save question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartFFT = 17;

class SavedRecordingProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = monitor_test::freshRoot("tcd-saved-prog-");
    monitor_test::writeCards(root_);
    fs::create_directories(root_ / "home/config/translation");
    fs::copy_file(TCD_SOURCE_DIR "/resources/demo-root/home/config/translation/vessel_list.en",
                  root_ / "home/config/translation/vessel_list.en");
    fs::create_directories(root_ / "home/listConfig");
    setenv("TCD_ROOT", root_.c_str(), 1);
    const monitor_test::FreshPresetState fresh;
    transfertDefaultDopp();
    num_config = 1;
    loadDefaultParameters(num_config);
    const int saved = saveConfigurationPreset("OneGate");
    unsetenv("TCD_ROOT");
    ASSERT_EQ(saved, 0);
  }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  int run(const std::string& driver, int timeout_ms) {
    pid_ = monitor_test::startMonitorProgram(root_, {"1", "OneGate"}, driver);
    return monitor_test::waitChildExit(pid_, timeout_ms);
  }
  std::string out() { return monitor_test::readFile(root_ / "out.txt"); }
  int frames(int code) {
    const std::vector<int> f = monitor_test::boardFrames(root_ / "board.log");
    return int(std::count(f.begin(), f.end(), code));
  }
  // Each archive of the examination folder and the files of its buffer
  // directory, with their sizes.
  std::map<std::string, uintmax_t> archiveFiles() {
    std::map<std::string, uintmax_t> files;
    for (const auto& e : fs::recursive_directory_iterator(root_ / "home/ArchiveExam"))
      if (e.is_regular_file()) files[fs::relative(e.path(), root_).string()] = e.file_size();
    return files;
  }

  fs::path root_;
  pid_t pid_ = -1;
};

// A recording made, stopped and saved with the Save button and Yes.
const std::string kRecordAndSave =
    "click PtButtonStartMonitoring\n"
    "wait pulse 400 30000\n"
    "click PtButtonStopMonitoring\n"
    "wait widget PtButtonSigne text_string Redo 30000\n"
    "click PtButtonMarqueurEvt\n"
    "wait widget Save_monitoring realized 1 30000\n"
    "click PtButtonSaveMonitoringYes\n"
    "wait widget PtButtonMarqueurEvt blocked 1 60000\n"
    "expect PtLabelInfoMonitoring text_string Monitoring playback\n";

TEST_F(SavedRecordingProgram, EachRedoControlStartsANewAcquisitionAndLeavesTheArchive) {
  // The Redo button, F1, the front panel's F26 and "r", each on a
  // recording just saved; each saved archive and its buffer folder are
  // copied as they stand once saved, to compare with what the acquisitions
  // that followed left of them.
  const std::vector<std::string> controls = {"click PtButtonSigne", "key F1", "key 0xF0D7 front", "key r"};
  const fs::path sock = root_ / "driver.sock";
  pid_ = monitor_test::startMonitorProgram(root_, {"1", "OneGate"}, "socket:" + sock.string());
  ASSERT_GT(pid_, 0);
  guitest::DriverSocket driver(sock.string(), std::chrono::seconds(30), 90);
  auto steps = [&](const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      const std::string reply = driver(line);
      if (reply.rfind("ok", 0) != 0) return line + " -> " + reply;
    }
    return std::string();
  };
  const fs::path kept = root_ / "kept";
  std::map<std::string, std::map<std::string, std::string>> saved;  // archive -> its files and bytes
  auto keepNewArchive = [&] {
    for (const auto& e : fs::directory_iterator(root_ / "home/ArchiveExam")) {
      const std::string name = e.path().filename().string();
      if (name.rfind("monit", 0) != 0 || !e.is_regular_file() || saved.count(name)) continue;
      saved[name][name] = monitor_test::readFile(e.path());
      const fs::path buffers = root_ / "home/ArchiveExam" / ("rep_" + name);
      if (fs::is_directory(buffers))
        for (const auto& b : fs::recursive_directory_iterator(buffers))
          if (b.is_regular_file()) saved[name][fs::relative(b.path(), root_ / "home/ArchiveExam").string()] =
                                      monitor_test::readFile(b.path());
    }
  };
  ASSERT_EQ(steps("wait widget monitoring realized 1 30000\nwait pulse 200 30000\n" + kRecordAndSave +
                  // The saved recording's vessel renamed from the menu, and saved again.
                  "click PtMenuButtonDialog\n"
                  "wait widget PtLabelMenuDialogVessel realized 1 30000\n"
                  "expect PtLabelMenuDialogVessel blocked 0\n"
                  "click PtLabelMenuDialogVessel\n"
                  "wait widget PtButtonEditOk realized 1 30000\n"
                  "select listVaisseau 2\n"
                  "click PtButtonEditOk\n"
                  "wait widget monitoring blocked 0 30000\n"
                  "expect PtButtonMarqueurEvt blocked 0\n"
                  "click PtButtonMarqueurEvt\n"
                  "wait widget Save_monitoring realized 1 30000\n"
                  "click PtButtonSaveMonitoringYes\n"
                  "wait widget PtButtonMarqueurEvt blocked 1 60000\n"),
            "")
      << out();
  for (size_t k = 0; k < controls.size(); ++k) {
    SCOPED_TRACE(controls[k]);
    if (k > 0) {
      ASSERT_EQ(steps(kRecordAndSave), "") << out();
    }
    keepNewArchive();
    ASSERT_EQ(saved.size(), k + 1) << out();
    ASSERT_EQ(steps("expect PtButtonSigne blocked 0\n" + controls[k] +
                    "\nwait widget PtButtonSigne text_string +/- 60000\n"
                    "expect PtLabelInfoMonitoring text_string Spectrum set-up\n"
                    "wait pulse 200 30000\n"),
              "")
        << out();
  }
  driver("quit 0");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
  const std::string o = out();
  // The preset's start, then one new acquisition a control.
  EXPECT_GE(frames(kStartFFT), 1 + int(controls.size())) << o;
  EXPECT_NE(o.find("vessel name = "), std::string::npos) << o;
  // Four recordings, each in its own archive with its buffer folder, byte
  // for byte as saved: the acquisitions that followed wrote nothing into them.
  ASSERT_EQ(saved.size(), 4u) << o;
  for (const auto& [archive, files] : saved) {
    SCOPED_TRACE(archive);
    EXPECT_GT(files.size(), 1u) << "no buffer folder";
    size_t now = 0;
    for (const auto& e : fs::recursive_directory_iterator(root_ / "home/ArchiveExam"))
      if (e.is_regular_file()) {
        const std::string rel = fs::relative(e.path(), root_ / "home/ArchiveExam").string();
        now += rel == archive || rel.rfind("rep_" + archive + "/", 0) == 0;
      }
    EXPECT_EQ(now, files.size()) << "files added to or taken from the archive";
    for (const auto& [rel, bytes] : files)
      EXPECT_TRUE(monitor_test::readFile(root_ / "home/ArchiveExam" / rel) == bytes) << rel << " changed";
  }
}

TEST_F(SavedRecordingProgram, ASavedRecordingOnlyScrolledIsLeftWithoutTheQuestion) {
  const std::string script =
      "wait widget monitoring realized 1 30000\n"
      "wait pulse 200 30000\n" +
      kRecordAndSave +
      "key Left\n"
      "key Home ctrl\n"
      "key Pg_Up\n"
      "click PtButtonShiftRight\n"
      "click PtButtonShiftEnd\n"
      "expect PtButtonMarqueurEvt blocked 1\n"
      // Leaving ends the program at once; a question would hold it.
      "key Escape\n"
      "wait widget Save_monitoring realized 1 20000\n"
      "quit 3\n";
  EXPECT_EQ(run(script, 120000), 0) << out();
  EXPECT_EQ(out().find("Exit monitoring"), std::string::npos);
}

}  // namespace
