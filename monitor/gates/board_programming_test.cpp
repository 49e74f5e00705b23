/*
 * Checks which command frames the board programming, the neutral probes and the acquisition start
 * send to a simulated board, and what they leave in the global records. Most tests load a
 * configuration, clear the board's log, make one call and compare the logged frames as a list, so
 * order counts as much as content. Gate records, spectrum parameters and flags are global, so the
 * fixture saves them, sets known values and restores them after each test. The last test watches
 * the records from a second thread while a resolution step is under way.
 */
#include "monitor/gates/board_programming.h"
#include "monitor/acquisition/acquisition_start.h"

#include <gtest/gtest.h>

#include <fstream>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <string>
#include <vector>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "devlib/tests/board_fixture.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/gates/resolution.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/rings.h"
#include "monitor/tests/quiet_board.h"
#include "monitor/tests/saved_globals.h"
#include "platform/devroot.h"

namespace {

// One command as the board logs it. The target is unit * 16 + gate, so 0x11 is the second gate of
// unit 1, and 0xFF goes with commands that name no single gate.
struct Frame {
  uint32_t target, code, arg;
  bool operator==(const Frame& o) const { return target == o.target && code == o.code && arg == o.arg; }
};

// Turns frames into text for failure messages: {0x10, 32, 3} prints as "(10,32,3) ", the target in
// hex and the rest in decimal.
std::string show(const std::vector<Frame>& frames) {
  std::string s;
  char buf[32];
  for (const Frame& f : frames) {
    std::snprintf(buf, sizeof buf, "(%02x,%u,%u) ", f.target, f.code, f.arg);
    s += buf;
  }
  return s;
}

// The board acknowledges but sends no columns.
class BoardProgramming : public monitor_test::QuietBoard {
 protected:
  void SetUp() override {
    QuietBoard::SetUp();
    // Only the directory is made. Without fileInit.cfg the smoothing setting keeps the value in
    // memory until a test writes the file.
    std::filesystem::create_directories(root_ / "home/config");
    // Must come before the assignments below, or TearDown would restore the test's own values.
    saved_.keep(CurrentParamSpectre, modeReadOnly, file_mode, flag_extern, mode_boost, num_spectre_actif, soundValue,
                flag_embole, fftStarted, num_config);
    monitor_test::resetGatesToDefaults();
    modeReadOnly = 0;
    file_mode = 0;
    flag_extern = 0;
    mode_boost = 0;
    num_spectre_actif = 0;
    // The volume argument 6 in kTail and in the acquisition start test comes from here.
    soundValue = 6;
    flag_embole = 0;
    fftStarted = 0;
  }
  void TearDown() override {
    saved_.restore();
    QuietBoard::TearDown();
  }
  void configure(int config) {
    loadDefaultParameters(config);
    getModeConfig(config);
  }
  // The commands the board received, a retry counted once.
  std::vector<Frame> frames() {
    std::vector<Frame> out;
    for (const auto& e : testboard::commandFrames(board().log().entries())) out.push_back({e.a, e.b, e.c});
    return out;
  }
  // Clears the log first, so a test can program several times and see only the frames of the
  // latest call.
  std::vector<Frame> programmed(int M) {
    board().log().clear();
    setParamDopp(M, 1);
    return frames();
  }
  monitor_test::SavedGlobals saved_;
};

// Frames of one unit's depth-gated set-up, in the order they are sent.
std::vector<Frame> depthGated(uint32_t unit, uint32_t gates, uint32_t pulses, uint32_t power, uint32_t depthM,
                              uint32_t rel, uint32_t window, uint32_t gap) {
  // Codes 33 and 40 also go to a unit that is not depth-gated. The last case of the table below
  // writes those two out by hand and omits the other six.
  return {{unit, 33, gates},  {unit, 40, 6},     {unit, 44, pulses}, {unit, 34, power},
          {unit, 41, depthM}, {unit, 36, rel},   {unit, 35, window}, {unit, 37, gap}};
}

std::vector<Frame> join(std::initializer_list<std::vector<Frame>> parts) {
  std::vector<Frame> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The first frame of a programming with a board present. The acquisition start sends it too, after
// the power frames.
const Frame kStop{0xFF, 18, 0};
const std::vector<Frame> kTail = {{0xFF, 23, 6}, {0xFF, 21, 1}};  // volume, sound-track recording

// Each case loads a configuration, adjusts the records and expects the whole frame list, so an
// added, missing or moved command fails it.
TEST_F(BoardProgramming, CommandSequencePerConfiguration) {
  struct Case {
    const char* what;
    int config, M;
    std::function<void()> prepare;
    // Worked numbers for the 2 MHz gate at depth 34 with window 6 and half emission offset 2:
    // without M-mode, code 41 carries 34 - 3 + 2 = 33 and the relative depth (code 36) is 0. With
    // M-mode, the remembered depth 30 is sent and the relative depth becomes 34 - 30 - 3 + 2 = 3.
    std::vector<Frame> expected;
  } cases[] = {
      {"unilateral, one 2 MHz gate", 1, 0, [] {},
       join({{kStop, {0x00, 32, 3}, {0x00, 50, 7}},
             depthGated(0x00, 1, 20, 5, 33, 0, 6, 6),
             {{0x00, 38, 0}, {0x00, 51, 0}, {0xFF, 19, 0}, {0xFF, 16, 125}, {0x00, 39, 0}},
             kTail})},
      {"bilateral, one gate per unit", 3, 0, [] {},
       join({{kStop, {0x00, 32, 3}, {0x10, 32, 3}, {0x00, 50, 7}},
             depthGated(0x00, 1, 20, 5, 33, 0, 6, 6),
             {{0x00, 38, 0}, {0x10, 50, 7}},
             depthGated(0x10, 1, 20, 5, 33, 0, 6, 6),
             {{0x10, 38, 0}, {0x00, 51, 0}, {0x10, 51, 0}, {0xFF, 19, 0}, {0xFF, 16, 125}, {0x00, 39, 0},
              {0x10, 39, 0}},
             kTail})},
      {"two gates on one unit", 4, 0, [] {},
       join({{kStop, {0x00, 32, 3}, {0x00, 50, 7}},
             depthGated(0x00, 2, 20, 5, 33, 0, 6, 6),
             {{0x00, 38, 0}, {0x01, 50, 7}, {0x00, 38, 0}, {0x00, 51, 0}, {0x01, 51, 0}, {0xFF, 19, 0},
              {0xFF, 16, 125}, {0x00, 39, 0}},
             kTail})},
      {"M-mode on: remembered M-mode depth, relative depth, slower limit", 4, 1, [] {},
       join({{kStop, {0x00, 32, 3}, {0x00, 50, 7}},
             depthGated(0x00, 2, 20, 5, 30, 3, 6, 6),
             {{0x00, 38, 0}, {0x01, 50, 7}, {0x00, 38, 0}, {0x00, 51, 0}, {0x01, 51, 0}, {0xFF, 19, 0},
              {0xFF, 16, 125}, {0x00, 39, 1}},
             kTail})},
      {"TO probe: probe code 4, 4 MHz power, filter 3", 1, 0,
       [] {
         // Points the first gate at another probe's record. The programming reads gates through
         // pCurrentDopp, so this is enough to switch probes.
         pCurrentDopp[0] = &CurrentPenTO1g1;
         CurrentPenTO1g1.baseline = 50;
       },
       join({{kStop, {0x00, 32, 4}, {0x00, 50, 7}},
             depthGated(0x00, 1, 20, 4, 11, 0, 6, 0),
             {{0x00, 38, 0}, {0x00, 51, 3}, {0xFF, 19, 0}, {0xFF, 16, 125}, {0x00, 39, 0}},
             kTail})},
      {"archive mode: no probe configuration", 1, 0,
       [] {
         pCurrentDopp[0] = &CurrentPenTO1g1;
         CurrentPenTO1g1.baseline = 50;
         // The one difference from the case before: the frame with code 32 disappears and the
         // others stay the same.
         file_mode = 2;
       },
       join({{kStop, {0x00, 50, 7}},
             depthGated(0x00, 1, 20, 4, 11, 0, 6, 0),
             {{0x00, 38, 0}, {0x00, 51, 3}, {0xFF, 19, 0}, {0xFF, 16, 125}, {0x00, 39, 0}},
             kTail})},
      {"emboli on: only the 2 MHz gate gets mode 1", 2, 0,
       [] {
         // Configuration 2 has its 4 MHz gate first and its 2 MHz gate second. Both frames with
         // code 38 go to target 0x00, so only their order tells the gates apart: 0 for the first,
         // 1 for the second.
         flag_embole = 1;
         flagAutoGainEmb = 1;
       },
       join({{kStop, {0x00, 32, 4}, {0x00, 50, 7}},
             depthGated(0x00, 2, 20, 4, 11, 0, 6, 0),
             {{0x00, 38, 0}, {0x01, 50, 7}, {0x00, 38, 1}, {0x00, 51, 0}, {0x01, 51, 0}, {0xFF, 19, 0},
              {0xFF, 16, 125}, {0x00, 39, 0}},
             kTail})},
      {"not depth-gated: no power, depth, window or gap", 1, 0,
       [] {
         pCurrentDopp[0] = &CurrentPen4M1g1;
         CurrentPen4M1g1.depthGated = 0;
       },
       join({{kStop, {0x00, 32, 5}, {0x00, 50, 7}, {0x00, 33, 1}, {0x00, 40, 6}, {0x00, 38, 0}, {0x00, 51, 0},
              {0xFF, 19, 0}, {0xFF, 16, 125}, {0x00, 39, 0}},
             kTail})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases change shared records and flags, such as a baseline or depthGated, so everything is
    // put back to defaults before each one.
    transfertDefaultDopp();
    initParamKavirex();
    initStructParamSpectre(CurrentParamSpectre);
    file_mode = 0;
    flag_embole = 0;
    flagAutoGainEmb = 0;
    configure(c.config);
    // Runs after configure, because it alters the gate selection that the configuration has just
    // set up.
    c.prepare();
    std::vector<Frame> got = programmed(c.M);
    EXPECT_EQ(got, c.expected) << "got      " << show(got) << "\nexpected " << show(c.expected);
  }
}

TEST_F(BoardProgramming, RecordsFollowTheProgramming) {
  configure(2);
  flag_embole = 1;
  programmed(0);
  EXPECT_EQ(pCurrentDopp[0]->modeEmbole, 0u);  // 4 MHz
  EXPECT_EQ(pCurrentDopp[1]->modeEmbole, 1u);  // 2 MHz
  // The M-mode depth is written back to the spectrum parameters. It is the same 11 that code 41
  // carries for this configuration in the table above.
  EXPECT_EQ(CurrentParamSpectre.modeMValue[0], 11);

  configure(1);
  pCurrentDopp[0] = &CurrentPenTO1g1;
  CurrentPenTO1g1.baseline = 50;
  file_mode = 3;
  programmed(0);
  // The programming changes the record itself here: the baseline of 50 set above is replaced by
  // 32.
  EXPECT_EQ(CurrentPenTO1g1.baseline, 32);
}

TEST_F(BoardProgramming, SmoothingFromTheSettingsFile) {
  configure(1);
  // No settings file: the smoothing word keeps its value (it used to become -1).
  CurrentParamSpectre.smoothing = 1;
  programmed(0);
  EXPECT_EQ(CurrentParamSpectre.smoothing, 1);
  // The file is read at each programming, so once it exists its "no" replaces the 1 held in
  // memory.
  std::ofstream(platform::devicePath("/home/config/fileInit.cfg")) << "[Doppler]\nMode_smoothing = no\n";
  programmed(0);
  EXPECT_EQ(CurrentParamSpectre.smoothing, 0);
}

TEST_F(BoardProgramming, ReadOnlySendsNothing) {
  configure(8);
  modeReadOnly = 1;
  EXPECT_TRUE(programmed(0).empty());
  board().log().clear();
  startAcquisition();
  EXPECT_TRUE(frames().empty());
  // The flag stands for a running FFT, so it must stay 0 when no start command went out.
  EXPECT_EQ(fftStarted.load(), 0);
  modeReadOnly = 0;
}

TEST_F(BoardProgramming, NeutralProbes) {
  board().log().clear();
  initDefaultProbe();
  // Both units get the same four frames. The extra last frame sets unit 1's probe code back from 3
  // to 0, so it has to follow the others.
  std::vector<Frame> expected = {{0x00, 32, 3}, {0x00, 34, 5}, {0x00, 41, 0}, {0x00, 35, 0}, {0x10, 32, 3},
                                 {0x10, 34, 5}, {0x10, 41, 0}, {0x10, 35, 0}, {0x10, 32, 0}};
  EXPECT_EQ(frames(), expected) << show(frames());
}

TEST_F(BoardProgramming, AcquisitionStartForEveryConfiguration) {
  // Indexed by channel: channel 2 is the first gate of unit 1, hence 0x10.
  const uint32_t channelTarget[4] = {0x00, 0x01, 0x10, 0x11};
  for (int config = 1; config <= 10; ++config) {
    SCOPED_TRACE(config);
    configure(config);
    setParamDopp(0, 1);
    // Dirties a spectrum bin and the column counter, so that the zeros checked below prove the
    // start cleared them.
    tab_ech_FFT[0]->bins[5] = 9;
    num_colonne = 77;
    board().log().clear();
    startAcquisition();
    std::vector<Frame> expected;
    for (int u = 0; u < 2; ++u) {
      const DoppGate* first = pCurrentDopp[2 * u];
      // The power frame depends on the unit's first gate alone: it needs a probe and depth gating.
      // Its argument is 4 for 4 MHz, 3 for 16 MHz and 5 for the other frequencies.
      if (first->probeType != 0 && first->depthGated)
        expected.push_back({uint32_t(u * 16), 34, uint32_t(first->freqCode == 4 ? 4 : first->freqCode == 16 ? 3 : 5)});
    }
    expected.push_back(kStop);
    expected.push_back({0xFF, 17, 0});
    for (int g = 0; g < 4; ++g)
      if (pCurrentDopp[g]->probeType != 0) expected.push_back({channelTarget[g], 49, 1});
    expected.push_back({0xFF, 23, 6});
    EXPECT_EQ(frames(), expected) << "got      " << show(frames()) << "\nexpected " << show(expected);
    EXPECT_EQ(fftStarted.load(), 1);
    EXPECT_EQ(num_colonne, 0);
    EXPECT_EQ(tab_ech_FFT[0]->bins[5], 0);
    // The record revision and the speed slider are set on all four gates, even those without a
    // probe. The sound flag is checked only where a probe is present.
    for (int g = 0; g < 4; ++g) {
      EXPECT_EQ(pCurrentDopp[g]->recordRevision, 2);
      EXPECT_EQ(pCurrentDopp[g]->speedSlider, pCurrentDopp[g]->baseline);
      if (pCurrentDopp[g]->probeType != 0) {
        EXPECT_EQ(pCurrentDopp[g]->sound, 1);
      }
    }
    // Back to stopped, so that the check for 1 means something in the next configuration.
    fftStarted = 0;
  }
}

// A resolution step on four gates, each command answered late: the gate
// records, which stamp every column the intake takes, hold the old code for
// as long as the board still samples at the old one, and the new one once
// the board has it. (The records took the new code before the filter and
// high-speed commands were answered: the columns taken meanwhile carried it
// over bins of the old resolution.)
TEST_F(BoardProgramming, ResolutionStepKeepsTheOldCodeUntilTheBoardSamplesAtTheNew) {
  configure(8);
  const int before = pCurrentDopp[0]->resolution, after = before + 1;
  // A step from the old code to itself puts the board at the starting resolution before the watch
  // begins.
  ASSERT_EQ(setParamResolution(before, before, 0), 0);
  // Set only now, so the set-up above stays fast. With 5 ms per answer and a poll about every 200
  // microseconds, the watcher gets many looks at the state between two commands.
  board().setAnswerLatencyUs(5000);
  std::atomic<bool> done{false};
  std::atomic<int> early{0}, samples{0};
  std::thread watcher([&] {
    while (!done) {
      // The record must be read before the board. In the opposite order, a step completing between
      // the two reads would pair the old board state with the new code and count as early by
      // mistake.
      const int code = pCurrentDopp[0]->resolution;
      const bool boardHasIt = board().commandState().prf == uint8_t(tab_PRF[after]);
      if (code == after && !boardHasIt) ++early;
      ++samples;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  EXPECT_EQ(setParamResolution(before, after, 0), 0);
  done = true;
  watcher.join();
  // Guards the next check: zero early sightings prove nothing if the watcher hardly ran.
  EXPECT_GT(samples.load(), 20);
  EXPECT_EQ(early.load(), 0) << "columns stamped with the new code while the board sampled at the old one";
  for (int g = 0; g < 4; ++g) EXPECT_EQ(pCurrentDopp[g]->resolution, after) << g;
  EXPECT_EQ(board().commandState().prf, uint8_t(tab_PRF[after]));
}

}  // namespace
