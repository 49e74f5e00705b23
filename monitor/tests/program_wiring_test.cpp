#include <gtest/gtest.h>

#include "monitor/acquisition/acquisition_start.h"
#include "monitor/export/video_capture.h"
#include "monitor/input/input_proc.h"
#include "monitor/window/control_followers.h"
#include "monitor/window/trend_followers.h"

namespace {

// The window follows the trend's scroll and reset and the controls' probe
// and frozen speed changes, a Redo starts a new acquisition, the replay
// timer's columns are drawn and a video export follows the replay in every
// test, as the program wires it at start-up: a test's result must not hang on
// whether an earlier test happened to register it.
class ProgramWiring : public ::testing::Environment {
 public:
  void SetUp() override {
    registerTrendFollowers();
    registerControlFollowers();
    registerReplayColumnStep();
    registerVideoReplayFollower();
    registerRedoAcquisition();
  }
};

[[maybe_unused]] ::testing::Environment* const wiring = ::testing::AddGlobalTestEnvironment(new ProgramWiring);

}  // namespace
