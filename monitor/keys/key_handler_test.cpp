// The monitoring window's key handler on the simulated board: which row a
// key event takes, what reaches the board (frames of the board log), and
// the states the steps leave at their limits.
#include "monitor/keys/key_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/gate_records.h"
#include "devlib/keyboard_serial.h"
#include "monitor/controls/key_table.h"
#include "monitor/keys/scroll_controls.h"
#include "monitor/display/audiogram.h"
#include "monitor/state/save_state.h"
#include "monitor/display/active_gate.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/display/presentation_return.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "common/records/probe_physics.h"
#include "monitor/state/intake_state.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/replay/sound_track_player.h"
#include "common/display/modem_image.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/live_board.h"
#include "monitor/tests/saved_globals.h"
#include "platform/devroot.h"
#include "sim/install.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFront = Pk_KM_FrontPanel;
// What the handler needs to act on a key: the down bit, here with a valid symbol and cap.
constexpr uint32_t kDown = Pk_KF_Key_Down | Pk_KF_Sym_Valid | Pk_KF_Cap_Valid;
// Without the down bit the handler takes the event as a release.
constexpr uint32_t kUp = Pk_KF_Cap_Valid;
constexpr uint32_t kRepeat = kDown | Pk_KF_Key_Repeat;

// Board command codes as the log shows them.
constexpr uint32_t kPower = 34, kSound = 49, kVolume = 23, kFilter = 51;

// Runs the real handler against a simulated board under a folder of its own, with no window system
// needed. The globals listed in keep are saved before a test and put back after it; one that is
// not listed stays changed unless the test resets it.
class KeyHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep runs side by side out of each other's folders.
    root_ = fs::temp_directory_path() / ("tcd-key-handler-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home/config");
    fs::create_directories(root_ / "tmp");
    monitor_test::initHeadlessGui();
    // Must come before the writes below, or the changed values would be the ones restored.
    saved_.keep(timer_start_valid, num_config, fftStarted, flag_monitoring, fftTimerStarted, flag_preview, flag_window,
                num_spectre_actif, mode_focus, flag_extern, CurrentParamSpectre.modeM, soundValue, modeReadOnly,
                file_mode);
    // The board is not started here: the start watchdog must not take
    // "live" (fftStarted 1) without columns for a board that never started.
    timer_start_valid = 201;
    board_ = std::make_unique<monitor_test::LiveBoard>(root_);
    ASSERT_TRUE(board_->attached());
    getParamSerialPort(1);
    transfertDefaultDopp();
    num_config = 8;  // two probes, two linked gates each
    loadDefaultParameters(num_config);
    getModeConfig(num_config);
    resetState();
  }
  // The board goes while its folder still exists. The saved globals come back after the gates are
  // reset, so nothing in here overwrites them, and a folder that cannot be removed does not fail
  // the test.
  void TearDown() override {
    resetState();
    fftStarted = 0;
    board_.reset();
    transfertDefaultDopp();
    saved_.restore();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The state a test starts from: live spectra, no recording, replay or preview, and gate 0
  // active. The table test calls it again for each row, since a key may have changed any of it.
  static void resetState() {
    fftStarted = 1;
    flag_monitoring = 0;
    fftTimerStarted = 0;
    flag_preview = 0;
    flag_window = 0;
    num_spectre_actif = 0;
    mode_focus = 0;
    flag_extern = 0;
    CurrentParamSpectre.modeM = 0;
    soundValue = 6;
    modeReadOnly = 0;  // a board that takes commands
    file_mode = 0;
  }

  // Hands the handler a key event built on the stack, without going through the event loop, and
  // returns its answer. The symbol also serves as the cap.
  int press(uint32_t sym, uint32_t mods = 0, uint32_t flags = kDown) {
    PhEvent_t ev{};
    ev.type = Ph_EV_KEY;
    ev.data.key.key_mods = mods;
    ev.data.key.key_flags = flags;
    ev.data.key.key_sym = ev.data.key.key_cap = sym;
    PtCallbackInfo_t info{Pt_CB_HOTKEY, 0, &ev, nullptr};
    return hotkeyDopp4(nullptr, nullptr, &info);
  }
  // The frames a key sent.
  std::vector<uint32_t> framesOf(uint32_t sym, uint32_t mods = 0, uint32_t flags = kDown, int* result = nullptr) {
    // Marks the end of the log first, so the frames of the set-up and of earlier keys are left
    // out.
    const size_t mark = board_->mark();
    const int r = press(sym, mods, flags);
    if (result) *result = r;
    return board_->framesFrom(mark);
  }

  fs::path root_;
  std::unique_ptr<monitor_test::LiveBoard> board_;
  monitor_test::SavedGlobals saved_;
};

// The space after each code keeps the lists apart as text: 3 and 4 give "3 4 ", 34 gives "34 ".
std::string framesText(const std::vector<uint32_t>& frames) {
  std::ostringstream out;
  for (uint32_t f : frames) out << f << ' ';
  return out.str();
}

