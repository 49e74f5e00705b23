// The spectra of a four-gate monitoring after each dialog and menu of the
// window closes, opened and closed with the mouse and keys as an operator
// does: live, the pane shows the sweep as it stands, its envelope and beat
// markers drawn; frozen, the page it showed before. Measured on screenshots
// of the first gate's spectrum.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/display/envelope_trace.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;

// A way into a dialog or menu and out of it, as clicks and keys.
struct Dialog {
  const char* name;
  std::vector<std::string> open;  // the last line waits for the dialog
  std::vector<std::string> close;
  bool frozenToo = true;  // also offered on a frozen recording
};

std::vector<std::string> fromMenu(const std::string& item, const std::string& shown) {
  return {"click PtMenuButtonDialog", "wait widget " + item + " realized 1 30000", "click " + item,
          "wait widget " + shown + " realized 1 30000"};
}

const std::vector<Dialog>& dialogs() {
  static const std::vector<Dialog> all = {
      {"display parameters", fromMenu("PtLabelMenuDialogSpectrum", "PtButtonOKParamAff"), {"click PtButtonOKParamAff"}},
      {"vessel editor", fromMenu("PtLabelMenuDialogVessel", "PtButtonEditOk"), {"key Escape"}},
      {"emboli levels", fromMenu("PtLabelMenuDialogParamModule", "PtButtonCancelEmboleLevel"),
       {"click PtButtonCancelEmboleLevel"}},
      {"save configuration", fromMenu("PtLabelMenuDialogSaveConfiguration", "PtTextNameConfig"), {"key Escape"}},
      {"probe parameters", fromMenu("PtLabelMenuDialogSonde", "PtButtonCancelMenuSonde"),
       {"click PtButtonCancelMenuSonde"}},
      {"module menu",
       {"click PtButtonSelectModule", "wait widget PtLabelMenuDialogSelectModuleED realized 1 30000"},
       {"click PtLabelMenuDialogSelectModuleED"}, false},
  };
  return all;
}

class DialogRedraw : public monitor_test::ProgramChildTest {
 protected:
  DialogRedraw() : ProgramChildTest("tcd-dialog-redraw-") {}

  void SetUp() override {
    ProgramChildTest::SetUp();
    monitor_test::writeCards(root_);
    monitor_test::writeDefaultPreset(root_, 8, "Four");
    pid_ = monitor_test::startMonitorProgram(root_, {"1", "Four"}, "socket:" + (root_ / "driver.sock").string(),
                                             "gate all hr=72\n");
    ASSERT_GT(pid_, 0);
    driver_ = std::make_unique<guitest::DriverSocket>((root_ / "driver.sock").string(), std::chrono::seconds(30), 90);
    step("wait widget monitoring realized 1 30000");
    step("wait widget PtButtonStartMonitoring blocked 0 30000");
    // The first gate's spectrum: the first of the window's spectrum widgets.
    const auto pane = area("monitoring/PtPaneSpectre"), raw = area("monitoring/PtRawSpectre");
    spectrum_ = {pane[0] + raw[0], pane[1] + raw[1], raw[2], raw[3]};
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
  void steps(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) step(l);
  }
  std::array<int, 4> area(const std::string& name) {
    std::array<int, 4> a{};
    std::istringstream in(step("get " + name + " area"));
    for (int& v : a) {
      std::string n;
      std::getline(in, n, ',');
      v = std::atoi(n.c_str());
    }
    return a;
  }
  std::string shot(const std::string& name) {
    const std::string path = (root_ / (name + ".png")).string();
    step("screenshot " + path);
    return path;
  }
  // Share of the spectrum's pixel columns where the two screenshots differ.
  double changedColumns(const std::string& a, const std::string& b) {
    guitest::Screen sa(a), sb(b);
    if (!sa.ok() || !sb.ok()) return -1;
    int changed = 0;
    for (int x = spectrum_[0]; x < spectrum_[0] + spectrum_[2]; ++x) {
      bool differs = false;
      for (int y = spectrum_[1]; y < spectrum_[1] + spectrum_[3] && !differs; ++y) differs = sa.at(x, y) != sb.at(x, y);
      changed += differs;
    }
    return double(changed) / spectrum_[2];
  }
  // Share of the spectrum's pixel columns crossed by the envelope.
  double envelopeColumns(const std::string& png) {
    guitest::Screen s(png);
    if (!s.ok()) return -1;
    int drawn = 0;
    for (int x = spectrum_[0]; x < spectrum_[0] + spectrum_[2]; ++x) {
      bool on = false;
      for (int y = spectrum_[1]; y < spectrum_[1] + spectrum_[3] && !on; ++y) on = s.at(x, y) == kColorEnvelope;
      drawn += on;
    }
    return double(drawn) / spectrum_[2];
  }

  std::unique_ptr<guitest::DriverSocket> driver_;
  std::array<int, 4> spectrum_{};
};

// Live: each dialog is held open longer than a sweep; once it closes, the
// first drawing shows the sweep as it stands (the columns received meanwhile
// with their envelope and beat markers), not the picture of before the
// dialog, whose last beats never got their markers.
TEST_F(DialogRedraw, LiveSpectraShowTheSweepAsItStandsOnceADialogCloses) {
  step("wait pulse 400 30000");
  for (const Dialog& d : dialogs()) {
    SCOPED_TRACE(d.name);
    const std::string before = shot("before");
    steps(d.open);
    step("wait pulse 500 30000");  // longer than a sweep of the small panes
    steps(d.close);
    step("wait widget monitoring blocked 0 30000");
    step("wait pulse 2 30000");
    const std::string after = shot("after");
    EXPECT_GT(changedColumns(before, after), 0.9) << "the pane still shows the sweep of before the dialog";
    EXPECT_GT(envelopeColumns(after), 0.9) << "the envelope is missing";
    step("wait pulse 100 30000");
  }
}

// Frozen: each dialog gives the page back as it was.
TEST_F(DialogRedraw, FrozenSpectraKeepTheirPageOnceADialogCloses) {
  step("wait pulse 400 30000");
  step("click PtButtonPedale1");
  step("wait widget PtButtonPedale1 text_string Preview 30000");
  for (const Dialog& d : dialogs()) {
    if (!d.frozenToo) continue;
    SCOPED_TRACE(d.name);
    const std::string before = shot("before");
    EXPECT_GT(envelopeColumns(before), 0.9) << "the frozen page shows no envelope";
    steps(d.open);
    steps(d.close);
    step("wait widget monitoring blocked 0 30000");
    const std::string after = shot("after");
    EXPECT_EQ(changedColumns(before, after), 0.0) << "the frozen page changed";
  }
}

}  // namespace
