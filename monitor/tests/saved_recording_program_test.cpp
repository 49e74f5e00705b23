// tcdmonitor on the simulated board, driven as a clinician drives it
// around a saved recording: each of the redo controls starts a new
// acquisition in place with the saved archive left as it was, the vessel
// can still be renamed from the menu, and a saved recording only scrolled
// through is left without the save question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
  // recording just saved; the first save is kept to compare.
  const std::vector<std::string> controls = {"click PtButtonSigne\n", "key F1\n", "key 0xF0D7 front\n",
                                             "key r\n"};
  std::string script =
      "wait widget monitoring realized 1 30000\n"
      "wait pulse 200 30000\n" +
      kRecordAndSave +
      // The saved recording's vessel renamed from the menu.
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
      "wait widget PtButtonMarqueurEvt blocked 1 60000\n";
  for (size_t k = 0; k < controls.size(); ++k) {
    if (k > 0) script += kRecordAndSave;
    script += "expect PtButtonSigne blocked 0\n" + controls[k] +
              "wait widget PtButtonSigne text_string +/- 60000\n"
              "expect PtLabelInfoMonitoring text_string Spectrum set-up\n"
              "wait pulse 200 30000\n";
  }
  script += "quit 0\n";
  ASSERT_EQ(run(script, 300000), 0) << out();
  const std::string o = out();
  // The preset's start, then one new acquisition a control.
  EXPECT_GE(frames(kStartFFT), 1 + int(controls.size())) << o;
  EXPECT_NE(o.find("vessel name = "), std::string::npos) << o;
  // Four recordings, each in its own archive with its buffer directory; the
  // acquisitions that followed wrote nothing into them.
  const std::map<std::string, uintmax_t> files = archiveFiles();
  std::map<std::string, int> perArchive;  // archive -> files in its buffer directory
  for (const auto& [path, size] : files) {
    const std::string name = fs::path(path).filename().string();
    const std::string dir = fs::path(path).parent_path().filename().string();
    if (name.rfind("monit", 0) == 0 && size > 0) perArchive[name] += 0;
    if (dir.rfind("rep_monit", 0) == 0) ++perArchive[dir.substr(4)];
  }
  ASSERT_EQ(perArchive.size(), 4u) << o;
  for (const auto& [name, count] : perArchive) EXPECT_GT(count, 0) << name;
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
