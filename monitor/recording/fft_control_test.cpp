/*
 * Checks the FFT start and stop against a simulated board that can leave the stop command
 * unanswered. Each fixture fixes how many stops go unanswered, and the tests compare the logged
 * command codes, in order, with the state left in fftStarted, num_colonne and bufferFill.
 */
#include "monitor/recording/fft_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devlib/board_fifo.h"
#include "devlib/tests/board_fixture.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/rings.h"
#include "monitor/tests/quiet_board.h"
#include "monitor/tests/saved_globals.h"

namespace {

// The stop command (18) unanswered `misses` times from the start; -1: never answered.
template <int misses>
class FFTControl : public monitor_test::QuietBoard {
 protected:
  sim::Scenario scenario() override {
    sim::Scenario s = QuietBoard::scenario();
    // With 0 no fault is added, so the board answers normally.
    if (misses != 0) s.faults.push_back({sim::AnswerFault::NoAnswer, 18, misses});
    return s;
  }
  std::vector<uint32_t> codes() {
    std::vector<uint32_t> out;
    for (const auto& e : board().log().entries())
      if (e.kind == "frame") out.push_back(e.b);
    return out;
  }
  // The same, the host's one retry of a late-answered command counted once.
  std::vector<uint32_t> commands() {
    std::vector<uint32_t> out;
    for (const auto& e : testboard::commandFrames(board().log().entries())) out.push_back(e.b);
    return out;
  }
  // A stop that fails leaves the FFT marked running: the next test must not see it.
  void running() {
    saved_.keep(fftStarted, num_colonne, bufferFill);
    fftStarted = 1;
    num_colonne = 123;
    bufferFill = 1;
    // Clearing the log last leaves only the commands of the stop under test in codes().
    board().log().clear();
  }

  monitor_test::SavedGlobals saved_;
};

using FFTAnswered = FFTControl<0>;
using FFTFirstStopUnanswered = FFTControl<1>;
using FFTNeverStops = FFTControl<-1>;

TEST_F(FFTAnswered, StartAndStop) {
  saved_.set(fftStarted, 0);
  board().log().clear();
  EXPECT_EQ(startFFT(), 1);
  EXPECT_EQ(fftStarted.load(), 1);
  // The start sends a stop (18) before the start command (17).
  EXPECT_EQ(commands(), (std::vector<uint32_t>{18, 17}));

  running();
  testing::internal::CaptureStdout();
  EXPECT_EQ(stopFFT(), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Stop OK"), std::string::npos);
  // Two stops are expected although the first was answered, because stopFFT() always sends the
  // second.
  EXPECT_EQ(codes(), (std::vector<uint32_t>{18, 18}));
  EXPECT_EQ(fftStarted.load(), 0);
  EXPECT_EQ(num_colonne, 0);
  EXPECT_EQ(bufferFill.load(), 0);
}

TEST_F(FFTAnswered, ClearFifoAsksTheVersionTwice) {
  board().log().clear();
  EXPECT_EQ(clearFIFO(), 0);
  EXPECT_EQ(codes(), (std::vector<uint32_t>{22, 22}));
}

TEST_F(FFTFirstStopUnanswered, SecondStopIsEnough) {
  running();
  EXPECT_EQ(stopFFT(), 1);
  // The second answer ends the attempts, so no third 18 appears.
  EXPECT_EQ(codes(), (std::vector<uint32_t>{18, 18}));
  EXPECT_EQ(fftStarted.load(), 0);
  EXPECT_EQ(num_colonne, 0);
}

TEST_F(FFTNeverStops, ThreeStopsThenFailure) {
  running();
  EXPECT_EQ(stopFFT(), -1);
  EXPECT_EQ(codes(), (std::vector<uint32_t>{18, 18, 18}));
  EXPECT_EQ(fftStarted.load(), 1);  // as the first attempt left it
  // The failure returns before the write position is reset, so the value set by running() is still
  // there.
  EXPECT_EQ(num_colonne, 123);
}

}  // namespace
