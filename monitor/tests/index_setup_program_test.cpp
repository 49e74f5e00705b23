// tcdmonitor's index set-up as an operator meets it: an index put into a
// trend with a click on its pane, then changed for another in the display
// dialog's index box. Checked in the trend's points and the pane's caption.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"

namespace {

std::vector<int> numbersOf(const std::string& text) {
  std::vector<int> v;
  std::istringstream in(text);
  for (std::string n; std::getline(in, n, ',');) v.push_back(std::atoi(n.c_str()));
  return v;
}

std::vector<std::string> itemsOf(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, '|');) v.push_back(item);
  return v;
}

class IndexSetup : public monitor_test::ProgramChildTest {
 protected:
  IndexSetup() : ProgramChildTest("tcd-index-setup-") {}

  void SetUp() override {
    ProgramChildTest::SetUp();
    monitor_test::writeCards(root_);
    monitor_test::writeDefaultPreset(root_, 1, "One");
    pid_ = monitor_test::startMonitorProgram(root_, {"1", "One"}, "socket:" + (root_ / "driver.sock").string(),
                                             "gate all hr=72\n");
    ASSERT_GT(pid_, 0);
    driver_ = std::make_unique<guitest::DriverSocket>((root_ / "driver.sock").string(), std::chrono::seconds(30), 90);
    step("wait widget monitoring realized 1 30000");
    step("wait widget PtButtonStartMonitoring blocked 0 30000");
  }
  void TearDown() override {
    if (driver_) (*driver_)("quit 0");
    driver_.reset();
    ProgramChildTest::TearDown();
  }
  std::string step(const std::string& line) {
    const std::string reply = (*driver_)(line);
    EXPECT_EQ(reply.rfind("ok", 0), 0u) << line << " -> " << reply << "\n" << out();
    return reply.size() > 3 ? reply.substr(3) : std::string();
  }
  // The first index box's item (1-based) that names `index`, or 0.
  int itemNaming(const std::string& index) {
    const std::vector<std::string> items = itemsOf(step("get PtComboBoxIndex0 items"));
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].find(index) != std::string::npos) return int(i) + 1;
    return 0;
  }

  std::unique_ptr<guitest::DriverSocket> driver_;
};

// The first index (heart rate) is trended for some seconds, then changed for
// the pulsatility index in the display dialog: the trend's past seconds were
// heart rates, which the new index's scale must not show as pulsatility (on
// the PI scale they all read at the top); the pane is captioned "PI".
TEST_F(IndexSetup, ChangingATrendedIndexLeavesNoneOfTheOldIndexsSecondsOnTheNewScale) {
  step("click PtPaneIndexName0_1");
  step("wait widget PtLabelTrendIndex0 text_string H.R 30000");
  step("wait pulse 1400 60000");  // seven trend seconds
  const std::vector<int> heartRate = numbersOf(step("get PtTrendIndex0 trend_points"));
  ASSERT_GE(heartRate.size(), 5u);
  // The slot, never used in the preset, follows the forward flow the pane shows.
  EXPECT_GT(heartRate.back(), 0) << "the trend of the heart rate reads nothing";

  step("click PtMenuButtonDialog");
  step("wait widget PtLabelMenuDialogSpectrum realized 1 30000");
  step("click PtLabelMenuDialogSpectrum");
  step("wait widget PtButtonOKParamAff realized 1 30000");
  const int pi = itemNaming("Pulsatility");
  ASSERT_GT(pi, 0) << step("get PtComboBoxIndex0 items");
  step("select PtComboBoxIndex0 " + std::to_string(pi));
  step("click PtButtonOKParamAff");
  step("wait widget monitoring blocked 0 30000");
  EXPECT_EQ(step("get PtLabelTrendIndex0 text_string"), "PI");
  const std::vector<int> after = numbersOf(step("get PtTrendIndex0 trend_points"));
  ASSERT_GE(after.size(), heartRate.size());
  for (size_t i = 0; i < heartRate.size(); ++i)
    EXPECT_EQ(after[i], 0) << "second " << i << " shows the heart rate on the PI scale";
  // The pane names its index with the next values shown: a unitless index alone.
  step("wait widget PtPaneIndexName0_1 title PI 30000");
}

}  // namespace
