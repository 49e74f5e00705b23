// The board programming of a vessel, read back from the simulated board's
// log: the frames of setParamDoppDigital against the same commands sent one
// by one in the documented order, for probes, pulse counts and M-mode.
#include <gtest/gtest.h>

#include <vector>

#include "common/records/device_options.h"
#include "common/records/probe_physics.h"
#include "devlib/board_commands.h"
#include "devlib/tests/board_fixture.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/exam/probe_records.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/state/diag_globals.h"

namespace {

struct Frame {
  uint32_t target, code, argument;
  bool operator==(const Frame&) const = default;
};

class DiagBoardProgramming : public testboard::BoardTest {
 protected:
  // The commands the board received from log entry `from` on, a retry
  // counted once.
  std::vector<Frame> framesSince(size_t from) {
    std::vector<Frame> out;
    for (const auto& e : testboard::commandFrames(board().log().entries(), from)) out.push_back({e.a, e.b, e.c});
    return out;
  }
  size_t logSize() { return board().log().entries().size(); }
};

TEST_F(DiagBoardProgramming, CommandOrderForProbesPulsesAndModeM) {
  struct Case {
    const char* name;
    int freq, pulse, modeM, full;
    int depth, gate, power;
    int wantDepth, wantGate, wantPower;  // after the clamps (-1: the probe's minimum)
  };
  const Case cases[] = {
      {"2 MHz pulsed", 2, 1, 0, 1, 50, 10, 3, 50, 10, 3},
      {"2 MHz pulsed, M-mode", 2, 1, 1, 1, 50, 10, 3, 50, 10, 3},
      {"4 MHz, settings only, clamped", 4, 1, 0, 0, 250, 1, 8, -1, 6, 0},
      {"8 MHz M-mode, gate 32", 8, 1, 1, 1, 20, 32, 7, 20, 6, 7},
      {"16 MHz, depth below the range", 16, 1, 0, 1, 0, 5, 2, -1, 5, 2},
      {"2 MHz continuous with M-mode", 2, 0, 1, 1, 50, 10, 3, 50, 10, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ParamDop p = CurrentPen2M;
    p.probefrequency = static_cast<uint8_t>(k.freq);
    p.pulse = static_cast<int8_t>(k.pulse);
    p.depth = static_cast<uint8_t>(k.depth);
    p.gate = static_cast<uint8_t>(k.gate);
    p.powerconsigne = static_cast<uint8_t>(k.power);
    p.resolcode = 6;
    p.filtre = 2;
    p.signe = 1;
    CurrentParamSpectre.modeM = k.modeM;
    CurrentParamSpectre.modeMGain[0] = 9;
    mode_boost = 0;
    flag_record_sound_track = 1;

    const size_t before = logSize();
    ASSERT_EQ(setParamDoppDigital(&p, k.full), 0);
    const std::vector<Frame> got = framesSince(before);

    const int wantDepth = k.wantDepth < 0 ? getDepthMinProbe(k.freq) : k.wantDepth;
    EXPECT_EQ(p.depth, wantDepth);
    EXPECT_EQ(p.gate, k.wantGate);
    EXPECT_EQ(p.powerconsigne, k.wantPower);
    // A continuous probe has no depth: M-mode goes off.
    const int M = k.pulse == 1 ? k.modeM : 0;
    EXPECT_EQ(CurrentParamSpectre.modeM, M);
    const int depthModeM = CurrentParamSpectre.modeMValue[0];
    int relative = -1;

    // The same commands one by one, in the documented order.
    const size_t reference = logSize();
    stopDoppler();
    if (k.full == 1) {
      configSondeDIAG(k.freq, k.pulse);
      setSigne(0, 1);
      setGainFFT(0, 7);
      setRecordSoundTrack(1);
    }
    if (k.pulse == 1) {
      setNbPorte(0, 1);
      setNbPulse(0, getNbPulseEmission(M, k.freq));
      setDepthModeM(0, depthModeM);
      // The relative depth sent is read back from the log below.
      relative = -2;
      setDepthRelative(0, 0);
      setWindow(0, k.wantGate);
      setGap(0, 0);
      setPowerFFT(0, k.wantPower, k.freq, 0);
      setGainModeM(0, 9);
    }
    setFiltre(0, 2);
    setModeHS(0, p.mode_hs);
    setResolution(p.resolcode + (p.mode_hs == 1 ? 3 : 0));
    setModeM(0, M);
    std::vector<Frame> want = framesSince(reference);

    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      if (relative == -2 && want[i].code == CMD_DEPTH_RELATIVE) {
        relative = static_cast<int>(got[i].argument);
        EXPECT_EQ(got[i].code, want[i].code);
        continue;
      }
      EXPECT_EQ(got[i], want[i]) << "frame " << i << " code " << got[i].code << " / " << want[i].code;
    }
    if (k.pulse == 1) {
      // The gate lies inside the 32-step M-mode window; without M-mode at its top.
      if (M) {
        EXPECT_GE(relative, 0);
        EXPECT_LE(relative, 32 - k.wantGate);
      } else {
        EXPECT_EQ(relative, 0);
      }
    }
    EXPECT_LE(p.resolcode, 6);
  }
  CurrentParamSpectre.modeM = 0;
}

}  // namespace
