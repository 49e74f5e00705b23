#include "common/menu/popup_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/testing/screen_png.h"

namespace {

int g_chosen = 0;
int chooseFirst(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  g_chosen = 1;
  return Pt_CONSUME;
}
int chooseSub(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  g_chosen = 2;
  return Pt_CONSUME;
}

class PopupMenu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
  }
  void SetUp() override {
    g_chosen = 0;
    PhArea_t area{{40, 30}, {600, 700}};
    window_ = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PtSetResource(window_, Pt_ARG_AREA, &area, 0);
    button_ = PtCreateWidget(PtButton, window_, 0, nullptr);
    PhArea_t b{{100, 600}, {80, 30}};
    PtSetResource(button_, Pt_ARG_AREA, &b, 0);
    PtSetWidgetName(button_, "TestMenuButton");
    PtRealizeWidget(window_);
  }
  void TearDown() override {
    PtDestroyWidget(window_);
    PtBkgdHandlerProcess();
  }
  // A menu of two items, the second opening a submenu of one item.
  // The submenu's item has no name: it is named here so the driver can click it.
  void openSubmenu() {
    PtWidget_t* more = nullptr;
    for (PtWidget_t* w = PtWidgetChildFront(PtFindDisjoint(PtFindWidgetByName("TestItemFirst"))); w;
         w = PtWidgetBrotherBehind(w))
      if (std::string(PtWidgetName(w)).empty()) more = w;
    ASSERT_NE(more, nullptr);
    PtSetWidgetName(more, "TestItemMore");
    ASSERT_TRUE(td::click("TestItemMore"));
  }
  PtWidget_t* open(int* closed) {
    return createMenuPopup(
        button_,
        [](PtWidget_t* menu) {
          PtSetWidgetName(createMenuButton("First", kMenuFont, chooseFirst, menu), "TestItemFirst");
          PtWidget_t* sub = createSubMenuButton("More", kMenuFont, menu);
          PtSetWidgetName(createMenuButton("Inner", kMenuFont, chooseSub, sub), "TestItemInner");
        },
        [closed] { ++*closed; });
  }
  PtWidget_t* window_ = nullptr;
  PtWidget_t* button_ = nullptr;
};

TEST_F(PopupMenu, OpensUpwardsOverTheButtonInGrey) {
  int closed = 0;
  PtWidget_t* menu = open(&closed);
  ASSERT_NE(menu, nullptr);
  PhArea_t a{};
  PtWidgetArea(menu, &a);
  // Left edge at the button's, lower edge 20 pixels below the button's top.
  EXPECT_EQ(a.pos.x, 40 + 100);
  EXPECT_EQ(a.pos.y + a.size.h, 30 + 600 + 20);
  EXPECT_GT(a.size.h, 40);
  EXPECT_EQ(td::get("TestItemFirst", "fill_color"), "#C0C0C0");
  EXPECT_EQ(td::get("TestItemFirst", "text_font"), "TextFont9");
  EXPECT_EQ(td::get("TestItemInner", "fill_color"), "#C0C0C0");
  EXPECT_EQ(td::get("TestItemFirst", "realized"), "1");
  EXPECT_EQ(closed, 0);
}

TEST_F(PopupMenu, ChoosingAnItemRunsItAndClosesTheMenu) {
  int closed = 0;
  open(&closed);
  ASSERT_TRUE(td::click("TestItemFirst"));
  EXPECT_EQ(g_chosen, 1);
  EXPECT_EQ(closed, 1);
  PtBkgdHandlerProcess();
  EXPECT_EQ(PtFindWidgetByName("TestItemFirst"), nullptr);
}

TEST_F(PopupMenu, ASubmenuItemClosesTheWholeMenu) {
  int closed = 0;
  open(&closed);
  // The submenu opens from its item, then its own item is chosen.
  ASSERT_NO_FATAL_FAILURE(openSubmenu());
  EXPECT_EQ(td::get("TestItemInner", "realized"), "1");
  ASSERT_TRUE(td::click("TestItemInner"));
  EXPECT_EQ(g_chosen, 2);
  EXPECT_EQ(closed, 1);
}

// An item of the menu chosen while its submenu is open closes both, and the
// window under the submenu shows again on the screen.
TEST_F(PopupMenu, ClosingWithASubmenuOpenRepaintsWhatTheSubmenuCovered) {
  constexpr long kWindowColor = 0x204060;
  PtSetResource(window_, Pt_ARG_FILL_COLOR, kWindowColor, 0);
  int closed = 0;
  open(&closed);
  ASSERT_NO_FATAL_FAILURE(openSubmenu());
  PhArea_t sub{};
  PtWidgetArea(PtFindDisjoint(PtFindWidgetByName("TestItemInner")), &sub);
  const int x = sub.pos.x + sub.size.w / 2, y = sub.pos.y + sub.size.h / 2;
  const std::string png = ::testing::TempDir() + "popup_menu_submenu.png";
  ASSERT_TRUE(td::saveScreen(png));
  {
    const guitest::Screen shown(png);
    ASSERT_TRUE(shown.ok());
    ASSERT_EQ(shown.at(x, y), uint32_t(kMenuColor));
  }
  ASSERT_TRUE(td::click("TestItemFirst"));
  EXPECT_EQ(closed, 1);
  PtBkgdHandlerProcess();
  ASSERT_TRUE(td::saveScreen(png));
  const guitest::Screen after(png);
  std::remove(png.c_str());
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after.at(x, y), uint32_t(kWindowColor));
}

TEST_F(PopupMenu, AClickElsewhereClosesItWithoutAChoice) {
  int closed = 0;
  open(&closed);
  ASSERT_TRUE(td::click("TestMenuButton"));
  EXPECT_EQ(g_chosen, 0);
  EXPECT_EQ(closed, 1);
}

// Escape with the menu open closes the menu and reaches nothing else; the
// next Escape is the window's own again.
TEST_F(PopupMenu, EscapeClosesTheMenuAndStopsThere) {
  static int escapes = 0;
  escapes = 0;
  PtAddHotkeyHandler(window_, 0, 0, 0, nullptr, [](PtWidget_t*, void*, PtCallbackInfo_t* cb) {
    const auto* k = static_cast<const PhKeyEvent_t*>(PhGetData(cb->event));
    if (PkIsKeyDown(k->key_flags) && k->key_sym == Pk_Escape) ++escapes;
    return Pt_CONTINUE;
  });
  int closed = 0;
  open(&closed);
  ASSERT_TRUE(td::pressKey(Pk_Escape));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(escapes, 0);
  PtBkgdHandlerProcess();
  EXPECT_EQ(PtFindWidgetByName("TestItemFirst"), nullptr);
  ASSERT_TRUE(td::pressKey(Pk_Escape));
  EXPECT_EQ(escapes, 1);
  // Other keys with the menu open still reach the window.
  open(&closed);
  ASSERT_TRUE(td::pressKey(Pk_F5));
  EXPECT_EQ(closed, 1);
  ASSERT_TRUE(td::pressKey(Pk_Escape));
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(escapes, 1);
}

}  // namespace
