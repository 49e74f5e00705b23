// tcdmonitor on the simulated board driven from its keys as a user would:
// front-keyboard codes scheduled in the board scenario and PC keys from the
// test driver reach the monitoring window's key handler, whose controls
// show in the board log, on the keyboard controller and on the labels.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"

namespace {

namespace fs = std::filesystem;

class KeyProgram : public monitor_test::ProgramChildTest {
 protected:
  KeyProgram() : ProgramChildTest("tcd-key-proc-") {}

  // Preset "Keys": configuration 8, two 2 MHz probes with two gates each.
  void writePreset() { monitor_test::writeDefaultPreset(root_, 8, "Keys"); }
  void start(const std::string& scenario, const std::string& driver) {
    pid_ = monitor_test::startMonitorWithPreset(root_, "Keys", scenario, driver);
    ASSERT_GE(pid_, 0);
  }
  // The board's frame codes from the first start of the FFT on.
  std::vector<int> framesAfterStart() {
    std::vector<int> f = monitor_test::boardFrames(root_ / "board.log");
    auto start = std::find(f.begin(), f.end(), kStartDoppler);
    return std::vector<int>(start == f.end() ? f.end() : start + 1, f.end());
  }
  // The power commands from the first start of the FFT on, a frame the host
  // sent again at once (same gate, same value) after missing the board's
  // answer on a loaded machine counted once.
  int powerCommands() {
    std::istringstream in(monitor_test::readFile(root_ / "board.log"));
    std::string line, last;
    bool started = false;
    int n = 0;
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string source, pid, time, kind;
      unsigned target = 0, code = 0, arg = 0;
      f >> source >> pid >> time >> kind >> std::hex >> target >> code >> arg;
      if (kind != "frame") continue;
      const std::string frame = std::to_string(target) + "/" + std::to_string(code) + "/" + std::to_string(arg);
      if (started && code == kPower && frame != last) ++n;
      started = started || code == kStartDoppler;
      last = frame;
    }
    return n;
  }
  // The keyboard controller's command bytes, in order.
  std::vector<int> keyboardBytes() {
    std::vector<int> bytes;
    std::istringstream in(monitor_test::readFile(root_ / "board.log"));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string source, pid, time, kind;
      int value = -1;
      f >> source >> pid >> time >> kind >> std::hex >> value;
      if (source == "keyboard" && kind == "byte") bytes.push_back(value);
    }
    return bytes;
  }
  static bool inOrder(const std::vector<int>& all, const std::vector<int>& wanted) {
    auto at = all.begin();
    for (int w : wanted) {
      at = std::find(at, all.end(), w);
      if (at == all.end()) return false;
      ++at;
    }
    return true;
  }
  // The colour of a pixel of a screenshot, 0xRRGGBB (-1 when unreadable).
  static long labelFill(const fs::path& png, int x, int y) {
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    long colour = -1;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(shot) &&
        y < cairo_image_surface_get_height(shot)) {
      const unsigned char* px = cairo_image_surface_get_data(shot) + y * cairo_image_surface_get_stride(shot) + 4 * x;
      colour = long(px[2]) << 16 | long(px[1]) << 8 | px[0];  // stored B, G, R, A
    }
    cairo_surface_destroy(shot);
    return colour;
  }
  static constexpr long kGreen = 0x5CE0B3, kYellow = 0xFFFF00;
  static int count(const std::vector<int>& v, int code) { return int(std::count(v.begin(), v.end(), code)); }

  static constexpr int kStartDoppler = 17, kStopDoppler = 18, kPower = 34, kFilter = 51, kVolume = 23, kSound = 49;
};

