// tcddiag on the simulated board driven by its keys as a user would: PC
// keys and front keys (the test driver's "front" modifier, and codes the
// board raises) through the Doppler window's key handler, with the board
// commands each key sends read back from the board log.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "devlib/board_channel.h"
#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::parseLog;
using tcddiag_process::Program;

class DopplerKeysProgram : public ProgramRootTest {
 protected:
  // Command codes of the board frames from log line `from` on.
  static std::vector<uint32_t> framesSince(const Program& p, size_t from) {
    const auto log = parseLog(p.boardLog());
    std::vector<uint32_t> codes;
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].source == "board" && log[i].kind == "frame" && log[i].fields.size() > 1) codes.push_back(log[i].fields[1]);
    return codes;
  }
  static size_t logLines(const Program& p) { return parseLog(p.boardLog()).size(); }
  static bool has(const std::vector<uint32_t>& codes, uint32_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }
  static std::string text(const std::vector<uint32_t>& codes) {
    std::string s;
    for (uint32_t c : codes) s += std::to_string(c) + " ";
    return s;
  }
  // A key pressed and the board frames it brought.
  static std::vector<uint32_t> press(Program& p, const std::string& key) {
    const size_t mark = logLines(p);
    EXPECT_EQ(p.driver("key " + key), "ok") << key;
    return framesSince(p, mark);
  }
  static void end(Program& p) {
    ASSERT_TRUE(p.signal(SIGTERM));
    EXPECT_EQ(p.waitExit(), 255);
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(DopplerKeysProgram, AVesselDrivenByKeys) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();
  EXPECT_EQ(p.driver("get PtLabelInstruDopp text_string"), "ok Transcranial 2MHz");

  // Probe: next from the front keyboard, then from the PC, then previous.
  std::vector<uint32_t> f = press(p, "0xF0D2 front");
  EXPECT_TRUE(has(f, CMD_SOUND) && has(f, CMD_CONFIG_SONDE) && has(f, CMD_START_FFT)) << text(f);
  EXPECT_EQ(p.driver("get PtLabelInstruDopp text_string"), "ok Doppler 4MHz");
  press(p, "K");
  EXPECT_EQ(p.driver("get PtLabelInstruDopp text_string"), "ok Doppler 8MHz");
  f = press(p, "0xF0D3 front");
  EXPECT_TRUE(has(f, CMD_CONFIG_SONDE)) << text(f);
  EXPECT_EQ(p.driver("get PtLabelInstruDopp text_string"), "ok Doppler 4MHz");
  // The front-only previous-probe symbol from the PC keyboard does nothing.
  EXPECT_TRUE(press(p, "0xF0D3").empty());
  EXPECT_EQ(p.driver("get PtLabelInstruDopp text_string"), "ok Doppler 4MHz");
  ASSERT_TRUE(waitColumns(p, columns(p), 50)) << p.output();

  // Depth, gate, power and gain, each with its label and its commands.
  const std::string depth = p.driver("get PtLabelDeepValDopp text_string");
  f = press(p, "Y");
  EXPECT_TRUE(has(f, CMD_DEPTH_MODE_M) && has(f, CMD_RESOLUTION)) << text(f);
  EXPECT_NE(p.driver("get PtLabelDeepValDopp text_string"), depth);
  const std::string gate = p.driver("get PtLabelWindowValDopp text_string");
  f = press(p, "0xF0CC front");
  EXPECT_TRUE(has(f, CMD_WINDOW)) << text(f);
  EXPECT_NE(p.driver("get PtLabelWindowValDopp text_string"), gate);
  const std::string power = p.driver("get PtLabelPowerValDopp text_string");
  f = press(p, "P");
  EXPECT_TRUE(has(f, CMD_POWER)) << text(f);
  EXPECT_NE(p.driver("get PtLabelPowerValDopp text_string"), power);
  const std::string gain = p.driver("get PtLabelGainValue text_string");
  EXPECT_TRUE(press(p, "F8").empty()) << "the gain is the display's";
  EXPECT_NE(p.driver("get PtLabelGainValue text_string"), gain);
  f = press(p, "F11");
  EXPECT_TRUE(has(f, CMD_FILTRE)) << text(f);

  // F4: the M-mode module, then Tab gives it the depth keys.
  f = press(p, "F4");
  EXPECT_TRUE(has(f, CMD_MODE_M) && has(f, CMD_START_FFT)) << text(f);
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok Vis-a-vis");
  press(p, "Tab");
  // The window moves one way or the other, whichever its limits leave open.
  f = press(p, "0xF0CA front");
  const std::vector<uint32_t> g = press(p, "0xF0CB front");
  f.insert(f.end(), g.begin(), g.end());
  EXPECT_TRUE(has(f, CMD_DEPTH_MODE_M) && has(f, CMD_DEPTH_RELATIVE)) << text(f);
  if (const char* keep = std::getenv("TCD_KEEP_SHOTS")) p.driver(std::string("screenshot ") + keep + "/keys_modem.png");
  press(p, "F4");
  EXPECT_EQ(p.driver("get PtButtonModeM text_string"), "ok Mode M");

  // Freeze with more than a page acquired: the key goes on to the
  // examination commands.
  ASSERT_TRUE(waitColumns(p, columns(p), 1100)) << p.output();
  f = press(p, "space");
  EXPECT_TRUE(has(f, CMD_STOP_FFT)) << text(f);
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");

  // Scroll the frozen spectrum: the time scale follows; no board traffic.
  const std::string time = p.driver("get PtLabelEchTps00Div text_string");
  EXPECT_NE(time, "ok 0.0s");
  EXPECT_TRUE(press(p, "Home").empty());
  EXPECT_EQ(p.driver("get PtLabelEchTps00Div text_string"), "ok 0.0s");
  press(p, "Right front");
  EXPECT_EQ(p.driver("get PtLabelEchTps00Div text_string"), "ok 0.1s");
  press(p, "End");
  EXPECT_EQ(p.driver("get PtLabelEchTps00Div text_string"), time);
  // The sweep speed: two columns a pixel, twice the time a division.
  const auto division = [&] {
    const std::string a = p.driver("get PtLabelEchTps00Div text_string"), b = p.driver("get PtLabelEchTps1Div text_string");
    return std::atof(b.c_str() + 3) - std::atof(a.c_str() + 3);
  };
  // The protocol's speed code 1 is none of the four: the first press gives
  // code 0, one column a pixel.
  EXPECT_NEAR(division(), 1.0, 0.01);
  EXPECT_TRUE(press(p, "F3").empty());
  EXPECT_NEAR(division(), 1.0, 0.01);
  EXPECT_TRUE(press(p, "0xF0C0 front").empty());
  EXPECT_NEAR(division(), 2.0, 0.01);

  // Cursors on: Up moves the active speed cursor, Tab switches to the other.
  ASSERT_EQ(p.driver("click PtButtonCurseurAuto"), "ok");
  const std::string c0 = p.driver("get PtTextSpeedValue0 text_string");
  const std::string c1 = p.driver("get PtTextSpeedValue1 text_string");
  press(p, "Up");
  press(p, "Up");
  EXPECT_NE(p.driver("get PtTextSpeedValue0 text_string"), c0);
  const std::string c0Moved = p.driver("get PtTextSpeedValue0 text_string");
  press(p, "Tab");
  press(p, "Up");
  press(p, "0xF052 front");
  EXPECT_NE(p.driver("get PtTextSpeedValue1 text_string"), c1);
  EXPECT_EQ(p.driver("get PtTextSpeedValue0 text_string"), c0Moved);
  // The live-only keys go on when frozen: nothing reaches the board.
  EXPECT_TRUE(press(p, "P").empty());
  EXPECT_TRUE(press(p, "Y").empty());
  end(p);
}

