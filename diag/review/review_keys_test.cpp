/*
 * Pins the review window's key rules by value, with no window open. A table runs key events
 * through the key decision under varied focus, view, page and print mode; the later tests feed the
 * helpers that carry such a decision out: the scroll clamp, the two Tab orders and the text
 * limits. Nothing is shared between the tests, so a failure points at one rule.
 */
#include "diag/review/review_keys.h"

#include <gtest/gtest.h>

#include "diag/exam/vessel_order.h"
#include "diag/review/recap_page.h"

namespace {

// A repeat carries the key-down bit as well, so the decision has to look at the repeat bit to tell
// it from a first press.
constexpr uint32_t kDown = Pk_KF_Key_Down, kRepeat = Pk_KF_Key_Down | Pk_KF_Key_Repeat;

TEST(ReviewKeys, KeyTableByFocusSnapshotAndPage) {
  using K = PreviewKey;
  // A row gives the event, the window's state, then the answer. The page and mode columns work
  // together: in modes 1 and 2 the last page is the recap, so page 2 of 2 in mode 1 refuses Tab,
  // and page 1 of 1 in mode 2 refuses Delete, while page 1 of 2 in mode 1 is still a vessel page.
  struct Case {
    uint32_t sym, mods, flags;
    bool focus, snapshot;
    int page, mode, count;
    K action;
    int scroll;
  } cases[] = {
      {Pk_Tab, 0, 0, false, false, 1, 0, 2, K::Pass, 0},  // release
      {Pk_Tab, 0, kRepeat, false, false, 1, 0, 2, K::Swallow, 0},
      {0xF0DB, 0, kDown, true, true, 1, 0, 1, K::Print, 0},
      {'p', Pk_KM_Ctrl, kDown, false, false, 1, 0, 1, K::Print, 0},
      {'p', 0, kDown, false, false, 1, 0, 1, K::Pass, 0},
      {Pk_Escape, 0, kDown, true, false, 1, 0, 1, K::Quit, 0},
      {0xF0D7, 0, kDown, false, true, 1, 0, 1, K::Quit, 0},
      {Pk_F1, 0, kDown, true, false, 1, 0, 1, K::Return, 0},
      {Pk_F5, 0, kDown, true, false, 1, 0, 1, K::Export, 0},
      {Pk_Down, 0, kDown, true, false, 1, 0, 1, K::Pass, 0},  // the text field moves its cursor
      {Pk_Home, 0, kDown, false, false, 1, 0, 1, K::Scroll, -1340},
      {Pk_End, 0, kDown, false, true, 1, 0, 1, K::Scroll, 1340},
      {Pk_Pg_Up, 0, kDown, false, false, 1, 0, 1, K::Scroll, -217},
      {Pk_Pg_Down, 0, kDown, false, false, 1, 0, 1, K::Scroll, 217},
      {Pk_Up, 0, kDown, false, false, 1, 0, 1, K::Scroll, -111},
      {Pk_Down, 0, kDown, false, false, 1, 0, 1, K::Scroll, 111},
      {Pk_Return, 0, kDown, false, true, 1, 0, 1, K::Pass, 0},
      {Pk_Return, 0, kDown, false, false, 1, 0, 1, K::Playback, 0},
      {Pk_Left, 0, kDown, false, false, 1, 0, 2, K::Pass, 0},
      {Pk_Left, 0, kDown, false, false, 2, 0, 2, K::PreviousPage, 0},
      {Pk_Right, 0, kDown, false, false, 1, 0, 2, K::NextPage, 0},
      {Pk_Right, 0, kDown, false, false, 10, 0, 10, K::Pass, 0},
      {Pk_Right, 0, kDown, false, false, 10, 1, 11, K::NextPage, 0},
      {Pk_Right, 0, kDown, false, false, 1, 2, 1, K::Pass, 0},
      {Pk_Tab, 0, kDown, false, false, 1, 0, 1, K::NextVessel, 0},
      {Pk_Tab, 0, kDown, false, false, 2, 1, 2, K::Pass, 0},  // recap page
      {Pk_Delete, 0, kDown, false, false, 1, 1, 2, K::Delete, 0},
      {Pk_Delete, 0, kDown, false, false, 1, 2, 1, K::Pass, 0},
      {Pk_Delete, 0, kDown, false, true, 1, 0, 1, K::Pass, 0},
      {'a', 0, kDown, false, false, 1, 0, 1, K::Pass, 0},
  };
  for (const Case& c : cases) {
    PreviewKeyState st;
    st.focus_text = c.focus;
    st.snapshot = c.snapshot;
    st.page = c.page;
    st.mode_config_print = c.mode;
    st.page_count = c.count;
    const PreviewKeyDecision d = hotkeyPreviewDecision(c.sym, c.mods, c.flags, st);
    EXPECT_EQ(d.action, c.action) << std::hex << c.sym << std::dec << " page " << c.page << " mode " << c.mode;
    // The step is compared for the other actions too: it must stay 0 unless the action is Scroll.
    EXPECT_EQ(d.scroll, c.scroll) << std::hex << c.sym;
  }
}

TEST(ReviewKeys, ScrollClampedOnAVesselPageAndTheRecapPage) {
  EXPECT_EQ(scrolledPosition(0, -111, kPreviewScrollLimit), 0);
  // 1300 + 217 = 1517 passes the vessel page's limit and stops at 1335, so a step that does not
  // fit is shortened, not dropped.
  EXPECT_EQ(scrolledPosition(1300, 217, kPreviewScrollLimit), 1335);
  EXPECT_EQ(scrolledPosition(200, 217, kPreviewScrollLimit), 417);
  // A recap of 50 rows reaches about 2200 pixels: its page scrolls further.
  EXPECT_EQ(scrolledPosition(1300, 1340, 2220 - 704), 1516);
}

TEST(ReviewKeys, TabInProtocolOrderSkipsExcludedAndWraps) {
  Exam exam;
  for (int k = 0; k < 4; ++k) exam.vessels.emplace_back(create_exam("V", 1));
  // Vessels 1 and 3 are out: from 0 the next is 2, and from 2 the search passes 3 and wraps to 0.
  // With 0 out as well it comes back to where it began.
  exam.vessels[1]->v.removed = 1;
  exam.vessels[3]->v.removed = 1;
  EXPECT_EQ(getNextValidVesselInProtocol(&exam, 0), 2);
  EXPECT_EQ(getNextValidVesselInProtocol(&exam, 2), 0);
  exam.vessels[0]->v.removed = 1;
  EXPECT_EQ(getNextValidVesselInProtocol(&exam, 2), 2);  // the only one shown
}

TEST(ReviewKeys, TabInSlotOrderWrapsFromSlot99) {
  Vessel a, b;
  Vessel* list[NB_SLOTS_PREVIEW] = {};
  list[3] = &a;
  list[99] = &b;
  // The search passes the empty slots 4 to 98, wraps past the end of the table, and may also start
  // from an empty slot such as 50.
  EXPECT_EQ(nextFilledSlot(list, 3), 99);
  EXPECT_EQ(nextFilledSlot(list, 99), 3);
  EXPECT_EQ(nextFilledSlot(list, 50), 99);
}

TEST(ReviewKeys, RemarkAndCommentLimits) {
  EXPECT_TRUE(remarkInsertionFits(57, 1));
  EXPECT_FALSE(remarkInsertionFits(58, 1));
  // 50 + 9 = 59 is one byte too many, and the answer covers the whole insertion: no part of the
  // paste is kept to fill the field.
  EXPECT_FALSE(remarkInsertionFits(50, 9));  // a paste that passes 58 bytes goes whole
  EXPECT_TRUE(remarkInsertionFits(0, 58));
  // The last argument counts only with a line feed: 100 passes although 20 is given, while 84 + 16
  // = 100 passes and 90 + 16 = 106 does not.
  EXPECT_TRUE(commentChangeFits(100, false, 20));
  EXPECT_FALSE(commentChangeFits(101, false, 0));
  EXPECT_FALSE(commentChangeFits(90, true, 16));  // a line feed on the last line
  EXPECT_TRUE(commentChangeFits(84, true, 16));
}

}  // namespace
