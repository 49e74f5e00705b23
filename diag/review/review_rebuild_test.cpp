// The review window built in the test process, headless: removing a vessel
// from a review turned to a later page rebuilds it there, every pane at its
// place on that page; a pane's index rows read caption, value, reverse value.
#include <gtest/gtest.h>

#include <cstring>

#include "common/processing/index_catalogue.h"
#include "diag/labels/index_labels.h"
#include "diag/review/review_quit.h"
#include "diag/review/review_remove.h"
#include "diag/tests/review_window_fixture.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pg_draw.h"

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

// Every index of the catalogue with a three-digit value: its caption (the
// row pane's title) ends before the value starts, and the value before the
// reverse value.
TEST_F(ReviewRebuildTest, IndexValuesStandClearOfTheirCaptions) {
  ParamDop p = proto_current->vessels[0]->param;
  p.indiceP = p.indiceN = 1;
  p.mode_curseur = 0;
  for (int k = 0; k < 6; ++k) {
    PtWidget_t* value = ptLabelIndexPres[100 * k];
    PtWidget_t* reverse = ptLabelIndexPresN[100 * k];
    ASSERT_NE(value, nullptr);
    ASSERT_NE(reverse, nullptr);
    PtWidget_t* row = PtWidgetParent(value);
    ASSERT_EQ(PtWidgetParent(reverse), row);
    const char* font = nullptr;
    PtGetResource(row, Pt_ARG_TEXT_FONT, &font, 0);
    // The panes' title font unless the row names its own.
    const char* titleFont = font && *font ? font : "TextFont09";
    for (uint32_t id = 0; id < static_cast<uint32_t>(kNbIndices); ++id) {
      SCOPED_TRACE(testing::Message() << "row " << k << " index " << id);
      const IndexSlot slot{id, 0, 1, 1, 188.5f, 188.5f};
      displayIndiceImage(value, &slot, &p, 1, 0);
      const char* title = nullptr;
      PtGetResource(row, Pt_ARG_TITLE, &title, 0);
      ASSERT_NE(title, nullptr);
      PhRect_t caption{};
      PfExtentText(&caption, nullptr, titleFont, title, static_cast<unsigned>(std::strlen(title)));
      PhArea_t v{}, r{};
      PtWidgetArea(value, &v);
      PtWidgetArea(reverse, &r);
      // The title is drawn 3 pixels in from the row's edge.
      EXPECT_LT(3 + caption.lr.x - caption.ul.x + 1, v.pos.x) << title;
      const char* text = nullptr;
      PtGetResource(value, Pt_ARG_TEXT_STRING, &text, 0);
      PhRect_t shown{};
      PfExtentText(&shown, nullptr, "helv10", text, static_cast<unsigned>(std::strlen(text)));
      EXPECT_LE(v.pos.x + 2 + shown.lr.x - shown.ul.x + 1, r.pos.x) << text;
    }
  }
}

}  // namespace
