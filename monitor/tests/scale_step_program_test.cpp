// tcdmonitor on the board's own flow while the clinician steps the velocity
// scale with F10 and F9: the first gate's index labels, read once a beat,
// keep the flow's values through each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"

namespace {

class ScaleStepProgram : public monitor_test::ProgramChildTest {
 protected:
  ScaleStepProgram() : ProgramChildTest("tcd-scale-step-") {}
};

double medianOf(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Beats read before a step up, after it, and after a step back down: every
// reading of HR, Vs, Vd and Vm is the flow's (a beat that straddled a step
// read some 30 % high on every gate: Vs 85 / Vd 30 / Vm 43 for 65 / 23 / 34).
TEST_F(ScaleStepProgram, IndexLabelsKeepTheFlowsValuesThroughEachScaleStep) {
  monitor_test::writeDefaultPreset(root_, 8, "FourGates");
  constexpr int kPeriod = 167;  // columns a beat at 72 a minute
  constexpr int kReadings = 8;  // beats read before each step and after the last
  std::string script = "wait widget monitoring realized 1 30000\nwait pulse 1200 60000\n";
  for (const char* step : {"", "key F10\n", "key F9\n"}) {
    script += step;
    for (int k = 0; k < kReadings; ++k) {
      for (int i = 0; i < 4; ++i) script += "get PtLabelIndexValue" + std::to_string(i) + " text_string\n";
      script += "wait pulse " + std::to_string(kPeriod) + " 60000\n";
    }
  }
  script += "quit 0\n";
  pid_ = monitor_test::startMonitorProgram(root_, {"1", "FourGates"}, script, "mode fast\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 180000), 0) << out();
  // The board was told of both steps: its PRF up a step and back.
  std::vector<unsigned> prfs;
  for (const monitor_test::BoardFrame& f : monitor_test::boardFrameRecords(root_ / "board.log"))
    if (f.code == 16) prfs.push_back(f.arg);
  prfs.erase(std::unique(prfs.begin(), prfs.end()), prfs.end());
  ASSERT_GE(prfs.size(), 3u);
  EXPECT_EQ(prfs[prfs.size() - 1], prfs[prfs.size() - 3]);
  EXPECT_NE(prfs[prfs.size() - 1], prfs[prfs.size() - 2]);
  const std::string o = out();
  std::vector<double> readings[4];
  std::istringstream lines(o);
  for (std::string line; std::getline(lines, line);) {
    const std::string key = "get PtLabelIndexValue";
    const size_t at = line.find(key), value = line.find("text_string -> ok ");
    if (at == std::string::npos || value == std::string::npos) continue;
    readings[line[at + key.size()] - '0'].push_back(std::atof(line.c_str() + value + 18));
  }
  for (int i = 0; i < 4; ++i) ASSERT_EQ(readings[i].size(), size_t(3 * kReadings)) << o;
  const char* names[4] = {"HR", "Vs", "Vd", "Vm"};
  for (int i = 0; i < 4; ++i) {
    const std::vector<double> before(readings[i].begin() + 2, readings[i].begin() + kReadings);
    const double flow = medianOf(before);
    ASSERT_GT(flow, 0.0) << names[i];
    for (size_t k = 2; k < readings[i].size(); ++k)
      EXPECT_NEAR(readings[i][k], flow, 0.1 * flow + 1.0) << names[i] << ", beat " << k;
  }
}

}  // namespace
