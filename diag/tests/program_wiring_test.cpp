#include <gtest/gtest.h>

#include "diag/export/export_binding.h"
#include "diag/flow/examination_flow.h"
#include "diag/modem/modem_module.h"
#include "diag/print/page_images.h"

namespace {

// A video encoded from a replay is offered for export, the add-same-or-next
// dialog launches its choice, a probe without depth takes the M-mode module
// away and a saved examination holds its page images in every test, as the
// program wires them at start-up: a test's result must not hang on whether an
// earlier test happened to register them.
class ProgramWiring : public ::testing::Environment {
 public:
  void SetUp() override {
    registerVideoExportFollower();
    registerNextVesselLaunch();
    registerModeMFollowers();
    registerPageImagesWriter();
  }
};

[[maybe_unused]] ::testing::Environment* const wiring = ::testing::AddGlobalTestEnvironment(new ProgramWiring);

}  // namespace
