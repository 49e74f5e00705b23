// tcddiag's M-mode module as a clinician uses it: after every change its
// depth field, depth scale, gate rectangle and slider thumb show the depths
// the board was sent (read from the simulated board's log); Return typed
// into the depth field applies the depth and nothing else; the parameter
// dialog's Zoom Yes and No are one choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/records/probe_physics.h"
#include "devlib/board_channel.h"
#include "devlib/board_tables.h"
#include "diag/tests/modem_pane.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using modem_pane::areaOf;
using modem_pane::rectMiddle;
using modem_pane::thumbMiddle;
using tcddiag_process::parseLog;
using tcddiag_process::Program;

constexpr int kProbe = 2;  // the protocol's probe, MHz

// The last argument the board was sent with each command code.
struct Sent {
  int depthModeM = -1, relative = -1, window = -1, pulses = -1, frames41 = 0;
};
Sent sentTo(const Program& p) {
  Sent s;
  for (const auto& l : parseLog(p.boardLog())) {
    if (l.source != "board" || l.kind != "frame" || l.fields.size() < 3) continue;
    const int arg = int(l.fields[2]);
    switch (l.fields[1]) {
      case CMD_DEPTH_MODE_M:
        s.depthModeM = arg;
        ++s.frames41;
        break;
      case CMD_DEPTH_RELATIVE: s.relative = arg; break;
      case CMD_WINDOW: s.window = arg; break;
      case CMD_NB_PULSE: s.pulses = arg; break;
      default: break;
    }
  }
  return s;
}

class ModeMDepthsProgram : public ModeMProgramTest {
 protected:
  // The module against what the board was sent, zoomed or not.
  static void expectShowsWhatTheBoardGot(Program& p, bool zoom) {
    const Sent s = sentTo(p);
    ASSERT_GE(s.depthModeM, 0);
    const double mm = getCoefPtMM(kProbe);
    const int minDepth = getDepthMinProbe(kProbe), maxDepth = getDepthMaxProbe(kProbe);
    char text[32];
    std::snprintf(text, sizeof text, "%g", s.depthModeM * mm);
    EXPECT_EQ(p.driver("get PtNumericFloatDisplayDepthModeM numeric_value"), std::string("ok ") + text)
        << "the board's M-mode depth: " << s.depthModeM << " steps";
    const int origin = zoom ? s.depthModeM : minDepth;
    std::snprintf(text, sizeof text, "%1.0f mm", origin * mm);
    EXPECT_EQ(p.driver("get PtLabelDepth0ModeM text_string"), std::string("ok ") + text);
    // The gate the board was sent: its window's top, the gate's place in it.
    const int halfDelta = s.pulses / 4 / 2;
    const double gate = s.depthModeM + s.relative + s.window / 2 - halfDelta;
    const double scale = zoom ? 8.0 : 256.0 / (maxDepth - minDepth);
    int raw[4];
    ASSERT_TRUE(areaOf(p, "PtRawDepthModeM", raw));
    EXPECT_NEAR(rectMiddle(p), raw[1] + scale * (gate - origin) + halfDelta, 2)
        << "the gate at " << gate << " steps";
    EXPECT_NEAR(thumbMiddle(p), rectMiddle(p), 3);
  }
};

TEST_F(ModeMDepthsProgram, FieldScaleGateAndThumbShowWhatTheBoardWasSentAfterEveryChange) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();

  struct Step {
    const char* name;
    std::vector<std::string> commands;
    bool zoom;
    bool live;
  };
  const Step steps[] = {
      {"switched on by its button", {"click PtButtonModeM"}, false, true},
      {"zoomed in by Z", {"key Z"}, true, true},
      {"gate made deeper by its key", {"key Y", "key Y"}, true, true},
      // Return applies the depth typed and adds no vessel.
      {"M-mode depth typed into its field",
       {"click PtNumericFloatDisplayDepthModeM 20 10", "type 40", "key Return"}, true, true},
      {"zoomed out by Z", {"key Z"}, false, true},
      {"next vessel launched", {"key space", "click PtButtonFreezeSaveDopp"}, false, true},
      // A depth being typed when the vessel is frozen is not taken.
      {"frozen with a depth being typed",
       {"click PtNumericFloatDisplayDepthModeM 20 10", "type 6", "key space", "key Return"}, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int framesBefore = sentTo(p).frames41;
    for (const std::string& c : step.commands) ASSERT_EQ(p.driver(c), "ok") << c << "\n" << p.output();
    if (step.live) ASSERT_TRUE(waitColumns(p, columns(p), 20)) << p.output();
    ASSERT_NO_FATAL_FAILURE(expectShowsWhatTheBoardGot(p, step.zoom));
    // Still the protocol's three vessels, and the module on.
    EXPECT_EQ(p.driver("get PtProgressProto numeric_suffix"), "ok /3");
    EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok Vis-a-vis");
    if (!step.live) {
      EXPECT_EQ(sentTo(p).frames41, framesBefore) << "nothing goes to the board when frozen";
      EXPECT_EQ(p.driver("get PtNumericFloatDisplayDepthModeM blocked"), "ok 1");
      EXPECT_NE(p.driver("get editVaisseau realized"), "ok 1") << "Return renamed the vessel";
    }
  }
}

TEST_F(ModeMDepthsProgram, ZoomYesAndNoOfTheParameterDialogAreOneChoice) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_NO_FATAL_FAILURE(liveWithModeM(p));
  const auto choose = [&p](const char* toggle, const char* other) {
    ASSERT_EQ(p.driver("dclick PtLabelMsgSpeedLimitations"), "ok");
    ASSERT_EQ(p.driver("wait widget dialogParamModeM realized 1 30000"), "ok") << p.output();
    ASSERT_EQ(p.driver(std::string("click ") + toggle), "ok");
    EXPECT_EQ(p.driver(std::string("get ") + toggle + " set"), "ok 1");
    EXPECT_EQ(p.driver(std::string("get ") + other + " set"), "ok 0");
    ASSERT_EQ(p.driver("click PtButtonOkDepthModeM"), "ok");
    ASSERT_EQ(p.driver("wait widget doppler blocked 0 30000"), "ok") << p.output();
  };
  choose("PtToggleButtonZoomModeMYes", "PtToggleButtonZoomModeMNo");
  ASSERT_NO_FATAL_FAILURE(expectShowsWhatTheBoardGot(p, true));
  choose("PtToggleButtonZoomModeMNo", "PtToggleButtonZoomModeMYes");
  ASSERT_NO_FATAL_FAILURE(expectShowsWhatTheBoardGot(p, false));
}

}  // namespace
