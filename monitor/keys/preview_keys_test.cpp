#include "monitor/keys/preview_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewStep, PrintKeyByState) {
  // replay, recording, live
  EXPECT_EQ(previewPageStep(1, 0, 0), PreviewStep::Nothing);
  EXPECT_EQ(previewPageStep(0, 1, 1), PreviewStep::Nothing);
  EXPECT_EQ(previewPageStep(0, 0, 1), PreviewStep::StopThenOpen);
  EXPECT_EQ(previewPageStep(0, 0, 0), PreviewStep::Open);
  EXPECT_EQ(previewPageStep(0, 1, 0), PreviewStep::Open);  // a stopped recording
}

}  // namespace
