// The review window built in the test process, headless: removing a vessel
// from a review turned to a later page rebuilds it there, every pane at its
// place on that page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diag/diag_globals.h"
#include "diag/flow/examination_flow.h"
#include "diag/flow/vessel_list.h"
#include "diag/review/review_quit.h"
#include "diag/review/review_window.h"
#include "diag/startup/settings.h"
#include "diag/tests/diag_root.h"
#include "diag/working_set.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/photon.h"

namespace {

class ReviewRebuildTest : public DiagRootTest {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    ApClearResources();
    ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag"), 0);
    registerReviewCallbacks();
  }
  void SetUp() override {
    DiagRootTest::SetUp();
    setWorkingSetDir(DIR_RESTORE_EXAM);
    mode_archive = 1;
    flag_archive = 0;
    flag_snapshot = 0;
    flag_optimize_preview = 0;
    examSaved = playbackSaved = STATE_NEVER_SAVED;
    // Fourteen unpaired vessels, one a row: pages of five rows.
    auto* exam = new Exam();
    std::strcpy(exam->head.name, "Long");
    for (int i = 0; i < 14; ++i) {
      const std::string name = "V" + std::to_string(i);
      Vessel* v = create_exam(name.c_str(), SIDE_NONE);
      v->param.probefrequency = 2;
      v->param.version = 2;
      exam->vessels.emplace_back(v);
    }
    exam->head.nb_vaisseau = 14;
    proto_current = exam;
    proto_Archive = nullptr;
    index_exam_current = 0;
    ApCreateModule("presentation", nullptr, nullptr, on_presentation);
    ASSERT_NE(ApWidget("presentation"), nullptr);
  }
  void TearDown() override {
    if (PtWidget_t* w = ApWidget("presentation")) PtDestroyWidget(w);
    PtFlush();
    freeProto(proto_current);
    proto_current = nullptr;
    DiagRootTest::TearDown();
  }
  static PhPoint_t paneAt(int slot) {
    PhArea_t a{};
    if (paneVP[slot]) PtWidgetArea(paneVP[slot], &a);
    return a.pos;
  }
};

TEST_F(ReviewRebuildTest, RemovalOnTheSecondPageRebuildsOnIt) {
  ASSERT_EQ(nb_page_rapport, 3);
  // Vessel 6 stands in slot 12: second page, second row.
  index_exam_current = 6;
  showCurrentSpectrumPrev(getPosCurrentSpectrumPrev(6));
  ASSERT_EQ(current_page_preview, 2);
  EXPECT_EQ(paneAt(12).y, 427);

  td::answer("1");
  on_deleteSelectedSpectrum(nullptr, nullptr, nullptr);
  EXPECT_EQ(proto_current->vessels[6]->v.removed, 1);
  // Vessel 7 moved up into slot 12 and is current, on the same page.
  EXPECT_EQ(index_exam_current, 7);
  EXPECT_EQ(current_page_preview, 2);
  EXPECT_EQ(getPosCurrentSpectrumPrev(7), 12);
  EXPECT_EQ(paneAt(12).y, 427);
  EXPECT_EQ(paneAt(10).y, 200);
  EXPECT_EQ(paneAt(0).y, 200 - 1340);
  EXPECT_EQ(td::get("PtNumIntNbPagePres", "numeric_value"), "2");
}

TEST_F(ReviewRebuildTest, PaneMenuRemovesTheVesselOnceTheMenuHasClosed) {
  index_exam_current = 2;
  showCurrentSpectrumPrev(getPosCurrentSpectrumPrev(2));
  popupMenuPreview(ptRawAffV[4]);
  ASSERT_EQ(td::get("delSpectrum", "realized"), "1");
  EXPECT_EQ(td::get("playExam", "text_string"), "Playback");
  td::answer("1");
  ASSERT_TRUE(td::click("delSpectrum"));
  PtFlush();
  EXPECT_EQ(proto_current->vessels[2]->v.removed, 1);
  EXPECT_EQ(index_exam_current, 3);
  EXPECT_EQ(getPosCurrentSpectrumPrev(3), 4);
  EXPECT_EQ(paneAt(4).y, 654);
}

}  // namespace