// One table over the key, its modifiers and flags and the window's state:
// the row the table picks, what the handler returns and the board frames.
TEST_F(KeyHandler, KeyTablePicksTheRowAndSendsItsFrames) {
  // action is what the table alone picks; result and frames are what the whole handler does. They
  // part where the handler steps in before the table: under a preview 'P' still matches PowerUp,
  // yet it is consumed and sends nothing.
  struct Case {
    const char* what;
    uint32_t sym, mods, flags;
    bool live, recording, replay, preview;
    int gate;
    KeyAction action;
    int result;
    std::vector<uint32_t> frames;
    int probeType = 0;  // 0: the configuration's
  };
  // Some rows differ in one condition only, which is then what is tested: 0xF0CE sends a power
  // frame with the front flag and goes on unused without it.
  const Case cases[] = {
      {"power key from the front", 0xF0CE, kFront, kDown, true, false, false, false, 0, KeyAction::PowerUp,
       Pt_CONSUME, {kPower}},
      {"power letter from the PC", 'P', 0, kDown, true, false, false, false, 0, KeyAction::PowerUp, Pt_CONSUME,
       {kPower}},
      {"power function key without the front flag", 0xF0CE, 0, kDown, true, false, false, false, 0,
       KeyAction::Pass, Pt_CONTINUE, {}},
      {"power on the second unit", 'P', 0, kDown, true, false, false, false, 2, KeyAction::PowerUp,
       Pt_CONSUME, {kPower}},
      {"a key release never acts", 'P', 0, kUp, true, false, false, false, 0, KeyAction::PowerUp, Pt_CONTINUE,
       {}},
      {"live-only row while frozen", 'P', 0, kDown, false, false, false, false, 0, KeyAction::Pass, Pt_CONTINUE,
       {}},
      {"gain is a display gain", 0xF0C5, 0, kDown, true, false, false, false, 0, KeyAction::GainUp, Pt_CONSUME,
       {}},
      {"gain key from the front", 0xF0D4, kFront, kDown, true, false, false, false, 0, KeyAction::GainUp,
       Pt_CONSUME, {}},
      {"gain front key from the PC", 0xF0D4, 0, kDown, true, false, false, false, 0, KeyAction::Pass, Pt_CONTINUE,
       {}},
      {"filter cycle", 'F', 0, kDown, true, false, false, false, 0, KeyAction::FilterCycle, Pt_CONSUME, {kFilter}},
      {"filter arrow", Pk_Up, 0, kDown, true, false, false, false, 1, KeyAction::FilterUp, Pt_CONSUME,
       {kFilter}},
      {"loudspeaker on/off", 'X', 0, kDown, true, false, false, false, 0, KeyAction::SoundOnOff, Pt_CONSUME,
       {kSound}},
      {"loudspeaker key while frozen", 0xF0DA, kFront, kDown, false, false, false, false, 0, KeyAction::Pass,
       Pt_CONTINUE, {}},
      {"F10 from the front: next gate", Pk_F10, kFront, kDown, true, false, false, false, 0, KeyAction::NextGate,
       Pt_CONSUME, {}},
      {"volume during a replay", 0x0BA6, kFront, kDown, false, true, true, false, 0, KeyAction::VolumeUp,
       Pt_CONSUME, {kVolume}},
      {"any other key during a replay", 'P', 0, kDown, false, true, true, false, 0, KeyAction::Pass, Pt_CONSUME,
       {}},
      {"preview swallows every key", 'P', 0, kDown, true, false, false, true, 0, KeyAction::PowerUp, Pt_CONSUME,
       {}},
      {"preview swallows the volume", 0x0BA6, kFront, kDown, true, false, false, true, 0, KeyAction::VolumeUp,
       Pt_CONSUME, {}},
      {"unknown key", 'q', 0, kDown, true, false, false, false, 0, KeyAction::Pass, Pt_CONTINUE, {}},
      {"filter of a TO probe", 'F', 0, kDown, true, false, false, false, 0, KeyAction::Pass, Pt_CONTINUE, {}, 11},
      {"baseline of a suprasternal probe", 'B', 0, kDown, true, false, false, false, 0, KeyAction::Pass,
       Pt_CONTINUE, {}, 15},
      {"probe key while recording", 'K', 0, kDown, true, true, false, false, 0, KeyAction::ProbeNext, Pt_CONSUME,
       {}},
      {"probe key on gate 3", 0xF0D2, kFront, kDown, true, false, false, false, 3, KeyAction::ProbeNext,
       Pt_CONSUME, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from fresh gates, because the steps of the row before moved their values.
    transfertDefaultDopp();
    loadDefaultParameters(num_config);
    resetState();
    fftStarted = c.live ? 1 : 0;
    flag_monitoring = c.recording ? 1 : 0;
    fftTimerStarted = c.replay ? 1 : 0;
    flag_preview = c.preview ? 1 : 0;
    num_spectre_actif = c.gate;
    // Set after the defaults are loaded, which would overwrite it.
    if (c.probeType != 0) pCurrentDopp[c.gate]->probeType = uint8_t(c.probeType);
    // Filled by hand from the row instead of from the globals, so that the table is checked apart
    // from the handler. Types 11 and 15 are the ones with a fixed filter here; fields not set keep
    // their defaults.
    KeyContext k;
    k.live = c.live;
    k.replay = c.replay;
    k.fixedFilter = c.probeType == 11 || c.probeType == 15;
    EXPECT_EQ(matchKeyRow(c.sym, c.mods, c.flags, k).action, c.action);
    int result = -1;
    // The same key again, now through the handler, which builds its context from the globals set
    // above.
    const std::vector<uint32_t> frames = framesOf(c.sym, c.mods, c.flags, &result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(framesText(frames), framesText(c.frames));
  }
}

TEST_F(KeyHandler, FrontOnlySymbolsGoOnDownTheTableWithoutTheFrontFlag) {
  KeyContext live;
  live.baseline = 16;  // the baseline can step down
  // F10 from the PC keyboard is the resolution key; from the front the focus key.
  EXPECT_EQ(matchKeyRow(Pk_F10, 0, kDown, live).row, 34);
  EXPECT_EQ(matchKeyRow(Pk_F10, kFront, kDown, live).row, 13);
  for (uint32_t sym : {0xF0CAu, 0xF0CBu, 0xF0CCu, 0xF0CDu, 0xF0CEu, 0xF0CFu, 0xF0D0u, 0xF0D1u, 0xF0D2u, 0xF0D3u,
                       0xF0D4u, 0xF0D5u, 0xF0D8u, 0xF0D9u, 0x0BA3u, 0x0BA4u}) {
    SCOPED_TRACE(sym);
    // Symbol, flags and context are the same in both calls, so the front modifier alone makes the
    // difference.
    EXPECT_EQ(matchKeyRow(sym, 0, kDown, live).action, KeyAction::Pass);
    EXPECT_NE(matchKeyRow(sym, kFront, kDown, live).action, KeyAction::Pass);
  }
}

// Checks row numbers as well as actions, because hotkeyDopp4 resumes its search at the matched row
// plus one. Row 0 means that no row matched. Inserting or moving a row in the table shifts the
// numbers expected here.
TEST_F(KeyHandler, TableRowsByStateAndModifiers) {
  // A default KeyContext is live. The others start from live or frozen and change one field, so a
  // different outcome can be put down to that field.
  KeyContext live, frozen;
  frozen.live = false;
  KeyContext focus = live;
  focus.modeFocus = true;
  KeyContext modeM = live;
  modeM.modeM = true;
  KeyContext to = live;
  to.fixedFilter = true;
  KeyContext low = frozen;
  low.baseline = 0;
  KeyContext high = frozen;
  high.baseline = 32;
  // Ctrl with Caps Lock still gives FullEnd, while Ctrl with Shift falls back to End. 'Y' stays on
  // row 42 but changes its action with the focus. Pk_Up moves the cursor on frozen spectra, steps
  // the filter on live ones and matches nothing for a fixed-filter probe.
  struct Case {
    uint32_t sym, mods, flags;
    KeyContext c;
    int row;
    KeyAction action;
  } cases[] = {
      {' ', 0, kDown, live, 1, KeyAction::Pedal},
      {' ', 0, kRepeat, live, 0, KeyAction::Pass},
      {'p', Pk_KM_Ctrl, kDown, live, 3, KeyAction::PrintPage},
      {'p', Pk_KM_Ctrl | Pk_KM_Shift, kDown, live, 0, KeyAction::Pass},
      {'s', Pk_KM_Ctrl, kDown, live, 5, KeyAction::SaveMonitoring},
      {Pk_Escape, kFront, kDown, live, 6, KeyAction::ExitMonitoring},
      {'A', 0, kDown, frozen, 7, KeyAction::Audiogram},
      {'a', 0, kDown, live, 0, KeyAction::Pass},
      {0xF0D7, kFront, kDown, live, 8, KeyAction::SignRedo},
      {'H', 0, kDown, live, 9, KeyAction::Help},
      {'w', 0, kDown, frozen, 10, KeyAction::SoundTrack},
      {Pk_Tab, kFront, kDown, live, 14, KeyAction::NextGate},
      {'Z', 0, kDown, modeM, 15, KeyAction::ModeMView},
      {'Z', 0, kDown, live, 0, KeyAction::Pass},
      {'r', kFront, kDown, frozen, 16, KeyAction::StartAcquisition},
      {Pk_Pg_Down, 0, kDown, frozen, 17, KeyAction::PageLeft},
      {Pk_End, Pk_KM_Ctrl, kDown, frozen, 21, KeyAction::FullEnd},
      {Pk_End, Pk_KM_Ctrl | Pk_KM_Caps_Lock, kDown, frozen, 21, KeyAction::FullEnd},
      {Pk_End, Pk_KM_Ctrl | Pk_KM_Shift, kDown, frozen, 21, KeyAction::End},
      {Pk_End, kFront, kDown, frozen, 21, KeyAction::End},
      {Pk_Home, Pk_KM_Ctrl, kDown, frozen, 22, KeyAction::FullHome},
      {Pk_Up, 0, kDown, frozen, 23, KeyAction::CursorUp},
      {Pk_Up, 0, kDown, live, 39, KeyAction::FilterUp},
      {Pk_Up, 0, kDown, to, 0, KeyAction::Pass},
      {Pk_Delete, kFront, kDown, live, 25, KeyAction::BuzzerOff},
      {'+', kFront, kDown, live, 26, KeyAction::BaselineUp},
      {'B', 0, kDown, to, 0, KeyAction::Pass},
      {'-', kFront, kDown, high, 27, KeyAction::BaselineDown},
      {'-', kFront, kDown, low, 0, KeyAction::Pass},
      {Pk_F3, kFront, kDown, frozen, 30, KeyAction::Speed},
      {Pk_F4, kFront, kDown, live, 31, KeyAction::ModeMSwitch},
      {Pk_F5, kFront, kDown, frozen, 32, KeyAction::F5},
      {Pk_F6, kFront, kDown, live, 33, KeyAction::F6},
      {Pk_F9, 0, kDown, live, 35, KeyAction::ResolutionDown},
      {'K', 0, kDown, live, 36, KeyAction::ProbeNext},
      {0xF0D3, kFront, kDown, live, 37, KeyAction::ProbePrevious},
      {Pk_F11, kFront, kDown, to, 0, KeyAction::Pass},
      {'M', 0, kDown, live, 41, KeyAction::ModeMDepthUp},
      {'Y', 0, kDown, live, 42, KeyAction::DepthUp},
      {'Y', 0, kDown, focus, 42, KeyAction::ModeMDepthUp},
      {0xF0D9, kFront, kDown, focus, 44, KeyAction::ModeMDepthDown},
      {'T', 0, kDown, live, 44, KeyAction::DepthDown},
      {'L', 0, kDown, live, 43, KeyAction::ModeMDepthDown},
      {'I', 0, kDown, live, 45, KeyAction::GateUp},
      {0xF0CD, kFront, kDown, live, 46, KeyAction::GateDown},
      {0xF0CF, kFront, kDown, live, 48, KeyAction::PowerDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.sym << " mods " << c.mods);
    const KeyRow r = matchKeyRow(c.sym, c.mods, c.flags, c.c);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.action, c.action);
  }
}

// The range is 0 to 16, and at either end the key is still consumed. The case at 16 follows one
// that left the board at 7, so the board has to be sent the volume even though the value does not
// move.
TEST_F(KeyHandler, VolumeStaysWithinItsRangeAndIsWrittenToTheSettings) {
  struct Case {
    int before;
    uint32_t sym;
    int after;
  } cases[] = {{6, 0x0BA6, 7}, {16, 0x0BA6, 16}, {1, 0x0BA7, 0}, {0, 0x0BA7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    soundValue = c.before;
    EXPECT_EQ(press(c.sym, kFront), Pt_CONSUME);
    EXPECT_EQ(soundValue, c.after);
    // Opened anew for each case, since every press is expected to leave its value in the file.
    std::ifstream in(platform::devicePath("/home/config/fileInit.cfg"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Sound_value = " + std::to_string(c.after)), std::string::npos) << text.str();
    EXPECT_EQ(sim::installedBoard()->commandState().volume, c.after);
  }
}

TEST_F(KeyHandler, FilterCyclesBackToZeroAndTheArrowsStopAtTheEnds) {
  DoppGate* g0 = pCurrentDopp[0];
  DoppGate* g1 = pCurrentDopp[1];
  g0->filter = 3;
  // 3 is the highest filter, so the cycle goes round to 0, and that change is sent like any other.
  EXPECT_EQ(framesText(framesOf('F')), framesText({kFilter}));
  EXPECT_EQ(g0->filter, 0);
  EXPECT_EQ(g1->filter, 0);  // the linked gate follows
  // The arrow does not go round: at 0 it changes nothing and sends nothing.
  EXPECT_TRUE(framesOf(Pk_Down).empty());
  EXPECT_EQ(g0->filter, 0);
  // Both gates are written, because a direct write does not reach the linked gate the way a key
  // does.
  g0->filter = g1->filter = 3;
  EXPECT_TRUE(framesOf(Pk_Up).empty());
  EXPECT_EQ(g0->filter, 3);
  EXPECT_EQ(framesText(framesOf(Pk_Down)), framesText({kFilter}));
  EXPECT_EQ(g0->filter, 2);
  // The frame list holds command codes only; the state of the simulated board shows which value
  // arrived.
  EXPECT_EQ(sim::installedBoard()->commandState().channels[0].filter, 2);
}

TEST_F(KeyHandler, PowerStopsAtItsLimitsAndTheLinkedGateFollows) {
  // 7 is the top and 0 the bottom. A step refused at either end sends no frame, while the step
  // from 0 to 1 sends a single one for both gates of the pair.
  pCurrentDopp[0]->power = 7;
  EXPECT_TRUE(framesOf('P').empty());
  EXPECT_EQ(pCurrentDopp[0]->power, 7);
  pCurrentDopp[0]->power = 0;
  EXPECT_TRUE(framesOf('O').empty());
  EXPECT_EQ(framesText(framesOf('P')), framesText({kPower}));
  EXPECT_EQ(pCurrentDopp[0]->power, 1);
  EXPECT_EQ(pCurrentDopp[1]->power, 1);
}

TEST_F(KeyHandler, LoudspeakerStateFollowsOnlyAnAnswerOfTheBoard) {
  DoppGate* d = pCurrentDopp[0];
  d->sound = 0;
  press('X');
  EXPECT_EQ(d->sound, 1);
  press('X');
  EXPECT_EQ(d->sound, 0);
  // From here the sound command gets no answer. Both directions are tried: a gate that is off must
  // stay off, and one that is on must stay on.
  sim::AnswerFault fault;
  fault.code = int(kSound);
  sim::installedBoard()->addAnswerFault(fault);
  press('X');  // unanswered: the state stays
  EXPECT_EQ(d->sound, 0);
  d->sound = 1;
  press('X');
  EXPECT_EQ(d->sound, 1);
  sim::installedBoard()->clearFaults();
}

TEST_F(KeyHandler, GainAndModeMThresholdStayWithinTheirRanges) {
  DoppGate* d = pCurrentDopp[0];
  // The range is 0 to 32, with F8 stepping up and F7 down; a step past either end leaves the value
  // alone.
  d->gain = 32;
  press(Pk_F8);
  EXPECT_EQ(d->gain, 32);
  press(Pk_F7);
  EXPECT_EQ(d->gain, 31);
  d->gain = 0;
  press(Pk_F7);
  EXPECT_EQ(d->gain, 0);
  // With the M-mode depth control focused: the threshold of every shown unit.
  CurrentParamSpectre.modeM = 1;
  mode_focus = 1;
  CurrentParamSpectre.modeMGain[0] = 30;
  CurrentParamSpectre.modeMGain[1] = 4;
  // 30 is the upper end of the threshold, so the step up changes nothing.
  press(0xF0D4, kFront);
  EXPECT_EQ(CurrentParamSpectre.modeMGain[0], 30);
  press(0xF0D5, kFront);
  EXPECT_EQ(CurrentParamSpectre.modeMGain[0], 29);
  // The second unit goes from 4 to 29, not to 3: it takes the new value of the first unit instead
  // of stepping its own.
  EXPECT_EQ(CurrentParamSpectre.modeMGain[1], 29);  // bilateral: both units
  // With the focus on M-mode the gain keys leave the display gain of the gate untouched.
  EXPECT_EQ(d->gain, 0);
}

TEST_F(KeyHandler, CtrlEndGoesToTheRecordingsEndAndEndOneRingOn) {
  fftStarted = 0;
  flag_monitoring = 1;
  speedDopp = 1;
  raw_w = 334;
  nb_col_env = 6000;  // within one ring: no half-ring file is read
  num_last_colonne = 0;
  val_time_current = 0;
  press(Pk_End, Pk_KM_Ctrl);
  EXPECT_EQ(val_time_current, 6000);
  val_time_current = 0;
  press(Pk_End);
  // One ring on from 0 would be 12000; less the 334 columns of the last page that is 11666.
  EXPECT_EQ(val_time_current, 12000 - 334);  // one ring on, held at the last page
  press(Pk_Home, Pk_KM_Ctrl);
  // Takes 6000 off the 11666 reached before, which leaves 5666 and not 0.
  EXPECT_EQ(val_time_current, 12000 - 334 - 6000);
  flag_monitoring = 0;
  // Not among the globals the fixture saves, so it has to be cleared by hand.
  nb_col_env = 0;
}

TEST_F(KeyHandler, HelpRunsTheShortcutViewerAndPassesTheKeyOn) {
  fs::create_directories(root_ / "home");
  // The link puts a program that can run here at the path the handler spawns; the first line of
  // its log then shows the name it was started with.
  fs::create_symlink(TCD_BINARY_DIR "/bin/child_standin", root_ / "home/keyboard_shortcut");
  EXPECT_EQ(press('h'), Pt_CONTINUE);
  EXPECT_EQ(flag_window, 0);
  std::ifstream in(platform::devicePath("/tmp/children.log"));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "keyboard_shortcut");
  // Without the link the spawn fails, and flag_window must be cleared on that way out too.
  fs::remove(root_ / "home/keyboard_shortcut");
  EXPECT_EQ(press('H'), Pt_CONTINUE);  // cannot start: the windows come back all the same
  EXPECT_EQ(flag_window, 0);
}

}  // namespace

namespace {

// Depth keys against the limit functions: inside the limits a step moves
// the gate and reaches the board, at a limit nothing changes.
TEST_F(KeyHandler, DepthStepsStopAtTheLimitsAndTheFirstGateStaysTheShallower) {
  num_config = 1;  // one 2 MHz gate
  loadDefaultParameters(num_config);
  getModeConfig(num_config);
  DoppGate* d = pCurrentDopp[0];
  const int e = getDeltaEmission(0, d->freqCode);
  const int md = CurrentParamSpectre.modeMValue[0];
  // The limits come from the functions themselves, since they depend on the M-mode depth, the gate
  // length and the emission; fixed numbers would go stale with any of these.
  const int top = getLimitDepthMax(0, md, d->gate, e);
  const int bottom = getLimitDepthMin(0, md, d->gate, e);
  d->depth = uint8_t(top);
  EXPECT_TRUE(framesOf('Y').empty());
  EXPECT_EQ(d->depth, top);
  // One short of the limit, so that the step lands exactly on it: the limit itself is still
  // allowed.
  d->depth = uint8_t(top - 1);
  const std::vector<uint32_t> frames = framesOf('Y');
  EXPECT_EQ(d->depth, top);
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0], 41u);  // the first gate's depth through its unit's M-mode depth
  // The M-mode depth of the unit takes the same step as the gate, although M-mode is not shown
  // here.
  EXPECT_EQ(CurrentParamSpectre.modeMValue[0], md + 1);
  d->depth = uint8_t(bottom);
  EXPECT_TRUE(framesOf('T').empty());
  EXPECT_EQ(d->depth, bottom);

  // Two linked gates: each stops at the other's depth.
  num_config = 8;
  loadDefaultParameters(num_config);
  getModeConfig(num_config);
  DoppGate* first = pCurrentDopp[0];
  DoppGate* second = pCurrentDopp[1];
  // With the gates one apart, the first step makes the depths equal, which is allowed; the next
  // would carry the first gate past the second and is refused.
  second->depth = uint8_t(first->depth + 1);
  press('Y');
  EXPECT_EQ(first->depth, second->depth);
  EXPECT_TRUE(framesOf('Y').empty());
  // The same rule from the other side: the second gate cannot come up past the first, but it may
  // go deeper, which opens the gap to 1.
  num_spectre_actif = 1;
  EXPECT_TRUE(framesOf('T').empty());
  EXPECT_EQ(second->depth, first->depth);
  press(0xF0CA, kFront);
  EXPECT_EQ(second->depth, first->depth + 1);
  EXPECT_EQ(second->gap, 1);
}

TEST_F(KeyHandler, ModeMDepthStepsStayInsideTheWindowTheGatesLeave) {
  num_config = 1;
  loadDefaultParameters(num_config);
  getModeConfig(num_config);
  CurrentParamSpectre.modeM = 1;
  mode_focus = 1;
  DoppGate* d = pCurrentDopp[0];
  // The leading 1 in these calls goes with modeM being 1 above; the depth test passes 0 with
  // M-mode hidden.
  const int e = getDeltaEmission(1, d->freqCode);
  const int high = getLimitDepthMModeMax(1, d->depth, d->gate, e);
  const int low = getLimitDepthMModeMin(1, d->depth, d->gate, e);
  // With no room between the limits, the steps down and up below would prove nothing.
  ASSERT_LT(low, high);
  CurrentParamSpectre.modeMValue[0] = uint8_t(high);
  EXPECT_TRUE(framesOf('Y').empty());
  const std::vector<uint32_t> down = framesOf('T');
  EXPECT_EQ(CurrentParamSpectre.modeMValue[0], high - 1);
  ASSERT_GE(down.size(), 2u);
  EXPECT_EQ(down[0], 41u);
  // The order counts as well as the codes: 41 goes out before 36.
  EXPECT_EQ(down[1], 36u);
  CurrentParamSpectre.modeMValue[0] = uint8_t(low);
  // At the lower limit 'L' is refused without a frame, while 'M' below still finds room upwards.
  EXPECT_TRUE(framesOf('L').empty());
  press('M');  // the letter keys move the window whatever the focus
  EXPECT_EQ(CurrentParamSpectre.modeMValue[0], low + 1);
  // Without M-mode shown the window keys do nothing.
  CurrentParamSpectre.modeM = 0;
  EXPECT_TRUE(framesOf('M').empty());
}

TEST_F(KeyHandler, ADepthAtTheEdgeOfTheModeMWindowMovesTheWindowWithIt) {
  num_config = 1;
  loadDefaultParameters(num_config);
  getModeConfig(num_config);
  CurrentParamSpectre.modeM = 1;
  DoppGate* d = pCurrentDopp[0];
  const int e = getDeltaEmission(1, d->freqCode);
  // Four short of its maximum, so that the window itself has room to move.
  const int md = getLimitDepthMModeMax(1, d->depth, d->gate, e) - 4;
  CurrentParamSpectre.modeMValue[0] = uint8_t(md);
  // The gate sits as deep as this window allows. A further step can only work if the window moves
  // along, so both values must grow by 1; a gate stepped alone would lie outside the window.
  d->depth = uint8_t(getLimitDepthMax(1, md, d->gate, e));
  const int depth = d->depth;
  press('Y');
  EXPECT_EQ(d->depth, depth + 1);
  EXPECT_EQ(CurrentParamSpectre.modeMValue[0], md + 1);
}

}  // namespace

