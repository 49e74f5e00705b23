// tcdmonitor's optional module switched as an operator switches it, with
// the window's Module button and its menu: from M-mode to the analog inputs
// and back to emboli detection, on a device with and without the analog
// inputs. Checked in the widgets and in the frames the simulated board got.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kModeMFrame = 39;  // the board's M-mode on (1) or off (0), per unit

class ModuleProgram : public monitor_test::ProgramChildTest {
 protected:
  ModuleProgram() : ProgramChildTest("tcd-module-proc-") {}

  // Configuration 4 (a 2 MHz pulsed pair), on a device with or without the
  // analog inputs.
  void start(bool analogOption) {
    fs::create_directories(root_ / "home");
    std::ofstream(root_ / "home/configOndix.cfg")
        << "[Ondix]\nType doppler = 1\nType ondix = 2TC\n[Analog I/O]\nmode_analog_IO = "
        << (analogOption ? "yes" : "no") << "\n";
    monitor_test::writeDefaultPreset(root_, 4, "Module");
    pid_ = monitor_test::startMonitorProgram(root_, {"1", "Module"}, "socket:" + (root_ / "driver.sock").string());
    ASSERT_GT(pid_, 0);
  }
  // One driver command; its value, the test failing on an error reply.
  std::string step(guitest::DriverSocket& driver, const std::string& line) {
    const std::string reply = driver(line);
    EXPECT_EQ(reply.rfind("ok", 0), 0u) << line << " -> " << reply << "\n" << out();
    return reply.size() > 3 ? reply.substr(3) : std::string();
  }
  // The last M-mode frame the board got for unit `unit`, or -1.
  int lastModeMFrame(unsigned unit) {
    int last = -1;
    for (const monitor_test::BoardFrame& f : monitor_test::boardFrameRecords(root_ / "board.log"))
      if (f.code == kModeMFrame && f.target == unit) last = int(f.arg);
    return last;
  }
  void chooseModule(guitest::DriverSocket& driver, const std::string& item) {
    step(driver, "click PtButtonSelectModule");
    step(driver, "wait widget " + item + " realized 1 30000");
    step(driver, "click " + item);
    step(driver, "wait widget monitoring blocked 0 30000");
  }
};

// In M-mode, choosing Analog I/O turns M-mode off as its own button does:
// the board is told, the trend zone comes back and the button offers M-mode
// again; its next click turns M-mode on. Each choice of the analog inputs
// builds one pane, whatever came before.
TEST_F(ModuleProgram, AnalogInputsFromModeMTurnModeMOffAndKeepOnePane) {
  start(true);
  guitest::DriverSocket driver((root_ / "driver.sock").string(), std::chrono::seconds(30), 90);
  step(driver, "wait widget monitoring realized 1 30000");
  step(driver, "wait pulse 100 30000");
  const std::string trendHome = step(driver, "get PtPaneTrend area");
  step(driver, "click PtButtonModeM");
  step(driver, "wait widget PtButtonModeM text_string Trend 30000");
  step(driver, "wait pulse 20 30000");
  ASSERT_EQ(lastModeMFrame(0), 1) << out();

  chooseModule(driver, "PtLabelMenuDialogSelectModuleAnalogIO");
  step(driver, "wait pulse 20 30000");
  EXPECT_EQ(step(driver, "get PtButtonModeM text_string"), "Mode M");
  EXPECT_EQ(lastModeMFrame(0), 0) << "the board was left in M-mode";
  EXPECT_NE(driver("get PtPaneTrendModeM realized"), "ok 1") << "the M-mode pane is still shown";
  EXPECT_EQ(step(driver, "get PtPaneTrend area"), trendHome);
  EXPECT_EQ(step(driver, "get PtPaneAnalog_IO realized"), "1");

  // The button's next click turns M-mode on, as its text says.
  step(driver, "click PtButtonModeM");
  step(driver, "wait widget PtButtonModeM text_string Trend 30000");
  step(driver, "wait pulse 20 30000");
  EXPECT_EQ(lastModeMFrame(0), 1);
  step(driver, "click PtButtonModeM");
  step(driver, "wait pulse 5 30000");
  EXPECT_EQ(step(driver, "get PtButtonModeM text_string"), "Mode M");

  // Back and forth between the modules: one analog pane, one histogram.
  for (int round = 0; round < 2; ++round) {
    chooseModule(driver, "PtLabelMenuDialogSelectModuleED");
    step(driver, "wait widget PtPaneHisto realized 1 30000");
    chooseModule(driver, "PtLabelMenuDialogSelectModuleAnalogIO");
    step(driver, "wait widget PtPaneAnalog_IO realized 1 30000");
  }
  EXPECT_EQ(step(driver, "get PtPaneAnalog_IO count"), "1");
  EXPECT_EQ(step(driver, "get PtPaneHisto count"), "1");
  driver("quit 0");  // the program ends without a reply
  EXPECT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
}

// A device without the analog inputs offers only emboli detection.
TEST_F(ModuleProgram, WithoutTheAnalogInputsTheMenuOffersOnlyEmboliDetection) {
  start(false);
  guitest::DriverSocket driver((root_ / "driver.sock").string(), std::chrono::seconds(30), 90);
  step(driver, "wait widget monitoring realized 1 30000");
  step(driver, "wait pulse 20 30000");
  step(driver, "click PtButtonSelectModule");
  step(driver, "wait widget PtLabelMenuDialogSelectModuleED realized 1 30000");
  EXPECT_NE(driver("get PtLabelMenuDialogSelectModuleAnalogIO realized"), "ok 1") << "Analog I/O offered";
  step(driver, "click PtLabelMenuDialogSelectModuleED");
  step(driver, "wait widget monitoring blocked 0 30000");
  // The pop-up menu's module entry offers the same.
  step(driver, "click PtMenuButtonDialog");
  step(driver, "wait widget PtLabelMenuDialogSelectModule realized 1 30000");
  step(driver, "click PtLabelMenuDialogSelectModule");
  step(driver, "wait widget PtLabelMenuDialogSelectModuleED realized 1 30000");
  EXPECT_NE(driver("get PtLabelMenuDialogSelectModuleAnalogIO realized"), "ok 1") << "Analog I/O offered";
  driver("quit 0");  // the program ends without a reply
  EXPECT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
}

}  // namespace
