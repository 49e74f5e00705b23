// Test helper: a pane of the Doppler window drawn for real in the test
// process (headless, or on the display when TCD_TEST_DISPLAY=1), inside the
// test window of diag/tests/resources, with the fixture's own examination
// current; screenshots of it read pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/display/spectre_image.h"
#include "diag/exam/proto_model.h"
#include "diag/panes/spectre_pane.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/testing/screen_png.h"

class PaneScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* real = getenv("TCD_TEST_DISPLAY");
    if (real == nullptr || real[0] != '1') setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    ApLoadResources(TCD_SOURCE_DIR "/diag/tests/resources/visavis_test.json");
    createBuffImageDraw(kPaneWidth);
  }
  // The fixture's examination made current, from its first vessel; the
  // test's own set-up adds the vessels, then links the window.
  void SetUp() override {
    savedExam_ = proto_current;
    savedArchive_ = proto_Archive;
    savedIndex_ = index_exam_current;
    proto_Archive = nullptr;
    proto_current = &exam_;
    index_exam_current = 0;
  }
  void linkWindow() {
    window_ = ApLinkWindow(nullptr, "test_visavis");
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    if (window_) PtDestroyWidget(window_);
    proto_current = savedExam_;
    proto_Archive = savedArchive_;
    index_exam_current = savedIndex_;
  }
  // The screen as it stands, saved under `name` in the temporary folder.
  guitest::Screen shot(const char* name) {
    const std::string png = (std::filesystem::temp_directory_path() / name).string();
    EXPECT_TRUE(td::saveScreen(png));
    return guitest::Screen(png);
  }

  Exam exam_;
  Exam* savedExam_ = nullptr;
  Exam* savedArchive_ = nullptr;
  int savedIndex_ = 0;
  PtWidget_t* window_ = nullptr;
};
