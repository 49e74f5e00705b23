/*
 * Feeds small scenario texts to sim::parseScenario and compares the resulting Scenario field by
 * field: accepted directives, keys that wait for the host, and rejected lines. Each test owns its
 * error list and checks that it is empty or how many entries it holds. Signal event times written
 * in milliseconds come back as 5 ms columns, while key times stay in milliseconds.
 */
#include "sim/scenario.h"

#include <gtest/gtest.h>

namespace {

TEST(Scenario, DirectivesSetTheDevice) {
  std::vector<std::string> errors;
  sim::Scenario s = sim::parseScenario(R"(
# a monitoring with emboli
seed 42
mode fast
pci no-device
latency_us 500
version 0x0311
columns from_start=3
gate all hr=60 systolic=1200 diastolic=300
gate 2 direction=both reverse_ratio=0.5 noise=4 amplitude=90 gain=1.5 phase=0.25
embolus at_ms=2000 gate=1 energy_db=25 duration_ms=15
artefact at_ms=5000 gates=0,2 energy_db=35 duration_ms=40
analog 0 const=100
analog 3 ramp from=-50 to=50 period_ms=2000
key at_ms=1000 code=5
extkey at_ms=1500 code=0x21
fault no_answer code=16 count=1
fault late_answer code=17 latency_ms=150
fault wrong_echo
fault bad_checksum code=50 count=2
fault block kind=sound_512 at_column=10 count=3
)", &errors);
  // The streamed errors[0] is evaluated only when the expectation fails, so an empty list is not
  // indexed here.
  EXPECT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ(s.signal.seed, 42u);
  EXPECT_EQ(s.mode, sim::RunMode::Fast);
  EXPECT_EQ(s.pci, sim::PciOutcome::NoDevice);
  EXPECT_EQ(s.answerLatencyUs, 500);
  EXPECT_EQ(s.version, 0x0311);
  EXPECT_EQ(s.columnsFromStart, 3);
  EXPECT_EQ(s.signal.gates[0].heartRate, 60);
  // Gate 3 has no line of its own, so 1200 shows that "gate all" reached it.
  EXPECT_EQ(s.signal.gates[3].systolicHz, 1200);
  EXPECT_EQ(s.signal.gates[2].direction, 0);
  EXPECT_EQ(s.signal.gates[2].gain, 1.5);
  // Still the default: the settings of the "gate 2" line stay with gate 2.
  EXPECT_EQ(s.signal.gates[1].direction, 1);
  ASSERT_EQ(s.signal.emboli.size(), 1u);
  // 2000 ms / 5 ms a column = column 400; likewise 15 ms gives 3 columns.
  EXPECT_EQ(s.signal.emboli[0].column, 400);
  EXPECT_EQ(s.signal.emboli[0].durationColumns, 3);
  ASSERT_EQ(s.signal.artefacts.size(), 1u);
  // Gates 0 and 2 become bits 0 and 2: 1 + 4 = 5.
  EXPECT_EQ(s.signal.artefacts[0].gateMask, 0x5u);
  EXPECT_TRUE(s.signal.analog[3].ramp);
  EXPECT_EQ(s.signal.analog[0].from, 100);
  ASSERT_EQ(s.keys.size(), 2u);
  EXPECT_TRUE(s.keys[1].extended);
  EXPECT_EQ(s.keys[1].code, 0x21);
  ASSERT_EQ(s.faults.size(), 4u);
  EXPECT_EQ(s.faults[1].latencyUs, 150000);
  // A fault line without code or count keeps -1 in both: any command, without limit.
  EXPECT_EQ(s.faults[2].code, -1);
  EXPECT_EQ(s.faults[2].count, -1);
  ASSERT_EQ(s.blockFaults.size(), 1u);
  EXPECT_EQ(s.blockFaults[0].kind, sim::BlockFaultKind::Sound512);
  EXPECT_EQ(s.blockFaults[0].column, 10);
}

TEST(Scenario, KeysMayWaitForTheHostsCommands) {
  std::vector<std::string> errors;
  sim::Scenario s = sim::parseScenario(
      "key at_ms=6000 code=49\n"
      "key at_ms=6000 after_frame=17 quiet_ms=1000 code=49\n"
      "extkey quiet_ms=500 code=0xD2\n",
      &errors);
  EXPECT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(s.keys.size(), 3u);
  EXPECT_FALSE(s.keys[0].waitsForHost());
  EXPECT_EQ(s.keys[0].afterCode, -1);
  EXPECT_EQ(s.keys[1].timeMs, 6000);
  EXPECT_EQ(s.keys[1].afterCode, 17);
  EXPECT_EQ(s.keys[1].quietMs, 1000);
  EXPECT_TRUE(s.keys[1].waitsForHost());
  EXPECT_EQ(s.keys[2].timeMs, 0);
  EXPECT_EQ(s.keys[2].afterCode, -1);
  // quiet_ms alone is enough to make a key wait, even with no frame code to wait for.
  EXPECT_TRUE(s.keys[2].waitsForHost());
  EXPECT_TRUE(s.keys[2].extended);

  sim::parseScenario("key after_frame=256 code=1\nkey quiet_ms=-5 code=1\nkey code=1 late_ms=5\n", &errors);
  // The list was empty until now, so each of the three lines adds one error: a frame code above
  // 255, a negative quiet time and an unknown option.
  ASSERT_EQ(errors.size(), 3u);
}

TEST(Scenario, BadLinesAreReportedAndSkipped) {
  std::vector<std::string> errors;
  sim::Scenario s = sim::parseScenario(
      "mode slow\n"
      "gate 5 hr=60\n"
      "gate 0 hr=abc\n"
      "gate 0 colour=red\n"
      "key at_ms=10 code=70\n"
      "wibble\n"
      "fault block kind=huge\n"
      "seed 9\n",
      &errors);
  ASSERT_EQ(errors.size(), 7u);
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(errors[0].rfind("line 1:", 0), 0u);
  EXPECT_EQ(errors[6].rfind("line 7:", 0), 0u);
  EXPECT_EQ(s.signal.seed, 9u);  // good lines still count
  EXPECT_EQ(s.mode, sim::RunMode::RealTime);
  // The unreadable hr=abc leaves the default heart rate of 72 in place.
  EXPECT_EQ(s.signal.gates[0].heartRate, 72);
}

}  // namespace