namespace {

// The four scroll buttons move the frozen page; a replay takes none.
TEST_F(KeyHandler, ScrollButtonsMoveThePageByTheirSteps) {
  ApLoadResources(TCD_SOURCE_DIR "/monitor/tests/resources/scroll_buttons_test.json");
  PtWidget_t* window = ApLinkWindow(nullptr, "test_scroll_buttons");
  ASSERT_NE(window, nullptr);
  fftStarted = 0;
  speedDopp = 2;
  raw_w = 334;
  num_last_colonne = 0;
  flag_audiogramme = 0;
  // Looks the button up by name, so the resources loaded above must define it, and calls the
  // handler directly.
  auto click = [](const char* name) { return hotkeyButtonDopp(ApWidget(name), nullptr, nullptr); };
  // With speedDopp at 2 a pixel column spans two ring columns, so a shift of 40 ring columns is 20
  // on the screen.
  struct Case {
    const char* button;
    int moved;  // ring columns
  } cases[] = {{"PtButtonShiftLeft", -40}, {"PtButtonShiftRight", 40}, {"PtButtonShiftHome", -334},
               {"PtButtonShiftEnd", 334}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Set back for each button and far from both ends of the ring, so a step is neither added to
    // the last one nor cut short.
    num_col_aff = 5000;
    flag_monitoring_saved = 2;
    EXPECT_EQ(click(c.button), Pt_CONSUME);
    EXPECT_EQ(num_col_aff, 5000 + c.moved);
    EXPECT_EQ(flag_monitoring_saved, 2);  // another page of a saved monitoring changes nothing in it
  }
  flag_audiogramme = 1;  // one pixel column at a time
  num_col_aff = 5000;
  click("PtButtonShiftLeft");
  EXPECT_EQ(num_col_aff, 4998);
  flag_audiogramme = 0;
  // During a replay the click is consumed all the same, but neither the page nor the saved state
  // may change.
  fftTimerStarted = 1;
  num_col_aff = 5000;
  flag_monitoring_saved = 2;
  EXPECT_EQ(click("PtButtonShiftEnd"), Pt_CONSUME);
  EXPECT_EQ(num_col_aff, 5000);
  EXPECT_EQ(flag_monitoring_saved, 2);
  fftTimerStarted = 0;
  EXPECT_EQ(click("PtButtonOther"), Pt_CONTINUE);
  flag_monitoring_saved = 0;
  PtDestroyWidget(window);
}

}  // namespace

