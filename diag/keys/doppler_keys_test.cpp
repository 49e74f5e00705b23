/*
 * Drives dopplerKey with a fake board and compares the outcome it returns with what each key
 * should do to the settings, the board commands and the window effects. A table of single key
 * presses covers the plain cases, each from a fresh base state; the tests after it cover what one
 * row cannot show, such as repeats, failed commands, wrap-around and sequences where one press
 * depends on the one before. FakeBoard supplies the `send` callback, logs the calls and watches
 * the global wait_cmd_exec, which must be 1 during a send and 0 again once the key is handled.
 */
#include "diag/keys/doppler_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "common/records/probe_physics.h"
#include "devlib/board_channel.h"
#include "diag/board/depth_model.h"
#include "platform/gui/pt_types.h"

namespace {

// Modifier bit of a front panel key. Some keys act only with it (baseline, probe, gain, gate,
// pedal 3) and 'P' is passed on with it, so the table has rows on both sides.
constexpr uint32_t kFront = Pk_KM_FrontPanel;

// The board as the keys see it: every command logged, the front keys held
// off while it is sent, answers as set (0 by default).
struct FakeBoard {
  // Kept in sending order and never cleared here: a test that presses several keys on one board
  // finds the commands of all of them in it.
  std::vector<BoardCall> log;
  // Answer per operation, whatever the arguments. An operation without an entry answers 0, so a
  // test names just the commands it wants to fail.
  std::map<BoardOp, int> answers;
  // Starts true and can only fall: one command sent while wait_cmd_exec is not 1 leaves it false
  // for the rest of the board's life, so a single check at the end is enough.
  bool heldOff = true;
  // The callback captures `this`, so the FakeBoard must outlive it and stay at the same address
  // while keys are handled.
  BoardSend sender() {
    return [this](const BoardCall& c) {
      // Read at the moment of the send, since by the time dopplerKey returns the flag is back to 0
      // and a late check would show nothing.
      heldOff = heldOff && wait_cmd_exec.load() == 1;
      log.push_back(c);
      const auto it = answers.find(c.op);
      return it == answers.end() ? 0 : it->second;
    };
  }
};

// One line per call, so that a mismatch prints as readable text and the order counts as well as
// the content. An empty list gives an empty string.
std::string text(const std::vector<BoardCall>& calls) {
  std::string s;
  for (const BoardCall& c : calls) s += boardCallText(c) + "\n";
  return s;
}

// A live 2 MHz vessel at depth 40, gate 10, power 3, cursors on.
DopplerKeyState baseState() {
  // The numbers leave room on both sides, so one key press up or down meets no limit. depthModeM
  // 36 is deliberately close to one: with gate 10 and delta 5 the gate's top lies at 40 - 10 / 2 +
  // 5 / 2 = 37, so M can go up by one step and then stops. decalage and currentDecalage must
  // agree, as must gain and gainValue, because the expected states change them together.
  DopplerKeyState s;
  ParamDop& p = s.param;
  p.probefrequency = 2;
  p.pulse = 1;
  p.depth = 40;
  p.gate = 10;
  p.powerconsigne = 3;
  p.gain = 12;
  p.filtre = 1;
  p.resolcode = 5;
  p.decalage = 32;
  p.pos_curseur[0] = 40;
  p.pos_curseur[1] = 60;
  p.mode_curseur = 1;
  s.depthModeM = 36;
  s.gainModeM = 10;
  s.soundState = 1;
  s.soundValue = 6;
  s.gainValue = 12;
  s.currentDecalage = 32;
  return s;
}

// The acquisition states the keys tell apart. kFrozen is the one with both `live` and `replay`
// off.
enum Mode { kLive, kFrozen, kReplay };

// One key press and its whole outcome. Rows are filled in by position, so a field added in the
// middle shifts the values of the rows below. What `changes` does not touch is expected to stay as
// it was, which makes a row with `none` a check that no setting moved.
struct Row {
  const char* what;
  uint32_t sym;
  uint32_t mods;
  Mode mode;
  std::function<void(DopplerKeyState&)> given;     // the state before, from baseState()
  // 2 when the key is consumed, 0 when it is passed on. A key can be consumed with no effect at
  // all, and Z is passed on although it has one.
  int result;
  std::vector<BoardCall> commands;                 // the first commands sent
  // Set for depth, gate and resolution keys, which end with three more commands. Their arguments
  // depend on the gate, so the row gives none and the test checks the operations alone.
  bool resolutionAfter;                            // then filter, high speed, resolution
  std::function<void(DopplerKeyState&)> changes;   // the state after, from the one before
  // Compared for equality, so an extra effect bit fails the row just as a missing one does.
  uint32_t effects;
};

// Serves both as `given`, for the base state as it is, and as `changes`, for no change.
void none(DopplerKeyState&) {}
void modeMOn(DopplerKeyState& s) { s.modeM = 1; }

using enum BoardOp;

// Rows are independent: each gets its own state and board, so their order does not matter and a
// new one can go anywhere. Limits are tested by starting on them: volume up from 16 still sends 16
// and saves it, while gate down from 2 is swallowed with nothing sent. For a key that behaves
// differently live, frozen or in replay, add a row per mode, as for Up, F1 and F4.
const Row kRows[] = {
    // Cursors and focus.
    {"Tab frozen switches the active cursor", Pk_Tab, 0, kFrozen, none, 2, {}, false,
     [](DopplerKeyState& s) { s.activeCursorH = 1; }, kFxActiveCursor},
    {"Tab live with M-mode moves the focus", Pk_Tab, kFront, kLive, modeMOn, 2, {}, false,
     [](DopplerKeyState& s) { s.focus = 1; }, kFxFocus},
    {"Tab live without M-mode is swallowed", Pk_Tab, 0, kLive, none, 2, {}, false, none, 0},
    {"Z with M-mode zooms and goes on", 'Z', 0, kLive, modeMOn, 0, {}, false,
     [](DopplerKeyState& s) { s.zoomModeM = 1; }, kFxShowModeM},
    {"Z without M-mode only repaints", 'Z', 0, kFrozen, none, 0, {}, false, none, kFxShowModeM},
    // Loudspeaker and volume.
    {"X switches the loudspeaker off", 'X', 0, kLive, none, 2, {{Sound, 0, 0}}, false,
     [](DopplerKeyState& s) { s.soundState = 0; }, kFxSound},
    {"sound key from the front", kKeySoundOnOff, kFront, kFrozen, none, 2, {{Sound, 0, 0}}, false,
     [](DopplerKeyState& s) { s.soundState = 0; }, kFxSound},
    {"volume up, loudspeaker on", kKeySoundPlus, kFront, kLive,
     [](DopplerKeyState& s) { s.soundState = 0; }, 2, {{SoundValue, 7}, {Volume, 7}, {Sound, 0, 1}}, false,
     [](DopplerKeyState& s) { s.soundValue = 7, s.soundState = 1; }, kFxSaveVolume | kFxSound},
    {"volume up stops at 16", kKeySoundPlus, kFront, kLive, [](DopplerKeyState& s) { s.soundValue = 16; }, 2,
     {{SoundValue, 16}, {Volume, 16}, {Sound, 0, 1}}, false, none, kFxSaveVolume | kFxSound},
    {"volume down stops at 0", kKeySoundMinus, kFront, kFrozen, [](DopplerKeyState& s) { s.soundValue = 0; }, 2,
     {{SoundValue, 0}, {Volume, 0}}, false, none, kFxSaveVolume},
    {"volume down during replay", kKeySoundMinus, kFront, kReplay, none, 2, {{SoundValue, 5}, {Volume, 5}}, false,
     [](DopplerKeyState& s) { s.soundValue = 5; }, kFxSaveVolume},
    {"replay swallows every other key", Pk_F3, 0, kReplay, none, 2, {}, false, none, 0},
    {"replay swallows unknown keys", 'a', 0, kReplay, none, 2, {}, false, none, 0},
    // Scrolling a frozen spectrum.
    {"Page Down scrolls left by 400", Pk_Pg_Down, 0, kFrozen, none, 2, {}, false, none, kFxScroll | kFxModified},
    {"Right scrolls right by 20", Pk_Right, kFront, kFrozen, none, 2, {}, false, none, kFxScroll | kFxModified},
    {"Home live goes on", Pk_Home, 0, kLive, none, 0, {}, false, none, 0},
    // Speed cursors on a frozen spectrum, the filter while live.
    {"Up moves the active cursor", Pk_Up, 0, kFrozen, none, 2, {}, false,
     [](DopplerKeyState& s) { s.param.pos_curseur[0] = 41; }, kFxCursorMoved | kFxModified},
    {"Down moves cursor 1 when active", Pk_Down, 0, kFrozen, [](DopplerKeyState& s) { s.activeCursorH = 1; }, 2, {},
     false, [](DopplerKeyState& s) { s.param.pos_curseur[1] = 59; }, kFxCursorMoved | kFxModified},
    {"Up without cursors is swallowed", Pk_Up, 0, kFrozen, [](DopplerKeyState& s) { s.param.mode_curseur = 0; }, 2,
     {}, false, none, 0},
    {"Up live raises the filter", Pk_Up, 0, kLive, none, 2, {{Filtre, 0, 2}}, false,
     [](DopplerKeyState& s) { s.param.filtre = 2; }, kFxFilter},
    {"Down live at filter 0 stays", Pk_Down, 0, kLive, [](DopplerKeyState& s) { s.param.filtre = 0; }, 2,
     {{Filtre, 0, 0}}, false, none, kFxFilter},
    {"F11 cycles the filter 3 -> 0", Pk_F11, 0, kLive, [](DopplerKeyState& s) { s.param.filtre = 3; }, 2,
     {{Filtre, 0, 0}}, false, [](DopplerKeyState& s) { s.param.filtre = 0; }, kFxFilter},
    {"F frozen goes on", 'F', 0, kFrozen, none, 0, {}, false, none, 0},
    // Speed, lower module, sign.
    {"F3 next speed", Pk_F3, 0, kLive, none, 2, {}, false,
     [](DopplerKeyState& s) { s.param.speed = 10, s.speedDopp = 2; }, kFxSpeed | kFxModified},
    {"F4 switches the M-mode module on", Pk_F4, 0, kLive, none, 2, {}, false,
     [](DopplerKeyState& s) { s.modeM = 1; }, kFxSwitchModule | kFxParamsAll | kFxModified},
    {"F4 back to the contralateral vessel, spectrum focus", Pk_F4, 0, kFrozen,
     [](DopplerKeyState& s) { s.modeM = 1, s.focus = 1; }, 2, {}, false,
     [](DopplerKeyState& s) { s.modeM = 0, s.focus = 0; }, kFxSwitchModule | kFxParamsAll | kFxModified},
    {"F4 on a probe without depth goes on", Pk_F4, 0, kLive, [](DopplerKeyState& s) { s.param.pulse = 0; }, 0, {},
     false, none, 0},
    {"F1 live changes the sign", Pk_F1, 0, kLive, none, 2, {}, false,
     [](DopplerKeyState& s) { s.param.signe = 1; }, kFxParams},
    {"F1 frozen goes on (redo)", Pk_F1, 0, kFrozen, none, 0, {}, false, none, 0},
    // Baseline.
    {"B raises the baseline, cursors follow", 'B', 0, kLive, none, 2, {{AxeFFT, 0, 48}}, false,
     [](DopplerKeyState& s) {
       // A baseline step is 16: 32 + 16 = 48. Both cursors move by the same amount, 40 to 56 and
       // 60 to 76, so they stay at the same distance from the baseline.
       s.param.decalage = 48, s.currentDecalage = 48, s.param.pos_curseur[0] = 56, s.param.pos_curseur[1] = 76;
     },
     kFxBaseline | kFxModified},
    {"- lowers the baseline", '-', 0, kFrozen, none, 2, {{AxeFFT, 0, 16}}, false,
     [](DopplerKeyState& s) {
       // The same step downwards, 32 - 16 = 16, takes the cursors from 40 to 24 and from 60 to 44.
       s.param.decalage = 16, s.currentDecalage = 16, s.param.pos_curseur[0] = 24, s.param.pos_curseur[1] = 44;
     },
     kFxBaseline | kFxModified},
    {"- at 0 is swallowed", '-', 0, kLive, [](DopplerKeyState& s) { s.param.decalage = 0; }, 2, {}, false, none, 0},
    {"front baseline key without the front bit goes on", kKeyBaselineUp, 0, kLive, none, 0, {}, false, none, 0},
    {"front baseline down key", kKeyBaselineDown, kFront, kLive, none, 2, {{AxeFFT, 0, 16}}, false,
     [](DopplerKeyState& s) {
       // Same outcome as '-', but this key needs the front bit; the row before it shows its
       // counterpart passed on without the bit.
       s.param.decalage = 16, s.currentDecalage = 16, s.param.pos_curseur[0] = 24, s.param.pos_curseur[1] = 44;
     },
     kFxBaseline | kFxModified},
    // Probe.
    {"K: next probe, loudspeaker off", 'K', 0, kLive, none, 2, {{Sound, 0, 0}}, false, none, kFxProbe},
    {"front next probe without the bit goes on", kKeyProbeNext, 0, kLive, none, 0, {}, false, none, 0},
    {"previous probe frozen goes on", kKeyProbePrevious, kFront, kFrozen, none, 0, {}, false, none, 0},
    // Gain.
    {"F8 gain up", Pk_F8, 0, kLive, none, 2, {}, false,
     [](DopplerKeyState& s) { s.param.gain = 13, s.gainValue = 13; }, kFxGainTable | kFxParams},
    {"gain up stays at 32", kKeyGainPlus, kFront, kLive, [](DopplerKeyState& s) { s.param.gain = 32; }, 2, {}, false,
     [](DopplerKeyState& s) { s.gainValue = 32; }, kFxGainTable | kFxParams},
    {"gain down stays at 0", Pk_F7, 0, kLive, [](DopplerKeyState& s) { s.param.gain = 0; }, 2, {}, false,
     [](DopplerKeyState& s) { s.gainValue = 0; }, kFxGainTable | kFxParams},
    {"gain key without the front bit goes on", kKeyGainPlus, 0, kLive, none, 0, {}, false, none, 0},
    {"M-mode gain stops at 30", Pk_F8, 0, kLive, [](DopplerKeyState& s) { s.modeM = 1, s.focus = 1, s.gainModeM = 30; },
     2, {}, false, [](DopplerKeyState& s) { s.param.spectre.modeMGain[0] = 30; }, kFxModeMGainTable},
    {"M-mode gain down", kKeyGainMinus, kFront, kLive, [](DopplerKeyState& s) { s.modeM = 1, s.focus = 1; }, 2, {},
     false, [](DopplerKeyState& s) { s.gainModeM = 9, s.param.spectre.modeMGain[0] = 9; }, kFxModeMGainTable},
    // Resolution.
    {"F9 resolution down", Pk_F9, 0, kLive, none, 2, {}, true, [](DopplerKeyState& s) { s.param.resolcode = 4; },
     kFxResolution},
    {"resolution down at 0 is swallowed", kKeyResolMinus, kFront, kLive,
     [](DopplerKeyState& s) { s.param.resolcode = 0; }, 2, {}, false, none, 0},
    // Depth.
    {"Y: depth up, M-mode window follows", 'Y', 0, kLive, none, 2, {{DepthModeM, 0, 37}}, true,
     [](DopplerKeyState& s) { s.param.depth = 41, s.depthModeM = 37; }, kFxParams},
    {"pedal 4 from the front: depth down", kKeyPedal4, kFront, kLive, none, 2, {{DepthModeM, 0, 35}}, true,
     [](DopplerKeyState& s) { s.param.depth = 39, s.depthModeM = 35; }, kFxParams},
    // M-mode on (delta 5): at the window's bottom the window moves down with the gate.
    {"Y at the window's bottom moves the window", 'Y', 0, kLive,
     [](DopplerKeyState& s) { s.modeM = 1, s.param.depth = 55, s.depthModeM = 30; }, 2,
     {{DepthModeM, 0, 31}, {DepthRelative, 0, 22}}, true,
     [](DopplerKeyState& s) { s.param.depth = 56, s.depthModeM = 31; }, kFxParams},
    {"Y at the probe's bottom stays", 'Y', 0, kLive,
     [](DopplerKeyState& s) { s.modeM = 1, s.param.depth = 75, s.depthModeM = 50; }, 2, {{DepthRelative, 0, 22}}, true,
     none, kFxParams},
    {"pedal 3 without the front bit goes on", kKeyPedal3, 0, kLive, none, 0, {}, false, none, 0},
    {"depth without depth gating is swallowed", 'Y', 0, kLive, [](DopplerKeyState& s) { s.param.pulse = 0; }, 2, {},
     false, none, 0},
    {"T frozen goes on", 'T', 0, kFrozen, none, 0, {}, false, none, 0},
    {"M without M-mode is swallowed", 'M', 0, kLive, none, 2, {}, false, none, 0},
    {"M: M-mode depth up to the gate's top", 'M', 0, kLive, modeMOn, 2, {{DepthModeM, 0, 37}, {DepthRelative, 0, 0}},
     true, [](DopplerKeyState& s) { s.depthModeM = 37; }, kFxParams},
    {"L: M-mode depth down, the gate lower in the window", 'L', 0, kLive, modeMOn, 2,
     {{DepthModeM, 0, 35}, {DepthRelative, 0, 2}}, true, [](DopplerKeyState& s) { s.depthModeM = 35; }, kFxParams},
    {"M-mode depth stops at the gate's top", 'M', 0, kLive, [](DopplerKeyState& s) { s.modeM = 1, s.depthModeM = 37; },
     2, {}, true, none, kFxParams},
    {"depth key with the M-mode focus", kKeyDepthMinus, kFront, kLive,
     [](DopplerKeyState& s) { s.modeM = 1, s.focus = 1; }, 2, {{DepthModeM, 0, 35}, {DepthRelative, 0, 2}}, true,
     [](DopplerKeyState& s) { s.depthModeM = 35; }, kFxParams},
    // Gate and power.
    // 20 pulses on the 2 MHz probe: delta 5, M-mode depth 40 - 11 / 2 + 5 / 2.
    {"I: gate up, M-mode window follows", 'I', 0, kLive, none, 2, {{Window, 0, 11}, {DepthModeM, 0, 37}}, true,
     [](DopplerKeyState& s) { s.param.gate = 11, s.depthModeM = 37; }, kFxParams},
    {"U at gate 2 is swallowed", 'U', 0, kLive, [](DopplerKeyState& s) { s.param.gate = 2; }, 2, {}, false, none, 0},
    {"gate key without the front bit goes on", kKeyGatePlus, 0, kLive, none, 0, {}, false, none, 0},
    {"P: power up", 'P', 0, kLive, none, 2, {{PowerFFT, 0, 4, 2, 0}}, false,
     [](DopplerKeyState& s) { s.param.powerconsigne = 4; }, kFxParams},
    {"P with only the front bit goes on", 'P', kFront, kLive, none, 0, {}, false, none, 0},
    {"O: power down", 'O', 0, kLive, none, 2, {{PowerFFT, 0, 2, 2, 0}}, false,
     [](DopplerKeyState& s) { s.param.powerconsigne = 2; }, kFxParams},
    {"front power down", kKeyPowerMinus, kFront, kLive, none, 2, {{PowerFFT, 0, 2, 2, 0}}, false,
     [](DopplerKeyState& s) { s.param.powerconsigne = 2; }, kFxParams},
    {"power frozen goes on", 'O', 0, kFrozen, none, 0, {}, false, none, 0},
    {"an unknown key goes on", 'q', 0, kLive, none, 0, {}, false, none, 0},
};

// Fields compared whole: the record byte for byte, then the window's globals.
void expectSameState(const DopplerKeyState& a, const DopplerKeyState& b, const char* what) {
  // Comparing the bytes of the whole record also catches a change in a field that no row mentions.
  EXPECT_EQ(std::memcmp(&a.param, &b.param, sizeof a.param), 0) << what;
  // Depth and gate are already covered by the byte comparison; they are repeated because that one
  // only tells that something differs, and these print the values.
  EXPECT_EQ(a.param.depth, b.param.depth) << what;
  EXPECT_EQ(a.param.gate, b.param.gate) << what;
  // Lists the members of DopplerKeyState outside the record. A member added to the state must go
  // into both arrays at the same place, otherwise its changes pass unnoticed.
  const int x[] = {a.modeM, a.depthModeM, a.gainModeM, a.soundState, a.soundValue, a.gainValue, a.modeBoost,
                   a.cmptModeBoost, a.currentDecalage, a.activeCursorH, a.focus, a.zoomModeM, a.speedDopp};
  const int y[] = {b.modeM, b.depthModeM, b.gainModeM, b.soundState, b.soundValue, b.gainValue, b.modeBoost,
                   b.cmptModeBoost, b.currentDecalage, b.activeCursorH, b.focus, b.zoomModeM, b.speedDopp};
  // The index printed on failure is the position in the arrays above: 0 is modeM, 12 is speedDopp.
  // The loop takes its length from x, so y must be just as long.
  for (size_t i = 0; i < std::size(x); ++i) EXPECT_EQ(x[i], y[i]) << what << ": global " << i;
}

// Leaves the other flags at their defaults: digital mode, no external input and only the 4 and 8
// MHz probes fitted. Tests that need something else change the returned copy.
DopplerKeyFlags flagsFor(Mode m) {
  DopplerKeyFlags f;
  f.live = m == kLive;
  f.replay = m == kReplay;
  return f;
}

// For each row, builds the state before, presses the key once without repeat, then checks the
// result, the commands, the state after and the effects.
TEST(DopplerKeys, EveryRowOfTheKeyTable) {
  for (const Row& row : kRows) {
    DopplerKeyState before = baseState();
    row.given(before);
    FakeBoard board;
    const DopplerKeyOutcome o = dopplerKey({row.sym, row.mods, false}, flagsFor(row.mode), before, board.sender());
    EXPECT_EQ(o.result, row.result) << row.what;
    // The hold on the front keys must end with the call, also for keys that send nothing; left at
    // 1 it would carry over into the next row.
    EXPECT_EQ(wait_cmd_exec.load(), 0) << row.what;
    EXPECT_TRUE(board.heldOff) << row.what << ": a command sent without the front keys held off";
    // The outcome's own list must match what really went through the callback, in the same order.
    EXPECT_EQ(text(o.commands), text(board.log)) << row.what;
    // The three closing commands are filter, high speed and resolution.
    const size_t tail = row.resolutionAfter ? 3 : 0;
    // The exact count rules out surplus commands, and it has to be an ASSERT because the lines
    // below index the log. A wrong count therefore ends the test and the later rows do not run.
    ASSERT_EQ(board.log.size(), row.commands.size() + tail) << row.what << "\n" << text(board.log);
    for (size_t i = 0; i < row.commands.size(); ++i) EXPECT_EQ(board.log[i], row.commands[i]) << row.what << "\n" << text(board.log);
    if (tail) {
      // Counted from the end, since the number of commands before them differs: one for Y without
      // M-mode, two for I, none for F9.
      EXPECT_EQ(board.log[board.log.size() - 3].op, Filtre) << row.what;
      EXPECT_EQ(board.log[board.log.size() - 2].op, ModeHS) << row.what;
      EXPECT_EQ(board.log.back().op, Resolution) << row.what;
    }
    // Built from the state before the key, not from baseState(), so what `given` set up is
    // expected to survive unless `changes` alters it.
    DopplerKeyState expected = before;
    row.changes(expected);
    if (tail) {
      // The resolution the gate then allows, and its filter, are the model's.
      expected.param.resolcode = o.state.param.resolcode;
      // High speed and filter follow from the resolution, so they are taken from the outcome
      // together with it; depth, gate and the other settings stay under the row's control.
      expected.param.mode_hs = o.state.param.mode_hs;
      expected.param.filtre = o.state.param.filtre;
      EXPECT_LE(o.state.param.resolcode, std::max<int>(before.param.resolcode, expected.param.resolcode)) << row.what;
    }
    expectSameState(o.state, expected, row.what);
    EXPECT_EQ(o.effects, row.effects) << row.what;
  }
}

// Covers the direction and distance, which the key table does not compare. Page keys move by 400
// and arrows by 20; Home and End name a target, so their distance is 0. Page Down goes left, like
// the Left key.
TEST(DopplerKeys, ScrollAmounts) {
  const struct {
    uint32_t sym;
    ScrollKind kind;
    int by;
  } cases[] = {{Pk_Pg_Down, ScrollKind::Left, 400}, {Pk_Pg_Up, ScrollKind::Right, 400}, {Pk_Left, ScrollKind::Left, 20},
               {Pk_Right, ScrollKind::Right, 20},   {Pk_End, ScrollKind::End, 0},        {Pk_Home, ScrollKind::Home, 0}};
  for (const auto& c : cases) {
    FakeBoard board;
    const DopplerKeyOutcome o = dopplerKey({c.sym, 0, false}, flagsFor(kFrozen), baseState(), board.sender());
    EXPECT_EQ(o.scroll, c.kind) << c.sym;
    EXPECT_EQ(o.scrollBy, c.by) << c.sym;
  }
}

// A held arrow moves the cursor by two instead of one, and the result is kept within 0 to 128.
TEST(DopplerKeys, RepeatedArrowsMoveTheCursorTwoStepsWithinItsRange) {
  DopplerKeyState s = baseState();
  // 127 + 2 = 129 is cut to 128.
  s.param.pos_curseur[0] = 127;
  FakeBoard board;
  DopplerKeyOutcome o = dopplerKey({Pk_Up, 0, true}, flagsFor(kFrozen), s, board.sender());
  EXPECT_EQ(o.state.param.pos_curseur[0], 128);
  // 1 - 2 = -1 is cut to 0. `s` still holds the original settings here, because the outcome
  // carries its own copy of the state.
  s.param.pos_curseur[0] = 1;
  o = dopplerKey({Pk_Down, 0, true}, flagsFor(kFrozen), s, board.sender());
  EXPECT_EQ(o.state.param.pos_curseur[0], 0);
  // Away from the limits the full step shows: 50 - 2 = 48. The two cases before would come out the
  // same with a step of one.
  s.param.pos_curseur[0] = 50;
  o = dopplerKey({Pk_Down, 0, true}, flagsFor(kFrozen), s, board.sender());
  EXPECT_EQ(o.state.param.pos_curseur[0], 48);
}

// A setting that depends on the board's answer must keep its old value when the command fails. The
// outcomes go into `o` and `s` stays untouched, so each key starts from the same settings.
TEST(DopplerKeys, FailedCommandsLeaveLoudspeakerBaselineAndFilterCycle) {
  DopplerKeyState s = baseState();
  FakeBoard board;
  board.answers[Sound] = -1;
  board.answers[AxeFFT] = -1;
  // The filter cycle is tried with two answers, 0xFF here and -1 further down; after either the
  // filter stays at 1.
  board.answers[Filtre] = 0xFF;
  DopplerKeyOutcome o = dopplerKey({'X', 0, false}, flagsFor(kLive), s, board.sender());
  EXPECT_EQ(o.state.soundState, 1);
  o = dopplerKey({'B', 0, false}, flagsFor(kLive), s, board.sender());
  EXPECT_EQ(o.state.param.decalage, 32);
  // The cursors follow the baseline only if it really moved; shifted alone, they would no longer
  // mark the same distance from it.
  EXPECT_EQ(o.state.param.pos_curseur[0], 40);
  o = dopplerKey({'F', 0, false}, flagsFor(kLive), s, board.sender());
  EXPECT_EQ(o.state.param.filtre, 1);
  board.answers[Filtre] = -1;
  o = dopplerKey({'F', 0, false}, flagsFor(kLive), s, board.sender());
  EXPECT_EQ(o.state.param.filtre, 1);
  // The arrows store the filter whatever the board answered.
  o = dopplerKey({Pk_Up, 0, false}, flagsFor(kLive), s, board.sender());
  EXPECT_EQ(o.state.param.filtre, 2);
}

// Boost acts as one more step above power 7: the way up enters it at 7, and the way down leaves it
// before the power drops.
TEST(DopplerKeys, BoostSwitchesOnOnceAndOffBeforeThePowerGoesDown) {
  DopplerKeyState s = baseState();
  s.param.powerconsigne = 7;
  FakeBoard board;
  // Stores the new state back into `s`, so unlike in the other tests each press builds on the one
  // before.
  const auto press = [&](uint32_t sym) {
    s = dopplerKey({sym, 0, false}, flagsFor(kLive), s, board.sender()).state;
  };
  // Power is already at 7, so this press switches boost on instead of raising it, and the column
  // count starts at 0.
  press('P');
  EXPECT_EQ(s.param.powerconsigne, 7);
  EXPECT_EQ(s.modeBoost, 1);
  EXPECT_EQ(s.cmptModeBoost, 0);
  // A value other than 0, so that a second switch-on, which would reset the count, can be noticed.
  s.cmptModeBoost = 40;  // columns counted meanwhile
  press('P');
  EXPECT_EQ(s.modeBoost, 1);
  EXPECT_EQ(s.cmptModeBoost, 40) << "boost switched on only once";
  // The first press down only ends boost and clears the count; power is still 7 and needs the next
  // press to reach 6.
  press('O');
  EXPECT_EQ(s.modeBoost, 0);
  EXPECT_EQ(s.cmptModeBoost, 0);
  EXPECT_EQ(s.param.powerconsigne, 7);
  press('O');
  EXPECT_EQ(s.param.powerconsigne, 6);
  // The power reads 7, 7, 7, 6 and the last number, boost, reads 1, 1, 0, 0. The second 'P' sends
  // its command again although no setting changes.
  const std::vector<BoardCall> sent = {{PowerFFT, 0, 7, 2, 1}, {PowerFFT, 0, 7, 2, 1}, {PowerFFT, 0, 7, 2, 0},
                                       {PowerFFT, 0, 6, 2, 0}};
  EXPECT_EQ(text(board.log), text(sent));
}

// 112 + 16 = 128 wraps to 0, so the baseline really moves by -112 and the cursors move by that
// amount, not by +16: 120 becomes 8, and 100 would become -12 and is held at 0.
TEST(DopplerKeys, BaselineUpFrom112WrapsToZeroWithTheCursorsPulledDown) {
  DopplerKeyState s = baseState();
  s.param.decalage = 112;
  s.param.pos_curseur[0] = 120;
  s.param.pos_curseur[1] = 100;
  FakeBoard board;
  const DopplerKeyOutcome o = dopplerKey({Pk_F2, 0, false}, flagsFor(kFrozen), s, board.sender());
  EXPECT_EQ(o.result, 2);
  EXPECT_EQ(o.state.param.decalage, 0);
  EXPECT_EQ(o.state.currentDecalage, 0);
  EXPECT_EQ(o.state.param.pos_curseur[0], 8);
  EXPECT_EQ(o.state.param.pos_curseur[1], 0) << "clamped at 0";
  EXPECT_EQ(text(board.log), text({{AxeFFT, 0, 0}}));
  // Tested bit by bit here; the exact set of baseline effects is checked in the key table.
  EXPECT_TRUE(o.effects & kFxBaseline);
  EXPECT_TRUE(o.effects & kFxModified);
}

// The fitted probes form a ring in the order 1, 2, 4, 8, 16, with 4 and 8 present in any case. A
// step skips what is not fitted: next from 8 tries 16, then 1, then 2, and ends at 4. Codes
// outside the ring also get an answer: 3 goes on to 4, and previous from 0 gives 4.
TEST(DopplerKeys, NextAndPreviousProbeOverTheFittedProbes) {
  struct Case {
    bool next;
    int from;
    bool has1M, has2M, has16M;
    int to;
  } cases[] = {
      {true, 8, false, true, false, 2},   {true, 8, false, false, false, 4}, {true, 8, true, true, true, 16},
      {true, 8, true, true, false, 1},    {true, 1, false, true, false, 2}, {true, 1, false, false, false, 4},
      {true, 2, false, false, false, 4},  {true, 4, false, false, false, 8}, {true, 16, false, false, false, 4},
      {true, 16, true, false, false, 1},  {true, 3, true, true, true, 4},
      {false, 2, false, false, false, 8}, {false, 2, true, false, false, 1}, {false, 2, false, false, true, 16},
      {false, 4, false, true, false, 2},  {false, 4, true, false, false, 1}, {false, 4, false, false, true, 16},
      {false, 4, false, false, false, 8}, {false, 1, false, false, false, 8}, {false, 1, false, false, true, 16},
      {false, 16, true, true, true, 8},   {false, 8, true, true, true, 4},  {false, 0, true, true, true, 4},
  };
  for (const Case& c : cases) {
    DopplerKeyFlags f = flagsFor(kLive);
    f.has1M = c.has1M, f.has2M = c.has2M, f.has16M = c.has16M;
    DopplerKeyState s = baseState();
    s.param.probefrequency = static_cast<uint8_t>(c.from);
    FakeBoard board;
    const DopplerKeyOutcome o =
        dopplerKey(c.next ? DopplerKey{'K', 0, false} : DopplerKey{kKeyProbePrevious, kFront, false}, f, s, board.sender());
    EXPECT_EQ(o.probe, c.to) << (c.next ? "next from " : "previous from ") << c.from;
    // Nothing but the restart is asked for; the new code travels in `probe`.
    EXPECT_EQ(o.effects, kFxProbe);
    // The loudspeaker is silenced before the probe changes. soundState is not altered by this, as
    // the K row of the key table shows by expecting no change.
    EXPECT_EQ(text(board.log), text({{Sound, 0, 0}}));
  }
  // With the external input selected the key is consumed but does nothing: no restart, and the
  // loudspeaker is left alone too.
  DopplerKeyFlags external = flagsFor(kLive);
  external.externalInput = true;
  FakeBoard board;
  const DopplerKeyOutcome o = dopplerKey({'K', 0, false}, external, baseState(), board.sender());
  EXPECT_EQ(o.result, 2);
  EXPECT_EQ(o.effects, 0u);
  EXPECT_TRUE(board.log.empty());
}

// Gate length up with M-mode on, at each outcome of the gate check.
TEST(DopplerKeys, GateLengthUpAtEachGateCheckOutcome) {
  // Taken from the model so that the depths below follow it. With a delta of 5, D / 2 is cut to 2
  // and the three cases start at depths 40, 33 and 55.
  const int D = getDeltaEmission(1, 2);
  // Md is the M-mode depth, the top of a window 32 deep. The gate has to fit into it, so growing
  // at an edge moves the gate's centre by one: from 33 to 34 at the top, from 55 to 54 at the
  // bottom.
  struct Case {
    const char* what;
    int depth, gate, Md;
    int depthAfter, gateAfter;
  } cases[] = {
      // The gate fits: it grows in place.
      {"fits", 40, 10, 30, 40, 11},
      // Its top would leave the window: it grows deeper.
      {"top", 30 - D / 2 + 5, 10, 30, 30 - D / 2 + 6, 11},
      // Its bottom would leave the window: it grows shallower.
      {"bottom", 30 + 32 - D / 2 - 5, 10, 30, 30 + 32 - D / 2 - 6, 11},
  };
  for (const Case& c : cases) {
    DopplerKeyState s = baseState();
    s.modeM = 1;
    s.param.depth = static_cast<uint8_t>(c.depth);
    s.param.gate = static_cast<uint8_t>(c.gate);
    s.depthModeM = c.Md;
    // Made with the length the key is about to try, and used only in the failure messages.
    const int check = checkValidGate(1, c.gate + 1, c.depth, c.Md, D);
    FakeBoard board;
    const DopplerKeyOutcome o = dopplerKey({'I', 0, false}, flagsFor(kLive), s, board.sender());
    EXPECT_EQ(o.state.param.depth, c.depthAfter) << c.what << ", check " << check;
    EXPECT_EQ(o.state.param.gate, c.gateAfter) << c.what << ", check " << check;
    // With M-mode on the window stays put; the gate gives way inside it.
    EXPECT_EQ(o.state.depthModeM, c.Md) << c.what;
    // The commands for filter, high speed and resolution follow, so only a minimum is required
    // before the first two are read.
    ASSERT_GE(board.log.size(), 2u) << c.what;
    EXPECT_EQ(board.log[0], (BoardCall{Window, 0, c.gateAfter})) << c.what;
    // The position in the window has to be worked out from the depth and gate after the key; the
    // old depth would place the gate one step off in the two edge cases.
    EXPECT_EQ(board.log[1], (BoardCall{DepthRelative, 0, getDepthRelative(1, c.Md, c.depthAfter, c.gateAfter, D)}))
        << c.what;
  }
  // Each case really reached its outcome.
  EXPECT_EQ(checkValidGate(1, 11, 40, 30, D), 0);
  // -2 stands for the top edge and -3 for the bottom edge. Without these checks a change in the
  // model could turn all three cases into the same one unnoticed.
  EXPECT_EQ(checkValidGate(1, 11, 30 - D / 2 + 5, 30, D), -2);
  EXPECT_EQ(checkValidGate(1, 11, 30 + 32 - D / 2 - 5, 30, D), -3);
  // M-mode off: the gate stops at 30, and the window and M-mode depth are
  // still sent.
  DopplerKeyState s = baseState();
  s.param.gate = 30;
  FakeBoard board;
  const DopplerKeyOutcome o = dopplerKey({'I', 0, false}, flagsFor(kLive), s, board.sender());
  // The check would accept a gate of 31, so the stop at 30 is a limit of its own and not the
  // window's doing.
  EXPECT_EQ(checkValidGate(0, 31, 40, 36, D), 0);
  EXPECT_EQ(o.state.param.gate, 30);
  ASSERT_GE(board.log.size(), 2u);
  EXPECT_EQ(board.log[0], (BoardCall{Window, 0, 30}));
  EXPECT_EQ(board.log[1].op, DepthModeM);
}

// The limit depends on the gate and is found by pressing rather than written down, so the test
// holds for whatever limit the model gives within 3 to 9.
TEST(DopplerKeys, ResolutionStopsAtTheGateLimitAndSwitchesHighSpeed) {
  // Climb until the index stops: that is the gate's limit.
  DopplerKeyState s = baseState();
  s.param.resolcode = 0;
  FakeBoard board;
  int previous = -1;
  // Ends once a press leaves the index unchanged; the cap of 12 presses keeps a key that never
  // settles from hanging the test. Starting `previous` at -1 lets the first press happen.
  for (int i = 0; i < 12 && s.param.resolcode != previous; ++i) {
    previous = s.param.resolcode;
    s = dopplerKey({Pk_F10, 0, false}, flagsFor(kLive), s, board.sender()).state;
  }
  const int limit = s.param.resolcode;
  // Must be above 2, otherwise the way down below would have no step to make.
  EXPECT_GT(limit, 2);
  EXPECT_LE(limit, 9);
  s = dopplerKey({Pk_F10, 0, false}, flagsFor(kLive), s, board.sender()).state;
  EXPECT_EQ(s.param.resolcode, limit) << "up at the limit stays";
  EXPECT_EQ(s.param.mode_hs, 0);
  // Down to below 3 with room for two more steps: high speed, resolution code + 3.
  while (s.param.resolcode > 2) s = dopplerKey({Pk_F9, 0, false}, flagsFor(kLive), s, board.sender()).state;
  EXPECT_EQ(s.param.resolcode, 2);
  // Index 2 in high speed needs code 2 + 3 = 5, which has to be within the gate's limit; below
  // that, high speed stays off.
  EXPECT_EQ(s.param.mode_hs, limit >= 5 ? 1 : 0);
  // The board gets the shifted code 5 while the setting keeps index 2, so the two differ on
  // purpose in high speed.
  EXPECT_EQ(board.log.back(), (BoardCall{Resolution, s.param.mode_hs == 1 ? 5 : 2}));
  EXPECT_EQ(board.log[board.log.size() - 2], (BoardCall{ModeHS, s.param.mode_hs}));
  // The 2 MHz probe takes the filter of the new index.
  EXPECT_EQ(s.param.filtre, getFiltreValue(2, s.param.mode_hs));
}

}  // namespace