TEST_F(KeyProgram, FrontCodesAndPcKeysReachTheControls) {
  writePreset();
  // Front keyboard: K_POWERPLUS, K_FILTER, T_SOUND_PLUS, then K_CHANNEL
  // (gate 1 becomes active) and K_POWERMOINS.
  // A front key that arrives while a control sends its commands is dropped,
  // and a loaded machine may take longer than any fixed spacing: each key
  // waits for the board to have received the command the previous one
  // brings (the first: the start of the FFT), then for the board to go
  // quiet. K_CHANNEL sends nothing; the quiet does for the key behind it.
  start("key at_ms=6000 after_frame=17 quiet_ms=1000 code=49\n"
        "key at_ms=6500 after_frame=34 quiet_ms=500 code=60\n"
        "key at_ms=7000 after_frame=51 quiet_ms=500 code=15\n"
        "key at_ms=7500 after_frame=23 quiet_ms=500 code=43\n"
        "key at_ms=8000 quiet_ms=500 code=50\n",
        "wait widget monitoring realized 1 30000\n"
        // The front keys are done before the PC keys: the first pane (gate
        // 0) is no longer the active one (K_CHANNEL), and its index is back
        // at 5 mW (K_POWERMOINS on the linked gate 1; K_POWERPLUS had made
        // it 10 mW).
        "wait widget monitoring/PtPaneSpectre fill_color #D9D9D9 60000\n"
        "wait widget monitoring/PtLabelTICValue text_string 0.1 60000\n"
        "screenshot " + (root_ / "before.png").string() + "\n"
        // PC keys: power up three times, loudspeaker of the active gate
        // off, a front-only function key from the PC keyboard (nothing),
        // the filter arrow.
        "key P\nkey P\nkey P\n"
        "key X\n"
        "key 0xF0CE\n"
        "key Down\n"
        "wait pulse 40 60000\n"
        "screenshot " + (root_ / "after.png").string() + "\n"
        "quit 0\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 90000), 0) << out();
  const std::vector<int> frames = framesAfterStart();
  EXPECT_TRUE(inOrder(frames, {kPower, kFilter, kVolume, kPower, kPower, kPower, kPower, kSound, kFilter})) << out();
  EXPECT_EQ(powerCommands(), 5) << "the power key without the front flag acted\n" << out();
  const std::vector<int> bytes = keyboardBytes();
  EXPECT_NE(std::find(bytes.begin(), bytes.end(), 32 + 7), bytes.end()) << "volume 7 never reached the controller";
  const std::string text = out();
  for (const char* key : {"cmd K_POWERPLUS", "cmd K_FILTER", "cmd T_SOUND_PLUS", "cmd K_CHANNEL", "cmd K_POWERMOINS"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
  EXPECT_NE(text.find("returned sound =0"), std::string::npos) << text;
  // The first gate's power label (upper left pane) turns from green
  // (5 mW) to yellow (40 mW), its linked gate's (lower left) with it, and
  // the second probe's stays green.
  EXPECT_EQ(labelFill(root_ / "before.png", 165, 176), kGreen);
  EXPECT_EQ(labelFill(root_ / "after.png", 165, 176), kYellow);
  EXPECT_EQ(labelFill(root_ / "after.png", 165, 392), kYellow);
  EXPECT_EQ(labelFill(root_ / "after.png", 675, 176), kGreen);
}

TEST_F(KeyProgram, FootPedalFreezesAndTheStartKeyAcquiresAgain) {
  writePreset();
  // K_PEDAL1 from the front keyboard freezes the live spectra; on the
  // frozen page the scroll and speed keys act, and "r" starts again.
  // The pedal waits for the start of the FFT and the quiet after it: a
  // key during the start's commands would be dropped.
  start("key at_ms=6000 after_frame=17 quiet_ms=1000 code=4\n",
        "wait widget monitoring realized 1 30000\n"
        "wait widget PtButtonPedale1 text_string Preview 60000\n"
        "key End ctrl\n"
        "key Left\n"
        "key F3\n"
        "screenshot " + (root_ / "frozen.png").string() + "\n"
        "key r\n"
        "wait widget PtButtonPedale1 text_string Freeze 60000\n"
        "wait pulse 100 60000\n"
        "quit 0\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 90000), 0) << out();
  const std::vector<int> frames = framesAfterStart();
  EXPECT_TRUE(inOrder(frames, {kStopDoppler, kStartDoppler})) << out();
  const std::string text = out();
  EXPECT_NE(text.find("cmd K_PEDAL1"), std::string::npos);
  EXPECT_TRUE(fs::exists(root_ / "frozen.png"));
}

}  // namespace