namespace {

// For checks where a command must have gone out, whatever its place among the frames and however
// often it was sent.
bool has(const std::vector<uint32_t>& frames, uint32_t code) {
  return std::find(frames.begin(), frames.end(), code) != frames.end();
}

// A longer gate where checkValidGate finds no room: the unit's gates move
// apart when their limits allow it, and the gap follows.
TEST_F(KeyHandler, GateLengthMakesRoomByMovingTheGatesAndUpdatesTheGap) {
  CurrentParamSpectre.modeM = 1;
  DoppGate* s0 = pCurrentDopp[0];
  DoppGate* s1 = pCurrentDopp[1];
  const int e = getDeltaEmission(1, s0->freqCode);
  const int md = 30;
  // The answer of checkValidGate decides who moves: 0 nobody, -2 the first gate by +1, -3 the
  // second by -1, and -5 both towards each other.
  struct Case {
    int check;      // what checkValidGate answers for the longer gate
    int above0;     // first gate's place below the M-mode depth
    int above1;     // second gate's
    int moved0, moved1;
  } cases[] = {{0, 10, 16, 0, 0}, {-2, 5, 11, 1, 0}, {-3, 10, 27, 0, -1}, {-5, 5, 27, 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    CurrentParamSpectre.modeMValue[0] = uint8_t(md);
    s0->gate = s1->gate = 10;
    // Places the gates relative to the M-mode depth less half of e, so the cases hold whatever e
    // is. In them 5 puts the first gate too close to the near edge for a longer gate, and 27 the
    // second too close to the far one.
    s0->depth = uint8_t(md - e / 2 + c.above0);
    s1->depth = uint8_t(md - e / 2 + c.above1);
    // Stops the test if a case no longer produces the answer it stands for; otherwise a changed
    // limit would look like a fault of the key.
    ASSERT_EQ(checkValidGate(1, 0, 11, md, e), c.check);
    const int d0 = s0->depth, d1 = s1->depth;
    const std::vector<uint32_t> frames = framesOf('I');
    EXPECT_EQ(s0->gate, 11);
    EXPECT_EQ(s1->gate, 11);  // the pair shares its gate length
    EXPECT_EQ(s0->depth, d0 + c.moved0);
    EXPECT_EQ(s1->depth, d1 + c.moved1);
    EXPECT_TRUE(has(frames, 35));  // the window
    const bool gapChanged = c.moved0 != 0 || c.moved1 != 0;
    // Code 37 belongs to a changed gap, so it must be missing when the gate only grew in place.
    EXPECT_EQ(has(frames, 37), gapChanged);
    // In the -2 case the depths start 6 apart and the first gate moves by 1, which leaves a gap of
    // 5; in the -5 case 22 becomes 20.
    if (gapChanged) EXPECT_EQ(s0->gap, s1->depth - s0->depth);
  }
}

TEST_F(KeyHandler, GateLengthStopsAtThirtyAndAtTwo) {
  DoppGate* d = pCurrentDopp[0];
  // Both gates of the pair are set, since they share one length.
  d->gate = pCurrentDopp[1]->gate = 30;
  testing::internal::CaptureStdout();
  const std::vector<uint32_t> over = framesOf('I');
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(over.empty());
  EXPECT_EQ(d->gate, 30);
  EXPECT_NE(out.find("gate required over GATE_MAX!"), std::string::npos);
  d->gate = pCurrentDopp[1]->gate = 3;
  // The step from 3 to 2 still reaches the board; the next one, asked for by the letter key, is
  // refused without a frame.
  EXPECT_TRUE(has(framesOf(0xF0CD, kFront), 35));
  EXPECT_EQ(d->gate, 2);
  EXPECT_TRUE(framesOf('U').empty());
  EXPECT_EQ(d->gate, 2);
}

TEST_F(KeyHandler, ProbeKeysAreRefusedOnTheSecondGatesAndWhileRecording) {
  struct Case {
    const char* what;
    int gate;
    bool recording;
  } cases[] = {{"gate 3", 3, false}, {"gate 1, second of its pair", 1, false}, {"recording", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    num_spectre_actif = c.gate;
    flag_monitoring = c.recording ? 1 : 0;
    // Copied by value, so the comparison below is with the state before both keys.
    const DoppGate before = *pCurrentDopp[c.gate];
    // Both directions are tried, 'K' forwards and the front key backwards; neither may send a
    // frame or change the probe type.
    EXPECT_TRUE(framesOf('K').empty());
    EXPECT_TRUE(framesOf(0xF0D3, kFront).empty());
    EXPECT_EQ(pCurrentDopp[c.gate]->probeType, before.probeType);
  }
}

TEST_F(KeyHandler, ProbeChangeTurnsTheSoundOnOnlyWhereTheBoardSaysSo) {
  // Every gate silent, and so every probe's remembered record.
  for (DoppGate* p : currentPen) p->sound = 0;
  for (int g = 0; g < 4; ++g) pCurrentDopp[g]->sound = 0;
  sim::AnswerFault fault;
  fault.code = int(kSound);
  // The probe change itself still goes through, as the frames below show; only the sound command
  // stays unanswered, so no gate may claim to sound.
  sim::installedBoard()->addAnswerFault(fault);
  const std::vector<uint32_t> frames = framesOf('K');
  EXPECT_TRUE(has(frames, 32));  // the probe set up again
  EXPECT_TRUE(has(frames, 17));  // and the board restarted
  for (int g = 0; g < 4; ++g) EXPECT_EQ(pCurrentDopp[g]->sound, 0) << g;
  sim::installedBoard()->clearFaults();
  framesOf(0xF0D3, kFront);
  // A gate whose probeType is 0 after the change is left out, because nothing is expected of its
  // sound.
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g]->probeType != 0) EXPECT_EQ(pCurrentDopp[g]->sound, 1) << g;
}

// Runs on frozen spectra and moves in steps of 16. Cursor and baseline move by the same amount, so
// the cursor keeps its distance from the zero line unless it reaches the end of its range.
TEST_F(KeyHandler, BaselineStepsFromTheTopBackToZeroWithTheCursor) {
  DoppGate* d = pCurrentDopp[0];
  fftStarted = 0;
  // 112 + 16 would be 128, so 'B' goes round to 0; the cursor comes down by the same 112, from 120
  // to 8.
  d->baseline = 112;
  d->speedSlider = 120;
  EXPECT_EQ(press('B'), Pt_CONSUME);
  EXPECT_EQ(d->baseline, 0);
  EXPECT_EQ(d->speedSlider, 8);  // the cursor comes down with the zero line
  press('+', kFront);
  EXPECT_EQ(d->baseline, 16);
  EXPECT_EQ(d->speedSlider, 24);
  // 125 + 16 would be 141, past the end of the cursor's range. The baseline still takes its full
  // step to 32, which is why two presses of '-' are needed to reach 0.
  d->speedSlider = 125;
  press(0x0BA4, kFront);
  EXPECT_EQ(d->speedSlider, 127);  // the key holds the cursor at 127
  press('-');
  EXPECT_EQ(d->baseline, 16);
  press('-');
  EXPECT_EQ(d->baseline, 0);
  EXPECT_EQ(press('-'), Pt_CONTINUE);  // nothing below 0: the key goes on
  EXPECT_EQ(d->baseline, 0);
}

}  // namespace

