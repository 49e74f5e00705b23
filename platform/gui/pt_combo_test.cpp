// Combo boxes as a user meets them: a click opens the list under the field
// and a click on a row chooses it; only a combo box made editable takes
// typed text, the others keep showing the item chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gui/gui_driver.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_list.h"

namespace {

int g_chosen = 0;

int noteChoice(PtWidget_t*, void*, PtCallbackInfo_t* info) {
  g_chosen = static_cast<PtListCallback_t*>(info->cbdata)->item_pos;
  return Pt_CONTINUE;
}

class ComboBox : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
  }
  void SetUp() override {
    g_chosen = 0;
    window_ = PtCreateWidget(PtWindow, nullptr, 0, nullptr);
    const PhArea_t win{{0, 0}, {300, 300}};
    PtSetResource(window_, Pt_ARG_AREA, &win, 0);
    box_ = PtCreateWidget(PtComboBox, window_, 0, nullptr);
    const PhArea_t a{{10, 10}, {200, 24}};
    PtSetResource(box_, Pt_ARG_AREA, &a, 0);
    PtSetWidgetName(box_, "TestChoice");
    const char* rows[] = {"Right", "Left", "None"};
    PtListAddItems(box_, rows, 3, 0);
    PtListSelectPos(box_, 1);
    PtAddCallback(box_, Pt_CB_SELECTION, noteChoice, nullptr);
    PtRealizeWidget(window_);
  }
  void TearDown() override {
    PtDestroyWidget(window_);
    PtFlush();
  }
  PtWidget_t* window_ = nullptr;
  PtWidget_t* box_ = nullptr;
};

TEST_F(ComboBox, AClickOpensTheListAndARowChoosesTheItem) {
  struct Case {
    int x;  // on the field or on the arrow
  } cases[] = {{30}, {193}};
  for (const Case& c : cases) {
    PtListSelectPos(box_, 1);
    ASSERT_TRUE(td::clickAt("TestChoice", c.x, 12));
    EXPECT_EQ(td::get("TestChoice", "text_string"), "Right") << c.x;  // opening chooses nothing
    ASSERT_EQ(td::get("TestChoiceList", "realized"), "1") << c.x;
    const int row = gui::fontHeight("TextFont09") + 2;
    ASSERT_TRUE(td::clickAt("TestChoiceList", 20, 2 + 2 * row + row / 2));
    EXPECT_EQ(td::get("TestChoice", "text_string"), "None") << c.x;
    EXPECT_EQ(g_chosen, 3) << c.x;
    EXPECT_EQ(td::get("TestChoiceList", "realized"), "0") << c.x;
  }
}

TEST_F(ComboBox, OnlyAnEditableComboTakesTypedText) {
  ASSERT_TRUE(td::clickAt("TestChoice", 193, 12));  // list opened and closed again
  ASSERT_TRUE(td::clickAt("TestChoice", 193, 12));
  ASSERT_TRUE(td::typeText("xy"));
  EXPECT_EQ(td::get("TestChoice", "text_string"), "Right");
  ASSERT_TRUE(td::pressKey(Pk_Down));
  EXPECT_EQ(td::get("TestChoice", "text_string"), "Left");
  EXPECT_EQ(g_chosen, 2);

  PtSetResource(box_, Pt_ARG_TEXT_FLAGS, Pt_EDITABLE, Pt_EDITABLE);
  ASSERT_TRUE(td::clickAt("TestChoice", 30, 12));
  ASSERT_TRUE(td::typeText("xy"));
  EXPECT_EQ(td::get("TestChoice", "text_string"), "Leftxy");
  EXPECT_EQ(td::get("TestChoice", "selected"), "0");  // no longer the item chosen
}

}  // namespace
