// The preview from the monitoring window: the print key by state, and the
// preview's own keys.
#include "monitor/keys/preview_keys.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "monitor/display/presentation_return.h"
#include "monitor/preview/preview_fixture.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/replay_state.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace {

using namespace preview_test;
namespace fs = std::filesystem;

TEST(PreviewStep, PrintKeyByState) {
  // replay, recording, live
  EXPECT_EQ(previewPageStep(1, 0, 0), PreviewStep::Nothing);
  EXPECT_EQ(previewPageStep(0, 1, 1), PreviewStep::Nothing);
  EXPECT_EQ(previewPageStep(0, 0, 1), PreviewStep::StopThenOpen);
  EXPECT_EQ(previewPageStep(0, 0, 0), PreviewStep::Open);
  EXPECT_EQ(previewPageStep(0, 1, 0), PreviewStep::Open);  // a stopped recording
}

TEST_F(PreviewWindow, PageKeysScrollAndF1Returns) {
  gotoPreview();
  PtWidget_t* scroll = ApWidget("PtScrollContainerPres");
  ASSERT_NE(scroll, nullptr);
  auto pos = [&] {
    PhPoint_t* p = nullptr;
    PtGetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &p, 0);
    return p ? int(p->y) : -1;
  };
  // The page is 140 pixels taller than the container: End shows its bottom,
  // and every key back up moves the page at once.
  const int limit = [] {
    PhArea_t view{}, page{};
    PtWidgetArea(ApWidget("PtScrollContainerPres"), &view);
    PtWidgetArea(ApWidget("PtPaneFrameP"), &page);
    return page.pos.y + page.size.h - view.size.h;
  }();
  ASSERT_GT(limit, 50);
  ASSERT_LT(limit, 300);
  td::pressKey(Pk_Up);
  EXPECT_EQ(pos(), 0);
  td::pressKey(Pk_End);
  EXPECT_EQ(pos(), limit);
  td::pressKey(Pk_Pg_Down);
  EXPECT_EQ(pos(), limit);
  td::pressKey(Pk_Up);
  EXPECT_EQ(pos(), limit - 50);
  td::pressKey(Pk_End);
  td::pressKey(Pk_Pg_Up);
  EXPECT_EQ(pos(), 0);
  td::pressKey(Pk_F1);
  EXPECT_EQ(ApWidget("presentation"), nullptr);
  EXPECT_EQ(flag_preview, 0);
}

TEST_F(PreviewWindow, PrintKeyOpensThePreviewOnlyWhenItMay) {
  fftTimerStarted = 1;
  activateButtonPrintPage();
  EXPECT_EQ(ApWidget("presentation"), nullptr) << "during a replay";
  fftTimerStarted = 0;
  flag_monitoring = 1;
  fftStarted = 1;
  activateButtonPrintPage();
  EXPECT_EQ(ApWidget("presentation"), nullptr) << "during a recording";
  fftStarted = 0;
  // Frozen: the preview opens and the print dialog with it.
  printerReady();
  const uint64_t dialogs = td::dialogs();
  td::answer("cancel");
  activateButtonPrintPage();
  EXPECT_NE(ApWidget("presentation"), nullptr);
  EXPECT_EQ(td::dialogs(), dialogs + 1);
  EXPECT_FALSE(fs::exists(dev("/var/spool/print")));
  // The page is where it was.
  EXPECT_EQ(PtWidgetParent(ApWidget("PtPaneFrameP")), ApWidget("PtScrollContainerPres"));
}

}  // namespace
