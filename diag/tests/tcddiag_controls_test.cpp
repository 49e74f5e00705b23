// The Doppler window's controls driven in the real program on the simulated
// board: the M-mode module, the gate moved by its rectangle, and the vessel
// bar dragged to another vessel.
#include <gtest/gtest.h>

#include <string>

#include "devlib/board_channel.h"
#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::parseLog;
using tcddiag_process::Program;

class TcddiagControlsTest : public ProgramRootTest {
 protected:
  // Board frames with this command code since log line `from`.
  static int framesOf(const Program& p, uint32_t code, size_t from) {
    const auto log = parseLog(p.boardLog());
    int n = 0;
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].kind == "frame" && log[i].fields.size() > 1 && log[i].fields[1] == code) ++n;
    return n;
  }
  static size_t logLines(const Program& p) { return parseLog(p.boardLog()).size(); }
};

TEST_F(TcddiagControlsTest, ModeMModuleGateDragAndVesselBar) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();

  // The M-mode module replaces the contralateral pane.
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok M-mode");
  ASSERT_EQ(p.driver("click PtButtonModeM"), "ok");
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok Vis-a-vis");
  ASSERT_EQ(p.driver("get PtRawTrendModeM realized"), "ok 1") << p.output();
  const std::string depthBefore = p.driver("get PtLabelDeepValDopp text_string");

  // The gate starts at the bottom of the M-mode window: dragged up, it goes
  // shallower on the board.
  const size_t mark = logLines(p);
  ASSERT_EQ(p.driver("drag PtRectDepthModeM 0 -40"), "ok");
  EXPECT_GE(framesOf(p, CMD_DEPTH_RELATIVE, mark), 1);
  EXPECT_NE(p.driver("get PtLabelDeepValDopp text_string"), depthBefore);

  // Back to the contralateral pane: the module's widgets are gone.
  ASSERT_EQ(p.driver("click PtButtonModeM"), "ok");
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok Mode M");
  EXPECT_NE(p.driver("get PtRawTrendModeM realized"), "ok 1");

  // The vessel bar dragged to its right end launches the last vessel.
  EXPECT_EQ(p.driver("get PtProgressProto gauge_value"), "ok 1");
  ASSERT_EQ(p.driver("drag PtProgressProto 150 0"), "ok");
  EXPECT_EQ(p.driver("wait widget PtProgressProto gauge_value 3 30000"), "ok");
  EXPECT_EQ(p.driver("get PtLabelVaisseauDopp text_string"), "ok BA");
}

}  // namespace
