#include <gtest/gtest.h>

#include "monitor/acquisition/acquisition_start.h"
#include "monitor/window/trend_followers.h"

namespace {

// The window follows the trend's scroll and reset, and a Redo starts a new
// acquisition, in every test, as the program wires them at start-up: a test's
// result must not hang on whether an earlier test happened to register them.
class ProgramWiring : public ::testing::Environment {
 public:
  void SetUp() override {
    registerTrendFollowers();
    registerRedoAcquisition();
  }
};

[[maybe_unused]] ::testing::Environment* const wiring = ::testing::AddGlobalTestEnvironment(new ProgramWiring);

}  // namespace
