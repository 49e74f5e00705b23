// Test helper: the Doppler window of tcddiag's resources, headless in the
// test process, linked once for a suite over a temporary device root.
#pragma once
#include <gtest/gtest.h>

#include "common/tests/temp_root.h"
#include "diag/tests/tcddiag_resources.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

class HeadlessDopplerWindowTest : public TempRootTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(loadTcddiagResources());
    window_ = ApLinkWindow(nullptr, "doppler", nullptr);
    ASSERT_NE(window_, nullptr);
  }
  static inline PtWidget_t* window_ = nullptr;
};
