// Test helper: tcddiag's resources loaded into the test process's widget
// layer, headless, in place of what an earlier suite loaded. Call it under
// ASSERT_NO_FATAL_FAILURE: a resource set that does not load fails the suite.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

inline void loadTcddiagResources() {
  setenv("TCD_HEADLESS", "1", 1);
  PtInit(nullptr);
  ApClearResources();
  ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag"), 0);
}
