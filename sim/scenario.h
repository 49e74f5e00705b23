// The simulated device's scenario: run mode, PCI outcome, answer timing,
// faults, scheduled keys and the signal. Read from the text file named by
// TCD_BOARD_SCENARIO (format in sim/README.md), so every process attaching
// the board gets the same device; tests may build one directly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/signal_generator.h"

namespace sim {

enum class RunMode { RealTime, Fast, Step };
enum class PciOutcome { Present, NoServer, NoDevice };

struct AnswerFault {
  enum Kind { NoAnswer, LateAnswer, WrongEcho, BadChecksum };
  Kind kind = NoAnswer;
  int code = -1;         // command code it applies to; -1 any
  int count = -1;        // commands it applies to; -1 all
  int latencyUs = 150000;  // LateAnswer only
};

enum class BlockFaultKind { Total2049, Spectrum255, ModeM31, Sound511, Sound512, Truncated };

struct BlockFault {
  BlockFaultKind kind = BlockFaultKind::Total2049;
  int64_t column = 0;  // first column concerned
  int count = 1;
};

struct ScheduledKey {
  int64_t timeMs = 0;  // board time, the earliest
  int code = 0;
  bool extended = false;
  // A key that waits for the host: it comes, in its order among such keys,
  // once the board has received a command frame of code afterCode since the
  // last key came (-1: no such wait) and then no frame for quietMs of board
  // time. A program busy with the previous key's commands would drop it.
  int afterCode = -1;
  int quietMs = 0;
  bool waitsForHost() const { return afterCode >= 0 || quietMs > 0; }
};

struct Scenario {
  RunMode mode = RunMode::RealTime;
  PciOutcome pci = PciOutcome::Present;
  int answerLatencyUs = 200;
  uint16_t version = 0x0206;
  // Columns come from the n-th start command on (1: the first); 0: never.
  int columnsFromStart = 1;
  SignalScenario signal;
  std::vector<ScheduledKey> keys;
  std::vector<AnswerFault> faults;
  std::vector<BlockFault> blockFaults;
};

// Parses scenario text. A bad line is skipped and reported in errors as
// "line N: ...".
Scenario parseScenario(const std::string& text, std::vector<std::string>* errors);
// The scenario of TCD_BOARD_SCENARIO, or the default one when it is unset;
// problems with the file are written to standard error.
Scenario scenarioFromEnvironment();

}  // namespace sim
