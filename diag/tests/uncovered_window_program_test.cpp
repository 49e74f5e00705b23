// What a window of tcddiag leaves uncovered when it goes is the Doppler
// window again on the screen: the review and the snapshot view closed by
// their Return button, the pop-up menu, and the dialogs of the Doppler
// window, each opened and closed as a clinician does. (The volume dialog has
// no button on this device: the keyboard controller drives the loudspeaker.)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "diag/tests/program_root.h"
#include "diag/tests/screen_regions.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using screen_regions::parseArea;
using tcddiag_process::Program;

class UncoveredWindowProgram : public ProgramRootTest {
 protected:
  // Share of the screen's pixels over area a that are the Doppler window's
  // own (what it holds, drawn by itself), the window being frozen.
  double shownAsTheWindow(Program& p, const int a[4]) {
    const std::string screen = root_ + "/screen.png", window = root_ + "/window.png";
    if (p.driver("screenshot " + screen) != "ok" || p.driver("snapshot doppler " + window) != "ok") return -1;
    const guitest::Screen s(screen), w(window);
    if (!s.ok() || !w.ok()) return -1;
    return sameShare(s, w, a);
  }
  // Waits until the window is no longer shown (unrealized or destroyed).
  static bool gone(Program& p, const std::string& window) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (p.driver("get " + window + " realized") == "ok 1" && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    return p.driver("get " + window + " realized") != "ok 1";
  }
  static double sameShare(const guitest::Screen& s, const guitest::Screen& w, const int a[4]) {
    int same = 0, all = 0;
    for (int y = std::max(a[1], 0); y < a[1] + a[3] && y < s.height() && y < w.height(); ++y)
      for (int x = std::max(a[0], 0); x < a[0] + a[2] && x < s.width() && x < w.width(); ++x, ++all)
        same += s.at(x, y) == w.at(x, y);
    return all ? double(same) / all : 0.0;
  }
};

TEST_F(UncoveredWindowProgram, WhatEachWindowLeavesShowsTheDopplerWindowAgain) {
  writePatientAndUser();
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 400)) << p.output();
  ASSERT_EQ(p.driver("key space"), "ok");

  struct Case {
    const char* name;
    std::vector<std::string> open;
    const char* window;  // what stands over the Doppler window
    std::vector<std::string> close;
  };
  const Case cases[] = {
      {"pop-up menu, left by a click beside it", {"click PtMenuButtonDialog"}, "PtMenuDialog",
       {"click PtLabelGainValue"}},
      {"probe dialog from the menu", {"click PtMenuButtonDialog", "click PtLabelMenuDialogSonde"}, "Sonde",
       {"click PtButtonCancelMenuSonde"}},
      {"display dialog from the menu", {"click PtMenuButtonDialog", "click PtLabelMenuDialogSpectrum"}, "Affichage",
       {"click PtButtonOKAff"}},
      {"next vessel's set-up from the menu", {"click PtMenuButtonDialog", "click PtLabelMenuDialogAddNextVessel"},
       "addSameNext", {"click PtButtonAddNextVesselCancel"}},
      {"vessel dialog", {"key Return"}, "editVaisseau", {"click PtButtonCancelV"}},
      {"M-mode dialog", {"click PtButtonModeM", "dclick PtLabelMsgSpeedLimitations"}, "dialogParamModeM",
       {"click PtButtonCancelDepthModeM", "click PtButtonModeM"}},
      {"review", {"click PtButtonPreviewDopp"}, "presentation", {"click PtButtonReturntoExam"}},
      {"snapshot view", {"click PtButtonSnapshot"}, "presentation", {"click PtButtonReturntoExam"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& command : c.open) ASSERT_EQ(p.driver(command), "ok") << command << "\n" << p.output();
    ASSERT_EQ(p.driver(std::string("wait widget ") + c.window + " realized 1 30000"), "ok") << p.output();
    int a[4];
    ASSERT_TRUE(parseArea(p.driver(std::string("get ") + c.window + " area"), a));
    for (const std::string& command : c.close) ASSERT_EQ(p.driver(command), "ok") << command << "\n" << p.output();
    ASSERT_TRUE(gone(p, c.window)) << p.output();
    ASSERT_EQ(p.driver("wait widget doppler blocked 0 30000"), "ok") << p.output();
    EXPECT_GE(shownAsTheWindow(p, a), 0.99) << "where it stood: " << a[0] << "," << a[1] << " " << a[2] << "x"
                                            << a[3];
  }
}

}  // namespace
