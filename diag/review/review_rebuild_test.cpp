// The review window built in the test process, headless: removing a vessel
// from a review turned to a later page rebuilds it there, every pane at its
// place on that page.
#include <gtest/gtest.h>

#include "diag/flow/vessel_list.h"
#include "diag/review/review_quit.h"
#include "diag/tests/review_window_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

class ReviewRebuildTest : public ReviewWindowTest {
 protected:
  // Fourteen vessels, one a row: pages of five rows.
  void SetUp() override {
    ReviewWindowTest::SetUp();
    openReview(14);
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
