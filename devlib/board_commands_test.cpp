/*
 * Runs the board commands against a simulated board and checks the look-up tables directly. The
 * fixture tests call a command, then read the simulator's log and command state to see which frame
 * went out, what was answered and what changed. Faults added to the simulator provoke retries,
 * misses and late answers. The resolution tables and the answer words are globals that outlive a
 * single test, so a test that loads the old tables has to put the CW ones back before it ends.
 */
#include "devlib/board_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "devlib/tests/board_fixture.h"

namespace {

using testboard::BoardTest;

// The tables are globals: tests that switch to the old table put the CW one back.
void restoreCwTables() {
  // These repeat the first 12 starting values of board_tables.cpp and must be changed with them.
  // initTabResolution(1) cannot do this job, since it returns without writing. Codes 12 to 16 are
  // left out because nothing overwrites them.
  const float resol[12] = {7.69f, 10.07f, 12.68f, 15.63f, 19.53f, 25.04f, 30.52f, 39.06f, 47.64f, 61.04f, 78.13f, 97.66f};
  const int32_t prf[12] = {250, 208, 156, 125, 100, 78, 64, 50, 41, 32, 25, 20};
  const int32_t sr[12] = {20, 25, 32, 39, 50, 61, 78, 100, 125, 156, 192, 250};
  for (int i = 0; i < 12; ++i) {
    tab_resol[i] = resol[i];
    tab_PRF[i] = prf[i];
    tab_SR[i] = sr[i];
  }
}

// Counts from the start of the log, retries included, so a caller interested in one call subtracts
// the count taken before it.
int framesWithCode(sim::Board& b, uint8_t code) {
  int n = 0;
  for (const auto& e : b.log().entries()) n += e.kind == "frame" && e.b == code;
  return n;
}

// One row of the command test. target is 0xFF for the whole board; otherwise the high digit is the
// unit and the low digit the gate, so channel 3 gives 0x11 and channel 2 gives 0x10.
struct CommandCase {
  const char* name;
  std::function<int()> call;
  uint8_t target, code, arg;
  std::function<bool(const sim::CommandState&)> applied;
};

// Every command of the set: sent with the right target and argument,
// acknowledged, logged, and the board state changed as the command says.
TEST_F(BoardTest, EveryCommandIsAcknowledgedLoggedAndApplied) {
  using S = const sim::CommandState&;
  // The rows share one board and run in order. stopDoppler needs the start before it, and initEpld
  // comes last because it resets settings: setNbPorte leaves unit 1 with two gates and the last
  // row expects one. Some arguments are looked up rather than passed through: setResolution(3)
  // sends tab_PRF[3], which is 125, and setPowerFFT(0, 3, 16, 0) sends power_value16M[3], which is
  // 12.
  const CommandCase cases[] = {
      {"setResolution", [] { return setResolution(3); }, 0xFF, 16, 125, [](S s) { return s.prf == 125; }},
      {"setModeHS", [] { return setModeHS(0, 1); }, 0xFF, 19, 1, [](S s) { return s.modeHS == 1; }},
      {"setRecordSoundTrack", [] { return setRecordSoundTrack(1); }, 0xFF, 21, 1, [](S s) { return s.soundTrack == 1; }},
      {"setVolumeDoppler", [] { return setVolumeDoppler(9); }, 0xFF, 23, 9, [](S s) { return s.volume == 9; }},
      {"setSizeBufferSoundTrack", [] { return setSizeBufferSoundTrack(120); }, 0xFF, 26, 120,
       [](S s) { return s.soundBufferSize == 120; }},
      {"setReadyBufferSoundTrack", [] { return setReadyBufferSoundTrack(); }, 0xFF, 25, 1,
       [](S s) { return s.soundBuffersReady == 1; }},
      {"configSonde", [] { return configSonde(1, 9, 0, 0); }, 0x10, 32, 8, [](S s) { return s.units[1].probeCode == 8; }},
      {"configSondeDIAG", [] { return configSondeDIAG(4, 1); }, 0x00, 32, 4, [](S s) { return s.units[0].probeCode == 4; }},
      {"setNbPorte", [] { return setNbPorte(1, 2); }, 0x10, 33, 2, [](S s) { return s.units[1].gates == 2; }},
      {"setPowerFFT", [] { return setPowerFFT(0, 3, 16, 0); }, 0x00, 34, 12, [](S s) { return s.units[0].power == 12; }},
      {"setWindow", [] { return setWindow(0, 10); }, 0x00, 35, 10, [](S s) { return s.units[0].window == 10; }},
      {"setDepthRelative", [] { return setDepthRelative(1, 44); }, 0x10, 36, 44, [](S s) { return s.units[1].depthRelative == 44; }},
      {"setGap", [] { return setGap(0, 6); }, 0x00, 37, 6, [](S s) { return s.units[0].gap == 6; }},
      {"setModeEmbole", [] { return setModeEmbole(1, 1, 1); }, 0x10, 38, 1, [](S s) { return s.units[1].emboliMode == 1; }},
      {"setModeM", [] { return setModeM(0, 1); }, 0x00, 39, 1, [](S s) { return s.units[0].modeM == 1; }},
      {"setGainModeM", [] { return setGainModeM(1, 33); }, 0x10, 40, 33, [](S s) { return s.units[1].gainModeM == 33; }},
      {"setDepthModeM", [] { return setDepthModeM(0, 21); }, 0x00, 41, 21, [](S s) { return s.units[0].depthModeM == 21; }},
      {"setMode8S", [] { return setMode8S(1, 1); }, 0x10, 42, 1, [](S s) { return s.units[1].mode8S == 1; }},
      {"setGainMode8S", [] { return setGainMode8S(0, 5); }, 0x00, 43, 5, [](S s) { return s.units[0].gainMode8S == 5; }},
      {"setNbPulse", [] { return setNbPulse(1, 4); }, 0x10, 44, 4, [](S s) { return s.units[1].pulses == 4; }},
      {"setSound", [] { return setSound(3, 1) == 1 ? 0 : -1; }, 0x11, 49, 1,  // answers the new state
       [](S s) { return s.channels[3].sound == 1; }},
      {"setGainFFT", [] { return setGainFFT(2, 9); }, 0x10, 50, 9, [](S s) { return s.channels[2].gain == 9; }},
      {"setFiltre", [] { return setFiltre(1, 2); }, 0x01, 51, 2, [](S s) { return s.channels[1].filter == 2; }},
      {"setAnalogOutput", [] { return setAnalogOutput(0x10, 77); }, 0x10, 64, 77,
       [](S s) { return s.analogOutputs.count(0x10) && s.analogOutputs.at(0x10) == 77; }},
      {"setModePlaybackSoundTrack", [] { return setModePlaybackSoundTrack(1); }, 0xFF, 24, 1, [](S s) { return s.playback == 1; }},
      {"setModePlaybackSoundTrack off", [] { return setModePlaybackSoundTrack(0); }, 0xFF, 24, 0, [](S s) { return s.playback == 0; }},
      {"startDoppler", [] { return startDoppler(); }, 0xFF, 17, 0, [](S s) { return s.running && s.starts == 1; }},
      {"stopDoppler", [] { return stopDoppler(); }, 0xFF, 18, 0, [](S s) { return !s.running; }},
      {"initEpld", [] { return initEpld(); }, 0xFF, 20, 0, [](S s) { return s.epldResets == 1 && s.units[1].gates == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Remembering the log size limits the frame search to entries made by this call.
    size_t before = board().log().entries().size();
    EXPECT_EQ(c.call(), 0);
    auto log = board().log().entries();
    bool framed = false;
    // The fourth byte is the sum of the other three cut to 8 bits. For setResolution(3) that is
    // 255 + 16 + 125 = 396, sent as 140.
    for (size_t i = before; i < log.size(); ++i)
      framed = framed || (log[i].kind == "frame" && log[i].a == c.target && log[i].b == c.code && log[i].c == c.arg &&
                          log[i].d == static_cast<uint8_t>(c.target + c.code + c.arg));
    EXPECT_TRUE(framed);
    // Bits 16 to 23 of an answer word echo the command code. Waiting, instead of searching once,
    // allows for an answer entry logged after the call has returned.
    EXPECT_TRUE(board().log().waitFor(
        [&](const sim::LogEntry& e) { return e.kind == "answer" && ((e.b >> 16) & 0xFF) == c.code; },
        std::chrono::seconds(5)));
    EXPECT_TRUE(c.applied(board().commandState()));
  }
  // Kept out of the table because success returns the whole answer word instead of 0: the version
  // in the low 16 bits, the echoed code above it.
  int version = getVersion386();
  EXPECT_GT(version, 0);
  EXPECT_EQ(version & 0xFFFF, 0x0206);
  EXPECT_EQ((version >> 16) & 0xFF, CMD_VERSION_386);
}

// Comparing the size of the whole log catches any kind of entry, not just frames.
TEST_F(BoardTest, StubsSendNothing) {
  size_t before = board().log().entries().size();
  EXPECT_EQ(setDepth(0, 3), 0);
  EXPECT_EQ(setAxeFFT(1, 16), 0);
  EXPECT_EQ(setModeExtern(0, 1), 0);
  EXPECT_EQ(setSigne(2, 1), 0);
  EXPECT_EQ(setSmoothing(0, 1), 0);
  EXPECT_EQ(setAlarm(1), 0);
  EXPECT_EQ(board().log().entries().size(), before);
}

// The -1 of the probe look-up has to stop the command before it is framed, since cut to a byte it
// would go out as 0xFF.
TEST_F(BoardTest, UnknownProbesSendNothing) {
  EXPECT_EQ(configSonde(1, 18, 0, 0), -1);
  EXPECT_EQ(configSondeDIAG(3, 1), -1);
  EXPECT_EQ(configSondeDIAG(4, 2), -1);
  EXPECT_EQ(framesWithCode(board(), CMD_CONFIG_SONDE), 0);
  // Runs after the zero count above because this call does send a frame. The last argument
  // overrides the probe type, so type 5 is not looked up.
  EXPECT_EQ(configSonde(0, 5, 0, 1), 0);  // not configured: code 0
  EXPECT_EQ(board().commandState().units[0].probeCode, 0);
}

// A power index outside the table is no byte of it: nothing reaches the board.
TEST_F(BoardTest, PowerIndexOutsideTheTableSendsNothing) {
  // 8 is the first index past the eight entries, 200 is far past them and -1 lies below.
  for (int index : {8, 200, -1}) {
    EXPECT_EQ(getPowerValue(index, 2, 0), -1) << index;
    EXPECT_EQ(getPowerValue(index, 2, 1), -1) << index;  // boost does not hide it
    EXPECT_EQ(setPowerFFT(0, index, 2, 0), -1) << index;
  }
  EXPECT_EQ(framesWithCode(board(), CMD_POWER), 0);
  // Shows that the refusals above come from the index alone: index 0 at 2 MHz is valid and sends
  // power_value2M[0], which is 5.
  EXPECT_NE(setPowerFFT(0, 0, 2, 0), -1);
  EXPECT_EQ(board().commandState().units[0].power, 5);
}

TEST(BoardTables, SettingRanges) {
  struct Case {
    BoardGateSettings s;
    const char* bad;
  };
  // Each numeric setting sits at its upper limit for a depth-gated 2 MHz probe, so raising one by
  // a single step must fail, as with gain 33 or depth 83.
  const BoardGateSettings ok{2, 1, 7, 82, 31, 16, 3, 32};
  // Works on a copy of ok, so a row differs from the valid settings only by its own change. At 4
  // MHz the deepest gate is 74, which is why 75 fails there and passes once depthGated is 0.
  auto with = [&](auto change) {
    BoardGateSettings s = ok;
    change(s);
    return s;
  };
  const Case cases[] = {
      {ok, nullptr},
      {with([](BoardGateSettings& s) { s.mhz = 3; }), "probe frequency"},
      {with([](BoardGateSettings& s) { s.power = 8; }), "power"},
      {with([](BoardGateSettings& s) { s.resolution = 17; }), "resolution"},
      {with([](BoardGateSettings& s) { s.filter = 4; }), "filter"},
      {with([](BoardGateSettings& s) { s.gain = 33; }), "gain"},
      {with([](BoardGateSettings& s) { s.window = 32; }), "window"},
      {with([](BoardGateSettings& s) { s.depth = 83; }), "depth"},
      {with([](BoardGateSettings& s) { s.mhz = 4, s.depth = 75; }), "depth"},
      {with([](BoardGateSettings& s) { s.mhz = 4, s.depth = 8; }), nullptr},  // the emission offset's margin
      {with([](BoardGateSettings& s) { s.mhz = 4, s.depth = 75, s.depthGated = 0; }), nullptr},
  };
  for (const Case& c : cases) {
    // A null result means that all settings are in range. Both sides turn null into "none" so that
    // one string comparison serves the good and the bad rows.
    const char* bad = gateSettingOutOfRange(c.s);
    EXPECT_STREQ(bad ? bad : "none", c.bad ? c.bad : "none");
  }
  // Depth 75 fails because a 4 MHz probe stops at 74. The last row shows that the gain limit of 30
  // holds even with M-mode off and no probe.
  EXPECT_EQ(modeMSettingOutOfRange(1, 50, 30, 2), nullptr);
  EXPECT_STREQ(modeMSettingOutOfRange(1, 75, 30, 4), "M-mode depth");
  EXPECT_STREQ(modeMSettingOutOfRange(2, 0, 0, 2), "M-mode");
  EXPECT_STREQ(modeMSettingOutOfRange(0, 0, 31, 0), "M-mode gain");
}

TEST(BoardCommandCodes, ProbeCodes) {
  // Columns are probe type, flag, notConfigured and expected code. The flag separates codes for
  // some types: type 1 gives 4 with it and 5 without. Type 9 normally gives 8, but notConfigured
  // turns it into 0, which is a valid code and not a failure.
  int sonde[][4] = {{0, 1, 0, 0}, {1, 1, 0, 4}, {1, 0, 0, 5}, {11, 1, 0, 4}, {15, 0, 0, 5}, {2, 1, 0, 6}, {2, 0, 0, 7},
                    {3, 0, 0, 3}, {7, 1, 0, 3}, {8, 0, 0, 8}, {10, 0, 0, 8}, {12, 0, 0, 2}, {17, 0, 0, 2}, {9, 0, 1, 0},
                    {18, 0, 0, -1}, {-2, 0, 0, -1}};
  for (auto& c : sonde) EXPECT_EQ(getProbeCodeSonde(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1];
  // Columns are MHz, flag and expected code. A known frequency can still fail on the flag: 8 MHz
  // accepts 0 and 1 but not 2.
  int diag[][3] = {{4, 1, 4}, {4, 0, 5}, {8, 1, 6}, {8, 0, 7}, {2, 0, 3}, {16, 1, 8}, {1, 0, 2}, {3, 0, -1}, {8, 2, -1}};
  for (auto& c : diag) EXPECT_EQ(getProbeCodeSondeDIAG(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// Acknowledge rules: answer at once, late within the wait, never, with a
// wrong echo first; one retry except for stop (18) and EPLD (20).
TEST_F(BoardTest, AcknowledgeRules) {
  using Kind = sim::AnswerFault::Kind;
  // frames is what the board logged, not how often the host tried, so the bad checksum row expects
  // 0. A fault count of 1 spoils only the first send and lets the retry succeed; -1 spoils the
  // retry too. Latencies are in microseconds.
  struct Case {
    const char* name;
    std::vector<sim::AnswerFault> faults;
    std::function<int()> call;
    uint8_t code;
    int result;
    int frames;
  } cases[] = {
      {"immediate", {}, [] { return setGap(0, 3); }, CMD_GAP, 0, 1},
      {"late within the wait", {{Kind::LateAnswer, CMD_GAP, 1, 20000}}, [] { return setGap(0, 3); }, CMD_GAP, 0, 1},
      {"late past the wait: taken by the retry", {{Kind::LateAnswer, CMD_GAP, 1, 600000}}, [] { return setGap(0, 3); },
       CMD_GAP, 0, 2},
      {"wrong echo then right", {{Kind::WrongEcho, CMD_WINDOW, 1, 0}}, [] { return setWindow(1, 4); }, CMD_WINDOW, 0, 2},
      {"none", {{Kind::NoAnswer, CMD_WINDOW, -1, 0}}, [] { return setWindow(1, 4); }, CMD_WINDOW, -1, 2},
      {"bad checksum seen by the board", {{Kind::BadChecksum, CMD_GAP, -1, 0}}, [] { return setGap(1, 4); }, CMD_GAP, -1, 0},
      {"stop: no retry", {{Kind::NoAnswer, CMD_STOP_FFT, -1, 0}}, [] { return stopDoppler(); }, CMD_STOP_FFT, -1, 1},
      {"epld: no retry", {{Kind::WrongEcho, CMD_INIT_EPLD, -1, 0}}, [] { return initEpld(); }, CMD_INIT_EPLD, -1, 1},
      {"high speed reports and returns 0", {{Kind::NoAnswer, CMD_MODE_HS, -1, 0}}, [] { return setModeHS(0, 1); },
       CMD_MODE_HS, 0, 2},
      {"version: -1 after two misses", {{Kind::NoAnswer, CMD_VERSION_386, -1, 0}}, [] { return getVersion386(); },
       CMD_VERSION_386, -1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Faults with a count of -1 never run out by themselves and would spoil the following rows.
    board().clearFaults();
    for (const auto& f : c.faults) board().addAnswerFault(f);
    int before = framesWithCode(board(), c.code);
    // Keeps the commands' error messages out of the test output; their text is checked in
    // NoAnswerMessagesAndTimeOutWord.
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.call(), c.result);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(framesWithCode(board(), c.code) - before, c.frames);
    // A late answer past the wait still comes: let it land before the next
    // case, or that case would take it for its own.
    bool late = !c.faults.empty() && c.faults[0].kind == Kind::LateAnswer && c.faults[0].latencyUs > 100000;
    // The 100000 microsecond limit leaves out the 20 ms row, whose answer was already taken by the
    // call itself.
    if (late) {
      // The deadline turns an answer that never lands into a failed check instead of an endless
      // loop.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (((status_etendu.load() >> 16) & 0xFF) != c.code && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_EQ((status_etendu.load() >> 16) & 0xFF, c.code) << "the late answer never came";
      EXPECT_TRUE(board().waitIdle(std::chrono::seconds(10)));
    }
  }
}

// The answer of a command whose wait ran out comes while a later command
// waits for its own: it is not taken for the later one's (which would then
// count as a miss and be sent again, its own late answer falling on the
// next one, and so on). The later commands are never answered, so what they
// return does not depend on how busy the machine is.
TEST_F(BoardTest, LateAnswerIsNotTakenForTheNextCommand) {
  using Kind = sim::AnswerFault::Kind;
  board().clearFaults();
  // 400 ms is longer than one wait, so the single send below must time out while its answer is
  // still on the way.
  board().addAnswerFault({Kind::LateAnswer, CMD_GAP, 1, 400000});
  board().addAnswerFault({Kind::NoAnswer, CMD_WINDOW, -1, 0});
  // Clears any echo left by an earlier command, so that CMD_GAP can only appear here through the
  // late answer.
  status_answer = 0;
  EXPECT_EQ(sendRecupStatus(0x00, CMD_GAP, 3), BOARD_ANSWER_TIMEOUT);
  // Each pass sends another command that is never answered and must time out, even in the pass
  // during which the late CMD_GAP answer lands. With waits of at least 100 ms, 50 passes cover
  // five seconds or more, far beyond the 400 ms delay.
  int waits = 0;
  while (((status_answer.load() >> 16) & 0xFF) != CMD_GAP && waits < 50) {
    ++waits;
    EXPECT_EQ(sendRecupStatus(0x00, CMD_WINDOW, 4), BOARD_ANSWER_TIMEOUT) << "wait " << waits;
  }
  EXPECT_EQ((status_answer.load() >> 16) & 0xFF, CMD_GAP) << "the late answer never came";
  // The CMD_WINDOW fault has no end of its own, and the board must be quiet before the fixture
  // goes on.
  board().clearFaults();
  EXPECT_TRUE(board().waitIdle(std::chrono::seconds(10)));
}

TEST_F(BoardTest, NoAnswerMessagesAndTimeOutWord) {
  // A code of -1 makes the fault apply to all commands, so the four different calls below all
  // miss.
  board().addAnswerFault({sim::AnswerFault::NoAnswer, -1, -1, 0});
  auto t0 = std::chrono::steady_clock::now();
  // sendRecupStatus sends once and leaves retries to its callers, so the time measured is a single
  // wait. The upper bound of 400 ms leaves room for a slow machine.
  EXPECT_EQ(sendRecupStatus(0xFF, CMD_VOLUME, 3), BOARD_ANSWER_TIMEOUT);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(ms, 100);
  EXPECT_LT(ms, 400);
  testing::internal::CaptureStdout();
  EXPECT_EQ(startDoppler(), -1);
  EXPECT_EQ(setFiltre(2, 3), -1);
  EXPECT_EQ(configSonde(0, 3, 0, 0), -1);
  // The text is compared exactly, spaces included. startDoppler reports each miss, setFiltre only
  // the final failure, and configSonde both misses and then the failure.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "CMD_START_FFT not found in status 1!!\nCMD_START_FFT not found in status 2!!\n"
            "Erreur time out setFiltre, filtre = 3\n"
            " erreur time out config Sonde, status:0 \n erreur time out config Sonde, status:0 \n"
            " sortie erreur time out config Sonde 0 \n");
}

TEST(BoardTables, ResolutionTablesAndLookUps) {
  // Starts from known values, whatever an earlier test left in the global tables.
  restoreCwTables();
  initTabResolution(1);
  EXPECT_EQ(tab_PRF[0], 250);
  EXPECT_FLOAT_EQ(calculResolution(0), 7.69f);
  EXPECT_FLOAT_EQ(calculResolution(16), 28.8f);
  EXPECT_FLOAT_EQ(calculResolution(17), 0.0f);
  EXPECT_FLOAT_EQ(calculResolution(-1), 0.0f);
  EXPECT_EQ(getLimitResolution(0), 9);    // clamped to 20; codes 10 and 11 never returned
  // 1000 is clamped to 250, which only code 0 reaches. The next three look for the last code whose
  // PRF is not below the limit: 100 and 99 both stop at code 4 (100), while 101 falls back to code
  // 3 (125).
  EXPECT_EQ(getLimitResolution(1000), 0);
  EXPECT_EQ(getLimitResolution(100), 4);
  EXPECT_EQ(getLimitResolution(99), 4);
  EXPECT_EQ(getLimitResolution(101), 3);
  // n = depth + 32 + 3 with M-mode, depth + window + 3 without, tab_PRF[11] not depth-gated.
  EXPECT_EQ(getMintimeValue(1, 2.0f, 1, 4, 40, 0, 10), 75);
  // 40 + 10 + 3 = 53 steps; 53 * 4 / 2.0 = 106, and half of that is 53. In the next line the gate
  // is not depth-gated, so 20 * 3 / 3.0 = 20 gives 10.
  EXPECT_EQ(getMintimeValue(0, 2.0f, 1, 4, 40, 0, 10), 53);
  EXPECT_EQ(getMintimeValue(0, 3.0f, 0, 3, 40, 0, 10), 10);

  // Columns are index, MHz, boost and expected value. Boost counts only at 1 and 2 MHz, so index 7
  // at 4 MHz stays 32, and the unlisted 3 MHz reads the 2 MHz table.
  int power[][4] = {{3, 2, 1, 250}, {3, 2, 0, 40}, {3, 3, 0, 40}, {0, 1, 1, 250}, {7, 4, 1, 32}, {2, 16, 0, 9}, {7, 8, 0, 32}};
  for (auto& p : power) EXPECT_EQ(getPowerValue(p[0], p[1], p[2]), p[3]) << p[0] << " " << p[1] << " " << p[2];
  int depth[][3] = {{2, 18, 82}, {4, 10, 74}, {1, 10, 74}, {8, 10, 74}, {16, 10, 74}, {3, 18, 82}};
  // Columns are MHz, shallowest and deepest depth; the unlisted 3 MHz gets the range of 2 MHz.
  for (auto& d : depth) {
    EXPECT_EQ(getDepthMinProbe(d[0]), d[1]);
    EXPECT_EQ(getDepthMaxProbe(d[0]), d[2]);
  }

  // From here the first 12 entries hold the old values, until restoreCwTables at the end.
  initTabResolution(0);
  EXPECT_EQ(tab_PRF[0], 255);
  EXPECT_FLOAT_EQ(calculResolution(0), 7.689f);
  EXPECT_EQ(tab_SR[10], 208);
  EXPECT_EQ(tab_PRF[12], 136);  // codes 12-16 kept
  EXPECT_FLOAT_EQ(tab_resol[16], 28.8f);
  restoreCwTables();
}

// setResolution sends tab_PRF[code], so the byte for code 0 tells which table is loaded: 255 for
// the old one, 250 for CW.
TEST_F(BoardTest, ResolutionWithoutTheCwOptionSendsTheOldByte) {
  initTabResolution(0);
  EXPECT_EQ(setResolution(0), 0);
  EXPECT_EQ(board().commandState().prf, 255);
  restoreCwTables();
  EXPECT_EQ(setResolution(0), 0);
  EXPECT_EQ(board().commandState().prf, 250);
}

}  // namespace