namespace {

TEST_F(KeyHandler, ViewTogglesActOnTheirStatesAndTheZoomKeyPassesOn) {
  // "Z" with M-mode shown zooms the M-mode view and lets the key go on.
  CurrentParamSpectre.modeM = 1;
  flag_visu_modeM = 0;
  // The row acts and still passes the key on, so this result is the same as for an unused key;
  // only the flag shows whether anything happened.
  EXPECT_EQ(press('Z'), Pt_CONTINUE);
  EXPECT_EQ(flag_visu_modeM, 1);
  EXPECT_EQ(press('Z'), Pt_CONTINUE);
  EXPECT_EQ(flag_visu_modeM, 0);
  CurrentParamSpectre.modeM = 0;
  // With M-mode hidden no row matches, so the flag must stay as it was.
  EXPECT_EQ(press('Z'), Pt_CONTINUE);
  EXPECT_EQ(flag_visu_modeM, 0);
  // "w" shows the sound-track module only on frozen spectra.
  mode_sound_track = 0;
  EXPECT_EQ(press('w'), Pt_CONTINUE);
  EXPECT_EQ(mode_sound_track, 0);
  fftStarted = 0;
  // Both letter cases reach the same toggle: 'W' turns the module on and 'w' turns it off again.
  EXPECT_EQ(press('W'), Pt_CONSUME);
  EXPECT_EQ(mode_sound_track, 1);
  EXPECT_EQ(press('w'), Pt_CONSUME);
  EXPECT_EQ(mode_sound_track, 0);
  // "r" on frozen spectra of a recording starts nothing.
  flag_monitoring = 1;
  // The refusal rests on flag_monitoring_saved not being 2, so a test that sets it to 2 has to put
  // it back.
  EXPECT_TRUE(framesOf('r').empty());
}

}  // namespace
