// Every text of tcdmonitor's window and dialogs reads on what is drawn under
// it (4.5:1; 3:1 for a ghosted control), in the states an operator brings
// them to with the mouse and keys: the active gate, indices and analog
// inputs in the four trend colours (the followed direction in bold), M-mode
// with the focus on a depth scale, emboli detection on and off, recording,
// frozen, the preview, and each dialog open. The test driver measures each
// window as drawn ("low_contrast" lists the texts below the rule).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"

namespace {

namespace fs = std::filesystem;

class Legibility : public monitor_test::ProgramChildTest {
 protected:
  Legibility() : ProgramChildTest("tcd-legibility-") {}

  void SetUp() override {
    ProgramChildTest::SetUp();
    monitor_test::writeCards(root_);
    fs::create_directories(root_ / "home/config/translation");
    fs::copy_file(TCD_SOURCE_DIR "/resources/demo-root/home/config/translation/vessel_list.en",
                  root_ / "home/config/translation/vessel_list.en");
    std::ofstream(root_ / "home/configOndix.cfg") << "[Ondix]\nType doppler = 1\nType ondix = 2TC\nMode pSoc = 1\n"
                                                     "[Analog I/O]\nmode_analog_IO = yes\n"
                                                     "[Video]\nflag_video_ok = yes\n";
  }
  void TearDown() override {
    if (driver_) (*driver_)("quit 0");
    driver_.reset();
    ProgramChildTest::TearDown();
  }
  void start(const std::vector<std::string>& args) {
    pid_ = monitor_test::startMonitorProgram(root_, args, "socket:" + (root_ / "driver.sock").string(),
                                             "gate all hr=72\n");
    ASSERT_GT(pid_, 0);
    driver_ = std::make_unique<guitest::DriverSocket>((root_ / "driver.sock").string(), std::chrono::seconds(30), 90);
  }
  std::string step(const std::string& line) {
    const std::string reply = (*driver_)(line);
    EXPECT_EQ(reply.rfind("ok", 0), 0u) << line << " -> " << reply << "\n" << out();
    return reply.size() > 3 ? reply.substr(3) : std::string();
  }
  // Every text of `window` reads, in the state `state`.
  void legible(const std::string& window, const std::string& state) {
    const std::string reply = (*driver_)("get " + window + " low_contrast");
    EXPECT_EQ(reply, "ok") << window << ", " << state << ": " << reply;
  }
  // A dialog opened from the pop-up menu is checked, then closed.
  void menuDialog(const std::string& item, const std::string& window, const std::string& shown,
                  const std::string& close) {
    step("click PtMenuButtonDialog");
    step("wait widget " + item + " realized 1 30000");
    step("click " + item);
    step("wait widget " + shown + " realized 1 30000");
    legible(window, "open from the menu");
    step(close);
    step("wait widget monitoring blocked 0 30000");
  }

