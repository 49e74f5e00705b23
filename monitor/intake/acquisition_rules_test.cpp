#include "monitor/intake/acquisition_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using intake::WatchdogAction;

// Runs wakes described by a string: 't' time-out, 'c' column; returns the
// actions as a string ('.' none, 'R' re-initialise, 'X' give up).
std::string run(const std::string& wakes, bool fft = true, bool debug = false) {
  int timer = 0, errors = 0;
  std::string out;
  for (char w : wakes) {
    WatchdogAction a = intake::startWatchdogWake(timer, errors, w == 't', fft, debug);
    out += a == WatchdogAction::None ? '.' : a == WatchdogAction::Reinitialise ? 'R' : 'X';
  }
  return out;
}

TEST(StartWatchdog, Scenarios) {
  EXPECT_EQ(run("ttt"), "RRX");                // never starts: two re-initialisations, then give up
  EXPECT_EQ(run("tcccccc"), "R......");        // starts after the first re-initialisation
  EXPECT_EQ(run("ccct"), "...R");              // a stall within the watched wakes counts too
  EXPECT_EQ(run("ttt", false), "...");         // FFT not started: nothing watched
  EXPECT_EQ(run("ttt", true, true), "...");    // board debugging switches it off
  EXPECT_EQ(run(std::string(198, 'c') + "t"), std::string(198, '.') + "R");  // wake 199 watched
  EXPECT_EQ(run(std::string(199, 'c') + "ttt"), std::string(202, '.'));      // wake 200 on: free
}

TEST(RecordingLimits, Thresholds) {
  EXPECT_FALSE(intake::eventLimitReached(999));
  EXPECT_TRUE(intake::eventLimitReached(1000));
  EXPECT_FALSE(intake::lengthLimitReached(4319999));
  EXPECT_TRUE(intake::lengthLimitReached(4320000));
  EXPECT_TRUE(intake::halfRingDue(6000));
  EXPECT_TRUE(intake::halfRingDue(12000));
  EXPECT_FALSE(intake::halfRingDue(6001));
}

}  // namespace