// Front keys the board raises while a key's commands wait for the board are
// not turned into key events: with the power command unanswered (two 100 ms
// waits each), a front power key holds the keys off for 200 ms, and the keys
// 20 ms apart behind it (20 ms after the last key or frame) are dropped.
TEST_F(DopplerKeysProgram, FrontKeysDuringAKeysCommandsAreDropped) {
  writeThreeVesselProtocol();
  std::string scenario = "fault no_answer code=34\n";
  // The first key once the window has started the FFT and the board has
  // gone quiet (a loaded machine may start late), the others 20 ms after
  // the last key or frame.
  const int keys = 50;
  scenario += "key after_frame=" + std::to_string(CMD_START_FFT) + " quiet_ms=1000 code=49\n";
  for (int k = 1; k < keys; ++k) scenario += "key quiet_ms=20 code=49\n";
  Program p(root_, {"1", "Three"}, scenario);
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  // Wait for the board to have raised every key.
  const auto raised = [&] {
    int n = 0;
    for (const auto& l : parseLog(p.boardLog())) n += l.source == "board" && l.kind == "key";
    return n;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (raised() < keys && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(raised(), keys) << p.output();
  ASSERT_EQ(p.driver("wait pulse 20 30000").rfind("ok", 0), 0u) << p.output();
  end(p);

  // Each key taken is one "cmd" line and one unanswered power command (two
  // frames). Over the second of keys about five fit; without the hold-off
  // every key would be taken. Bound generously: a loaded machine may start
  // a key's commands late, and keys before it then still pass.
  const std::string out = p.output();
  const int taken = count(out, "cmd K_POWERPLUS");
  EXPECT_GE(taken, 1) << out;
  EXPECT_LE(taken, keys / 2) << out;
  const auto log = parseLog(p.boardLog());
  size_t firstKey = 0;
  while (firstKey < log.size() && !(log[firstKey].source == "board" && log[firstKey].kind == "key")) ++firstKey;
  int powerFrames = 0;
  const std::vector<uint32_t> after = framesSince(p, firstKey);
  for (uint32_t c : after) powerFrames += c == CMD_POWER;
  EXPECT_EQ(powerFrames, 2 * taken) << text(after);
}

}  // namespace