  std::unique_ptr<guitest::DriverSocket> driver_;
};

TEST_F(Legibility, EveryTextReadsInTheWindowAndItsDialogsInEveryState) {
  monitor_test::writeDefaultPreset(root_, 8, "Four");
  start({"1", "Four"});
  step("wait widget monitoring realized 1 30000");
  step("wait widget PtButtonStartMonitoring blocked 0 30000");
  step("wait pulse 200 30000");
  legible("monitoring", "set-up");

  // The first gate's four indices in the four trend colours; the second
  // gate active.
  for (int k = 0; k < 4; ++k) step("click monitoring/PtPaneIndexName" + std::to_string(k));
  step("key Tab");
  step("wait pulse 200 30000");
  legible("monitoring", "indices in trends, second gate active");
  // The followed direction stands out in bold, not in an ink that some trend
  // colours would swallow; a slot turned to the reverse flow moves the bold.
  EXPECT_EQ(step("get monitoring/PtLabelIndexValue0 text_font"), "helv10b");
  EXPECT_EQ(step("get monitoring/PtLabelIndexValueN0 text_font"), "helv10");
  step("click PtMenuButtonDialog");
  step("wait widget PtLabelMenuDialogTrendIndex realized 1 30000");
  step("click PtLabelMenuDialogTrendIndex");
  step("wait widget PtToggleButtonDown0 realized 1 30000");
  step("click PtToggleButtonDown0");
  step("click PtButtonValidScaleIndex");
  step("wait widget monitoring blocked 0 30000");
  EXPECT_EQ(step("get monitoring/PtLabelIndexValue0 text_font"), "helv10");
  EXPECT_EQ(step("get monitoring/PtLabelIndexValueN0 text_font"), "helv10b");
  legible("monitoring", "the first slot on the reverse flow");
  menuDialog("PtLabelMenuDialogTrendIndex", "echelle_indices", "PtButtonValidScaleIndex", "click PtButtonValidScaleIndex");
  menuDialog("PtLabelMenuDialogSpectrum", "indices_courbe_aff", "PtButtonOKParamAff", "click PtButtonOKParamAff");
  menuDialog("PtLabelMenuDialogVessel", "editVaisseau", "PtButtonEditOk", "key Escape");
  menuDialog("PtLabelMenuDialogParamModule", "Set_Embole_Level", "PtButtonCancelEmboleLevel",
             "click PtButtonCancelEmboleLevel");
  menuDialog("PtLabelMenuDialogScaleEnv", "Dialog_scale_env", "PtButtonOKCalibration", "click PtButtonOKCalibration");
  menuDialog("PtLabelMenuDialogSaveConfiguration", "Save_config", "PtTextNameConfig", "key Escape");
  step("key Tab");  // back to a probe's first gate: the probe dialog is offered
  menuDialog("PtLabelMenuDialogSonde", "Sonde", "PtButtonCancelMenuSonde", "click PtButtonCancelMenuSonde");
  step("click monitoring/PtButtonDepthGap");
  step("wait widget PtButtonCancelSetGap realized 1 30000");
  legible("Set_Gap_Depth", "open");
  step("click PtButtonCancelSetGap");
  step("wait widget monitoring blocked 0 30000");
  step("dclick PtTrendIndex0 menu");
  step("wait widget ConfigRecordMonit realized 1 30000");
  legible("ConfigRecordMonit", "open");
  step("click PtButtonCancelModeRecordSpectrum");
  step("wait widget monitoring blocked 0 30000");
  step("click PtButtonVolume");
  step("wait widget PtSliderSoundValue realized 1 30000");
  legible("dialog_sound", "open");
  step("key Escape");

  // M-mode, the focus on the first probe's depth scale, its dialogs.
  step("click PtButtonModeM");
  step("wait widget PtButtonModeM text_string Trend 30000");
  step("wait pulse 40 30000");
  legible("monitoring", "M-mode");
  // The second probe's gates are active: past its second gate, its depth
  // scale; past the first probe's two gates, that probe's scale.
  step("key Tab");
  step("key Tab");
  step("wait widget monitoring/PtPaneScaleDepthModeM fill_color #FFDEBD 30000");
  legible("monitoring", "M-mode, focus on the second probe's depth scale");
  for (int k = 0; k < 3; ++k) step("key Tab");
  step("wait widget monitoring/PtPaneScaleDepthModeM1 fill_color #FFDEBD 30000");
  legible("monitoring", "M-mode, focus on the first probe's depth scale");
  step("click monitoring/PtLabelDepth0ModeM");
  step("wait widget PtButtonOkDepthModeM realized 1 30000");
  legible("dialogParamModeM", "open");
  step("key Escape");
  step("wait widget monitoring blocked 0 30000");
  step("dclick PtPaneTrendModeM");
  step("wait widget PtButtonValidCoefSpectre realized 1 30000");
  legible("dialog_spectre", "open");
  step("key Escape");
  step("click PtButtonModeM");
  step("wait pulse 20 30000");

  // The analog inputs, two of them in trends, and their dialog.
  step("click PtButtonSelectModule");
  step("wait widget PtLabelMenuDialogSelectModuleAnalogIO realized 1 30000");
  step("click PtLabelMenuDialogSelectModuleAnalogIO");
  step("wait widget monitoring blocked 0 30000");
  step("wait widget PtPaneInputIndex0 realized 1 30000");
  step("click PtPaneInputIndex1");
  step("wait pulse 200 30000");
  legible("monitoring", "analog inputs");
  step("dclick PtPaneInputIndex2");
  step("wait widget PtButtonOKParamIO realized 1 30000");
  legible("config_analog_IO", "open");
  step("click PtButtonCancelParamIO");
  step("wait widget monitoring blocked 0 30000");

  // Emboli detection shown, on and off.
  step("click PtButtonSelectModule");
  step("wait widget PtLabelMenuDialogSelectModuleED realized 1 30000");
  step("click PtLabelMenuDialogSelectModuleED");
  step("wait widget monitoring blocked 0 30000");
  for (const char* state : {"emboli detection on", "emboli detection off"}) {
    step("click PtButtonStartDetection");
    step("wait pulse 20 30000");
    legible("monitoring", state);
  }

  // Recording, a marker's label, then frozen with its ghosted controls, and
  // the preview.
  step("click PtButtonStartMonitoring");
  step("wait pulse 400 60000");
  legible("monitoring", "recording");
  step("click PtButtonMarqueurEvt");
  step("wait widget Label_Evt realized 1 30000");
  legible("Label_Evt", "open");
  step("key Escape");
  step("wait widget monitoring blocked 0 30000");
  step("click PtButtonStartMonitoring");
  step("wait widget PtButtonPedale1 text_string Preview 30000");
  legible("monitoring", "frozen");
  step("click PtButtonExitMonitoring");
  step("wait widget Save_monitoring realized 1 30000");
  legible("Save_monitoring", "open");
  step("click PtButtonCancelSaveMonitoring");
  step("wait widget monitoring blocked 0 30000");
  step("click PtButtonPedale1");
  step("wait widget presentation realized 1 30000");
  legible("presentation", "preview");
}

// The dialogs of the start: the probe configuration list when no preset is
// named, and the TO parameters of a TO probe.
TEST_F(Legibility, StartDialogsRead) {
  start({});
  step("wait widget PtButtonOkConfig realized 1 30000");
  legible("Probe_configuration", "open at start");
  (*driver_)("quit 0");
  driver_.reset();
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 30000), 0) << out();

  fs::create_directories(root_ / "home/listConfig");
  setenv("TCD_ROOT", root_.c_str(), 1);
  {
    const monitor_test::FreshPresetState fresh;
    transfertDefaultDopp();
    num_config = 3;
    loadDefaultParameters(num_config);
    getModeConfig(num_config);
    pCurrentDopp[2]->probeType = 11;
    ASSERT_EQ(saveConfigurationPreset("TO"), 0);
  }
  unsetenv("TCD_ROOT");
  start({"1", "TO"});
  step("wait widget PtButtonValidTO realized 1 30000");
  legible("Patient_TO", "open at start");
  step("click PtButtonCancelTO");
  step("wait widget monitoring blocked 0 30000");
  step("wait pulse 20 30000");
  legible("monitoring", "a TO probe");
}

}  // namespace
