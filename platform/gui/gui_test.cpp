/*
 * Drives widgets on a headless display through clicks, keys, drags and script commands, then
 * checks their resources, the callbacks they fire and the pixels they paint. The suite initialises
 * the library once and registers its callbacks by name before loading the resource file; tests
 * then link test_window from it or build small windows by hand. Callbacks leave their traces in
 * globals that outlive a test, so tests clear them or compare with an earlier value. Widgets are
 * found by name, so a window left behind by one test could be found by the next. The last tests
 * leave widgets aside and check pulses from a second thread and timers on a virtual clock.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/kernel/channel.h"

namespace fs = std::filesystem;

namespace {

// g_raw_calls is more than a count: test_raw_draw also uses it as the offset of the column to
// paint.
int g_setup_pre = 0, g_setup_post = 0, g_activate = 0, g_selected = 0, g_raw_calls = 0;
std::vector<uint32_t> g_keys;

// Counts the calls before and after the window is realized separately; a reason other than
// ABR_PRE_REALIZE counts as after.
int test_setup(PtWidget_t*, ApInfo_t* info, PtCallbackInfo_t*) {
  (info->reason == ABR_PRE_REALIZE ? g_setup_pre : g_setup_post)++;
  return Pt_CONTINUE;
}
int test_activate(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  ++g_activate;
  return Pt_CONTINUE;
}
// Positions in a list count from 1, so choosing the row "two" stores 2.
int test_select(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cb) {
  g_selected = static_cast<PtListCallback_t*>(cb->cbdata)->item_pos;
  return Pt_CONTINUE;
}
// Keeps only the first press of a key. Repeats and the release also arrive as key events and would
// otherwise add entries.
int test_hotkey(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cb) {
  auto* k = static_cast<PhKeyEvent_t*>(PhGetData(cb->event));
  if (PkIsFirstDown(k->key_flags)) g_keys.push_back(k->key_sym);
  return Pt_CONTINUE;
}
// Pairs of the callback's subtype and the bar's position, in the order in which they were
// reported.
std::vector<std::pair<unsigned, int>> g_gauge_moves;
int test_gauge(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cb) {
  g_gauge_moves.emplace_back(cb->reason_subtype, static_cast<PtSliderCallback_t*>(cb->cbdata)->position);
  return Pt_CONTINUE;
}
// Refuses the letter 'x'.
int test_verify(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cb) {
  // Setting the length to 0 is how the callback refuses an insertion. Only a single 'x' is
  // refused: typing "axb" letter by letter leaves "ab", but an insertion of several letters would
  // pass.
  auto* t = static_cast<PtTextCallback_t*>(cb->cbdata);
  if (t->length == 1 && t->text[0] == 'x') t->length = 0;
  return Pt_CONTINUE;
}
// Paints one more red column on each call: earlier columns must survive.
void test_raw_draw(PtWidget_t* w, PhTile_t*) {
  // The background is painted by the superclass on the first call only. Later calls add one
  // column, at offset 0, then 1 and so on, so an earlier column is visible only if the widget's
  // content was kept between draws.
  PhRect_t c;
  PtCalcCanvas(w, &c);
  if (g_raw_calls == 0) PtSuperClassDraw(PtBasic, w, nullptr);
  PgSetStrokeColor(Pg_RED);
  PgDrawILine(c.ul.x + g_raw_calls, c.ul.y, c.ul.x + g_raw_calls, c.lr.y);
  ++g_raw_calls;
}

// Returns the colour without the top byte. The flush comes first because the pixels are read
// directly, and rows are found by the stride in bytes. The coordinates are not checked, so they
// must lie inside the image.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<uint32_t*>(row)[x] & 0xFFFFFF;
}

class Gui : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The language is chosen before PtInit, and the callbacks are
  // registered under their names before the resource file is loaded.
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    setenv("ABLANG", "en_US", 1);
    PtInit(nullptr);
    ApRegisterCallback("test_setup", test_setup);
    ApRegisterCallback("test_activate", test_activate);
    ApRegisterCallback("test_select", test_select);
    ApRegisterCallback("test_hotkey", test_hotkey);
    ApRegisterCallback("test_verify", test_verify);
    ApRegisterCallback("test_gauge", test_gauge);
    ApRegisterRawDraw("test_raw_draw", test_raw_draw);
    ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/test"), 0);
  }
  void SetUp() override {
    // A folder for each process and test, so that parallel runs do not overwrite each other's
    // pictures.
    dir_ = fs::temp_directory_path() / ("gui_test_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Gui, WindowFromResourcesIsDrivenAndSavedAsPng) {
  // Cleared before the window is linked, because showing it already causes the first raw draw.
  g_raw_calls = 0;
  g_setup_pre = g_setup_post = 0;  // other tests link the same window
  PtWidget_t* win = ApLinkWindow(nullptr, "test_window");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(g_setup_pre, 1);
  EXPECT_EQ(g_setup_post, 1);

  // Other tests may have activated the button too, so only the difference counts.
  int before = g_activate;
  EXPECT_TRUE(td::click("TestButton"));
  EXPECT_EQ(g_activate, before + 1);
  td::click("TestGhost");  // blocked and ghosted: inert
  EXPECT_EQ(g_activate, before + 1);
  td::click("TestToggle");
  EXPECT_EQ(td::get("TestToggle", "set"), "1");

  // The click gives the field the focus; the typed letters go to the focused widget.
  td::click("TestText");
  td::typeText("axb");
  EXPECT_EQ(td::get("TestText", "text_string"), "ab");
  // Shift with the cursor keys selects.
  td::pressKey(Pk_Left, Pk_KM_Shift);
  td::pressKey(Pk_Left, Pk_KM_Shift);
  int ss = -1, se = -1;
  // The cursor stands at 2 after "ab". Two steps to the left with Shift move it to 0 while the
  // other end stays at 2, so two characters are selected.
  EXPECT_EQ(PtTextGetSelection(ApWidget("TestText"), &ss, &se), 2);
  EXPECT_EQ(ss, 0);
  EXPECT_EQ(se, 2);
  td::pressKey(Pk_Right, Pk_KM_Shift);
  // Shift and Right move the same end back from 0 to 1, which leaves only the "b" selected.
  EXPECT_EQ(PtTextGetSelection(ApWidget("TestText"), &ss, &se), 1);
  EXPECT_EQ(ss, 1);
  td::pressKey(Pk_End);
  td::select("TestList", 2);
  EXPECT_EQ(g_selected, 2);
  EXPECT_EQ(td::get("TestList", "selected_text"), "two");

  g_keys.clear();
  td::pressKey(Pk_F5);
  EXPECT_EQ(g_keys, std::vector<uint32_t>{Pk_F5});

  // One sample per pixel column, starting at x 300. The trend covers rows 250 to 349: 0 is drawn
  // on the bottom row, and 300 is held at the top row instead of leaving the widget.
  short pts[] = {0, 255, 300, 128};
  PtTrendAppend(ApWidget("TestTrend"), pts, 4);
  PtFlush();
  // Flushed apart from the trend, so this damage causes exactly one more call of the raw draw
  // function.
  PtDamageWidget(ApWidget("TestRaw"));
  PtFlush();

  fs::path png = dir_ / "screen.png";
  ASSERT_TRUE(td::saveScreen(png.string()));
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 1024);
  EXPECT_EQ(cairo_image_surface_get_height(s), 768);
  // The coordinates from here on are those of the whole screen, not of a widget.
  EXPECT_EQ(pixel(s, 195, 30), 0xFFFF00u);   // label background
  EXPECT_EQ(pixel(s, 15, 110), 0xFF0000u);   // progress: half of the bar filled
  EXPECT_EQ(pixel(s, 200, 110), 0xFFFFFFu);
  EXPECT_EQ(pixel(s, 305, 15), 0x0000FFu);   // pane, outside the raw widget
  EXPECT_EQ(pixel(s, 310, 60), 0xFF0000u);   // first raw column kept after the second draw
  EXPECT_EQ(pixel(s, 311, 60), 0xFF0000u);
  EXPECT_EQ(pixel(s, 400, 60), 0x0000FFu);   // raw widget is transparent elsewhere
  EXPECT_EQ(pixel(s, 300, 250 + 99), 0x00FF00u);  // trend starts at the bottom
  EXPECT_EQ(pixel(s, 302, 250), 0x00FF00u);       // 300 is above the range: top edge
  EXPECT_EQ(pixel(s, 700, 700), 0x303040u);       // desktop outside the window
  cairo_surface_destroy(s);
  // One draw when the window was shown and one for the damage. A higher count would mean that work
  // on other widgets repaints this one.
  EXPECT_EQ(g_raw_calls, 2);

  fs::path lab = dir_ / "label.png";
  // The picture has the size of the label alone, not of the screen.
  ASSERT_TRUE(td::saveWidget("TestLabel", lab.string()));
  s = cairo_image_surface_create_from_png(lab.c_str());
  EXPECT_EQ(cairo_image_surface_get_width(s), 200);
  EXPECT_EQ(cairo_image_surface_get_height(s), 24);
  cairo_surface_destroy(s);

  PtDestroyWidget(win);
  PtFlush();
  // A destroyed window's widgets can no longer be found by name.
  EXPECT_EQ(ApWidget("TestButton"), nullptr);
}

// Typed text reaches a field as typed: shifted symbols, accents; a character
// no field can hold is refused and the rest kept.
TEST_F(Gui, TypedSymbolsAndAccentsReachATextField) {
  PtWidget_t* win = ApLinkWindow(nullptr, "test_window");
  ASSERT_NE(win, nullptr);
  // Starts from an empty field, whatever text the resource file gives it.
  PtSetResource(ApWidget("TestText"), Pt_ARG_TEXT_STRING, "", 0);
  td::click("TestText");
  // The four bytes beginning with F0 are one character outside the range a field can hold. The
  // accented letter after it must still arrive, and the call as a whole still succeeds.
  EXPECT_TRUE(td::typeText("Dupr\xC3\xA9: (1+2)?! \xC3\xBC\xF0\x9F\x98\x80\xC3\xA0"));
  EXPECT_EQ(td::get("TestText", "text_string"), "Dupr\xC3\xA9: (1+2)?! \xC3\xBC\xC3\xA0");
  PtDestroyWidget(win);
}

TEST_F(Gui, SelectableProgressBarFollowsTheDragAndReportsTheRelease) {
  PtWidget_t* win = ApLinkWindow(nullptr, "test_window");
  ASSERT_NE(win, nullptr);
  g_gauge_moves.clear();
  // From the middle (value 5) 30 of 100 pixels to the right: 8, reported once.
  ASSERT_TRUE(td::drag("TestProgress", 30, 0));
  EXPECT_EQ(td::get("TestProgress", "gauge_value"), "8");
  ASSERT_EQ(g_gauge_moves.size(), 1u);
  // The drag ends in a single report, the one for the release, and it already carries the final
  // value.
  EXPECT_EQ(g_gauge_moves[0], std::make_pair(unsigned(Pt_SLIDER_RELEASED), 8));
  // Beyond the left end: the minimum.
  ASSERT_TRUE(td::drag("TestProgress", -200, 0));
  // 200 pixels to the left would be 20 units below the middle value, but the bar stops at 0.
  EXPECT_EQ(td::get("TestProgress", "gauge_value"), "0");
  // A bar not made selectable only shows its value.
  g_gauge_moves.clear();
  // The same drag as above, on a bar that must neither change nor report.
  td::drag("TestProgressPlain", 30, 0);
  EXPECT_EQ(td::get("TestProgressPlain", "gauge_value"), "0");
  EXPECT_TRUE(g_gauge_moves.empty());
  PtDestroyWidget(win);
}

int g_balloon_asks = 0;
// The client data is the text to show. Each call is counted, so the test can tell a new request
// from a balloon that simply stayed.
int test_balloon(PtWidget_t* w, void* text, PtCallbackInfo_t* cb) {
  ++g_balloon_asks;
  EXPECT_EQ(cb->reason, static_cast<unsigned long>(Pt_CB_BALLOONS));
  PtInflateBalloon(nullptr, w, int(PtGetLong(w, Pt_ARG_BALLOON_POSITION)), static_cast<const char*>(text), nullptr,
                   0xFFFFC0, Pg_BLACK);
  return Pt_CONTINUE;
}

// The name serves both as the visible text and as the name the driver looks for.
PtWidget_t* namedButton(PtWidget_t* win, const char* name, PhArea_t area) {
  PtWidget_t* b = PtCreateWidget(PtButton, win, 0, nullptr);
  PtSetResource(b, Pt_ARG_AREA, &area, 0);
  PtSetResource(b, Pt_ARG_TEXT_STRING, name, 0);
  PtSetWidgetName(b, name);
  return b;
}

// Parses the "x,y,w,h" text of the area. Numbers that cannot be read stay 0, so unreadable text
// gives an empty area. For a child widget the position is relative to its window.
PhArea_t areaOf(const std::string& widget) {
  int x = 0, y = 0, w = 0, h = 0;
  std::sscanf(td::get(widget, "area").c_str(), "%d,%d,%d,%d", &x, &y, &w, &h);
  return PhArea_t{{short(x), short(y)}, {static_cast<unsigned short>(w), static_cast<unsigned short>(h)}};
}

// One balloon at a time, beside the widget under the pointer and inside its
// window; it goes when the pointer leaves, on a press or a key.
TEST_F(Gui, BalloonFollowsThePointerAndGoesOnPressOrKey) {
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  // In this window of 300 pixels the left button covers 10 to 90 and the edge button 210 to 290.
  // That leaves only 10 pixels to the right of the edge button, too few for a balloon.
  const PhArea_t wa{{100, 100}, {300, 120}};
  PtSetResource(win, Pt_ARG_AREA, &wa, 0);
  PtWidget_t* left = namedButton(win, "BalloonLeft", {{10, 10}, {80, 30}});
  PtWidget_t* edge = namedButton(win, "BalloonEdge", {{210, 10}, {80, 30}});
  namedButton(win, "BalloonNone", {{10, 70}, {80, 30}});
  PtAddCallback(left, Pt_CB_BALLOONS, test_balloon, const_cast<char*>("Alpha"));
  PtAddCallback(edge, Pt_CB_BALLOONS, test_balloon, const_cast<char*>("A longer beta text"));
  PtRealizeWidget(win);
  g_balloon_asks = 0;
  // Starts as true, so the later checks fail if td::get does not write to it.
  bool shown = true;

  ASSERT_TRUE(td::point("BalloonLeft"));
  EXPECT_EQ(td::get(Pt_BALLOON_NAME, "text_string"), "Alpha");
  PhArea_t b = areaOf(Pt_BALLOON_NAME);
  // The button begins at 10 and is 80 wide, so its right side is at 90.
  EXPECT_GE(b.pos.x, 90) << "right of its button";
  td::point("BalloonLeft");  // still over it: not asked again
  EXPECT_EQ(g_balloon_asks, 1);

  // No room on the right: it stands on the left, inside the window.
  td::point("BalloonEdge");
  EXPECT_EQ(td::get(Pt_BALLOON_NAME, "text_string"), "A longer beta text");
  b = areaOf(Pt_BALLOON_NAME);
  // The edge button begins at 210, so a balloon on its left must end there or earlier.
  EXPECT_LE(b.pos.x + b.size.w, 210);
  EXPECT_GE(b.pos.x, 0);
  int balloons = 0;
  // Walks the window's children from front to back. The balloon of the first button must have gone
  // when the second one appeared.
  for (PtWidget_t* c = PtWidgetChildFront(win); c; c = PtWidgetBrotherBehind(c))
    balloons += std::string(PtWidgetName(c)) == Pt_BALLOON_NAME;
  EXPECT_EQ(balloons, 1);

  td::point("BalloonNone");
  // Only the flag written through the third argument matters here; the returned text is ignored.
  td::get(Pt_BALLOON_NAME, "realized", &shown);
  EXPECT_FALSE(shown) << "the pointer left the widget";

  td::point("BalloonLeft");
  td::pressKey(Pk_F5);
  td::get(Pt_BALLOON_NAME, "realized", &shown);
  EXPECT_FALSE(shown) << "a key";
  td::point("BalloonEdge");
  td::click("BalloonNone");
  td::get(Pt_BALLOON_NAME, "realized", &shown);
  EXPECT_FALSE(shown) << "a press";
  // Left, edge, left and edge again make four. The repeated move over the left button and the
  // visits to the button without a callback add none.
  EXPECT_EQ(g_balloon_asks, 4);
  PtDestroyWidget(win);
}

// A setup function that returns Pt_END cancels the link: the caller gets nullptr and no widget of
// the module stays behind. The lookup by name works as proof only because the other tests destroy
// their own test_window.
TEST_F(Gui, SetupReturningEndRefusesTheModule) {
  auto refuse = [](PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_END; };
  EXPECT_EQ(ApLinkWindow(nullptr, "test_window", refuse), nullptr);
  EXPECT_EQ(ApWidget("TestLabel"), nullptr);
}

TEST_F(Gui, PictureDatabaseWidgetsTextsAndUnknownNames) {
  ApDBase_t* db = ApOpenDBase("test_pictures");
  ASSERT_NE(db, nullptr);
  EXPECT_STREQ(ApGetTextRes(db, "PtLabelMsgTest"), "Be careful !");
  // The language is looked up at each call, so the text changes without opening the database
  // again.
  setenv("ABLANG", "fr_FR", 1);
  EXPECT_STREQ(ApGetTextRes(db, "PtLabelMsgTest"), "Attention !");
  // The environment belongs to the whole process, so later tests need the first language back.
  setenv("ABLANG", "en_US", 1);
  PtWidget_t* parent = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PtWidget_t* pane = ApCreateDBWidget(db, "PtPaneDb", parent, nullptr, 0, nullptr);
  ASSERT_NE(pane, nullptr);
  PhArea_t a;
  PtWidgetArea(pane, &a);
  EXPECT_EQ(a.pos.x, 5);
  EXPECT_EQ(PtWidgetChildFront(pane), nullptr);  // one widget, not its family
  // The family call takes the same name but brings the children along. What it creates hangs below
  // parent and goes with it.
  EXPECT_NE(ApCreateDBWidgetFamily(db, "PtPaneDb", parent, nullptr, 0, nullptr), nullptr);
  // The unknown name is reported on standard error, which is captured so that the message can be
  // checked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ApCreateDBWidget(db, "PtNoSuchWidget", parent, nullptr, 0, nullptr), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("PtNoSuchWidget"), std::string::npos);
  ApCloseDBase(db);
  PtDestroyWidget(parent);
}

// The client data points to the counter to raise, so one function serves both menu entries.
int countActivation(PtWidget_t*, void* data, PtCallbackInfo_t*) {
  ++*static_cast<int*>(data);
  return Pt_CONTINUE;
}

TEST_F(Gui, AnItemSharingItsNameWithAnotherSubmenusIsClickedAsOuterSlashInner) {
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PhArea_t wa{{0, 0}, {300, 200}};
  PtSetResource(win, Pt_ARG_AREA, &wa, 0);
  // The callbacks keep pointers to these counters, so the window must be destroyed before they go
  // out of scope.
  int chosen[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    PtWidget_t* item = PtCreateWidget(PtMenuButton, win, 0, nullptr);
    // The two items start at 10 and 130 and are 100 wide, so they do not overlap and a click
    // reaches only one.
    PhArea_t ia{{short(10 + 120 * i), 10}, {100, 24}};
    PtSetResource(item, Pt_ARG_AREA, &ia, 0);
    PtSetWidgetName(item, i == 0 ? "Outer1" : "Outer2");
    PtWidget_t* menu = PtCreateWidget(PtMenu, item, 0, nullptr);
    PtWidget_t* entry = PtCreateWidget(PtMenuButton, menu, 0, nullptr);
    PtSetResource(entry, Pt_ARG_TEXT_STRING, "Load", 0);
    PtSetWidgetName(entry, "Load");
    PtAddCallback(entry, Pt_CB_ACTIVATE, countActivation, &chosen[i]);
  }
  PtRealizeWidget(win);
  // "Load" alone is the second menu's item, hidden while the first is open.
  ASSERT_TRUE(td::click("Outer1"));
  EXPECT_FALSE(td::click("Load"));
  // The outer name selects the menu in which the inner name is searched, so the first entry is
  // reached although both are called "Load".
  EXPECT_TRUE(td::click("Outer1/Load"));
  EXPECT_EQ(chosen[0], 1);
  EXPECT_EQ(chosen[1], 0);
  ASSERT_TRUE(td::click("Outer2"));
  EXPECT_TRUE(td::click("Outer2/Load"));
  EXPECT_EQ(chosen[1], 1);
  // A known outer name does not help when the inner one does not exist: the click is refused.
  EXPECT_FALSE(td::click("Outer1/None"));
  EXPECT_EQ(td::get("Outer2/Load", "text_string"), "Load");
  PtDestroyWidget(win);
}

// The buttons and click count of each release a raw handler saw.
int recordRelease(PtWidget_t*, void* data, PtCallbackInfo_t* cb) {
  // The vector comes in as client data. Other event types and calls without an event are ignored.
  auto* seen = static_cast<std::vector<std::pair<unsigned, int>>*>(data);
  const PhEvent_t* ev = cb->event;
  if (ev && ev->type == Ph_EV_BUT_RELEASE) seen->emplace_back(ev->data.ptr.buttons, ev->data.ptr.click_count);
  return Pt_CONTINUE;
}

TEST_F(Gui, ScriptClicksWithTheSelectOrTheMenuButton) {
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PhArea_t wa{{0, 0}, {300, 200}};
  PtSetResource(win, Pt_ARG_AREA, &wa, 0);
  PtWidget_t* pane = PtCreateWidget(PtPane, win, 0, nullptr);
  PhArea_t pa{{20, 20}, {100, 60}};
  PtSetResource(pane, Pt_ARG_AREA, &pa, 0);
  PtSetWidgetName(pane, "ClickedPane");
  std::vector<std::pair<unsigned, int>> seen;
  // A raw handler is used because it sees the button and the click count of the event itself.
  PtAddEventHandler(pane, Ph_EV_BUT_RELEASE, recordRelease, &seen);
  PtRealizeWidget(win);
  std::string reply;
  // A double click is two complete clicks, so it gives two releases with click counts 1 and 2. The
  // position in "5 5" does not change what is reported.
  struct Case {
    const char* line;
    std::vector<std::pair<unsigned, int>> releases;
  } cases[] = {
      {"click ClickedPane", {{Ph_BUTTON_SELECT, 1}}},
      {"click ClickedPane 5 5", {{Ph_BUTTON_SELECT, 1}}},
      {"click ClickedPane menu", {{Ph_BUTTON_MENU, 1}}},
      {"dclick ClickedPane", {{Ph_BUTTON_SELECT, 1}, {Ph_BUTTON_SELECT, 2}}},
      {"dclick ClickedPane menu", {{Ph_BUTTON_MENU, 1}, {Ph_BUTTON_MENU, 2}}},
  };
  for (const Case& c : cases) {
    // Emptied for each command, since the handler only adds to it.
    seen.clear();
    EXPECT_TRUE(td::command(c.line, reply)) << c.line << ": " << reply;
    EXPECT_EQ(seen, c.releases) << c.line;
  }
  PtDestroyWidget(win);
}

// Programs choose a combo box's item through its resource: the field must show it.
TEST_F(Gui, ComboBoxFieldShowsTheItemChosenThroughItsResource) {
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PtWidget_t* box = PtCreateWidget(PtComboBox, win, 0, nullptr);
  PtSetWidgetName(box, "TestCombo");
  const char* rows[] = {"Right", "Left", "Both"};
  PtListAddItems(box, rows, 3, 0);
  PtRealizeWidget(win);
  // Items count from 1. Both 0 and 4, one past the last of the three rows, mean no choice: the
  // selected item reads 0 and the field is empty.
  struct Case {
    long item;
    const char* selected;
    const char* field;
  } cases[] = {{2, "2", "Left"}, {3, "3", "Both"}, {1, "1", "Right"}, {0, "0", ""}, {4, "0", ""}};
  for (const Case& c : cases) {
    PtSetResource(box, Pt_ARG_CBOX_SEL_ITEM, c.item, 0);
    EXPECT_EQ(td::get("TestCombo", "selected"), c.selected) << c.item;
    EXPECT_EQ(td::get("TestCombo", "text_string"), c.field) << c.item;
  }
  PtDestroyWidget(win);
}

// Two toggles of an exclusive group are one choice, pressed by click or by
// key (Tab to it, then space or Enter): the one pressed is set and the other
// cleared, and pressing the set one again keeps it set.
TEST_F(Gui, ExclusiveTogglesKeepOneChoiceWhetherClickedOrKeyed) {
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  const PhArea_t wa{{0, 0}, {300, 200}};
  PtSetResource(win, Pt_ARG_AREA, &wa, 0);
  PtWidget_t* group = PtCreateWidget(PtGroup, win, 0, nullptr);
  const PhArea_t ga{{10, 10}, {200, 30}};
  PtSetResource(group, Pt_ARG_AREA, &ga, 0);
  // The value and the mask are the same bit, so the group's other flags keep their state.
  PtSetResource(group, Pt_ARG_GROUP_FLAGS, Pt_GROUP_EXCLUSIVE, Pt_GROUP_EXCLUSIVE);
  for (const char* name : {"ChoiceYes", "ChoiceNo"}) {
    PtWidget_t* t = PtCreateWidget(PtToggleButton, group, 0, nullptr);
    // "Choice" has six letters, so the character at index 6 is the 'Y' or the 'N' that follows it.
    const PhArea_t ta{{short(name[6] == 'Y' ? 0 : 100), 0}, {90, 24}};
    PtSetResource(t, Pt_ARG_AREA, &ta, 0);
    PtSetWidgetName(t, name);
  }
  // The group starts with one choice made, so the first click has to clear it.
  PtSetResource(ApWidget("ChoiceYes"), Pt_ARG_FLAGS, Pt_SET, Pt_SET);
  PtRealizeWidget(win);
  // The order matters: each step starts from the state the previous one left. The second and
  // fourth steps press the toggle that is already set.
  struct Case {
    const char* toggle;
    const char* how;  // click, space or enter
    const char* yes;
    const char* no;
  } cases[] = {
      {"ChoiceNo", "click", "0", "1"}, {"ChoiceNo", "click", "0", "1"},  {"ChoiceYes", "space", "1", "0"},
      {"ChoiceYes", "space", "1", "0"}, {"ChoiceNo", "enter", "0", "1"}, {"ChoiceYes", "click", "1", "0"},
  };
  for (const Case& c : cases) {
    const std::string how = c.how;
    if (how == "click") {
      EXPECT_TRUE(td::click(c.toggle));
    } else {
      // Gives the focus directly, in place of the Tab key, so that the key below reaches this
      // toggle.
      PtContainerGiveFocus(ApWidget(c.toggle), nullptr);
      td::pressKey(how == "space" ? ' ' : Pk_Return);
    }
    EXPECT_EQ(td::get("ChoiceYes", "set"), c.yes) << c.toggle << " " << c.how;
    EXPECT_EQ(td::get("ChoiceNo", "set"), c.no) << c.toggle << " " << c.how;
  }
  PtDestroyWidget(win);
}

TEST_F(Gui, MalformedResourceFileNamesFileAndLine) {
  // The first text breaks the JSON syntax with a second comma. The second is valid JSON but names
  // an unknown class. In both the fault is on the third line, so errors found after parsing must
  // know their line too.
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"{\n \"modules\": [\n  { \"name\": \"m\", ,\n ]\n}\n", 3},
      {"{ \"modules\": [\n { \"name\": \"m\", \"children\": [\n  { \"name\": \"W\", \"class\": \"PtNoClass\" }\n ] } ] }\n", 3},
  };
  for (auto& c : cases) {
    fs::path f = dir_ / "bad.json";
    // Each case replaces the file, and the stream is closed before the file is loaded.
    std::ofstream(f) << c.text;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ApLoadResources(f.c_str()), -1);
    std::string err = testing::internal::GetCapturedStderr();
    // The message must contain the path, the line number and a colon, as in "bad.json:3:".
    EXPECT_NE(err.find(f.string() + ":" + std::to_string(c.line) + ":"), std::string::npos) << err;
  }
}

// g_last starts at -1, so the first pulse is expected to carry 0.
int g_order_errors = 0, g_received = 0, g_last = -1;
// Each value must be one more than the previous one, so a lost, repeated or swapped pulse counts
// as an error. The last value is updated even then: 0, 1, 3, 4 gives one error and not two.
int input_proc(void*, int, void* msg, size_t) {
  int v = static_cast<_pulse*>(msg)->value.sival_int;
  if (v != g_last + 1) ++g_order_errors;
  g_last = v;
  ++g_received;
  return 0;
}

TEST_F(Gui, PulsesFromAnotherThreadReachTheInputProcedureInOrder) {
  int chid = ChannelCreate(_NTO_CHF_UNBLOCK);
  // The library is given this channel before the pulse and the input procedure are set up, and the
  // sender connects to the same channel.
  ASSERT_EQ(PhChannelAttach(chid, -1, nullptr), chid);
  ASSERT_NE(PtAppCreatePulse(nullptr, -1), 0);
  auto* id = PtAppAddInput(nullptr, 0, input_proc, nullptr);
  int coid = ConnectAttach(ND_LOCAL_NODE, 0, chid, _NTO_SIDE_CHANNEL, 0);
  const int n = 2000;
  std::thread sender([&] {
    // Each pulse carries its index as its value, which is what input_proc checks.
    for (int i = 0; i < n; ++i) MsgSendPulse(coid, -1, 0, i);
  });
  uint64_t start = td::pulses();
  EXPECT_TRUE(td::waitPulses(start + n, 5000));
  sender.join();
  EXPECT_EQ(g_received, n);
  EXPECT_EQ(g_order_errors, 0);
  // Later tests must not find this input procedure still in place.
  PtAppRemoveInput(nullptr, id);
}

int g_ticks = 0, g_once = 0;
// Stops by itself after 30 ticks, which the test uses to show that a deleted timer stays silent
// however far the clock advances.
void tick(RtTimer_t* t, void*) {
  if (++g_ticks == 30) RtTimerDelete(t);  // a timer may delete itself
}
void once(RtTimer_t* t, void*) {
  ++g_once;
  RtTimerDelete(t);
}

TEST_F(Gui, TimersRunOnTheVirtualClock) {
  // Switched before the timers are created, so that both follow the virtual clock and the counts
  // do not depend on the machine's speed.
  td::useVirtualClock(true);
  RtTimer_t* t = RtTimerCreate(CLOCK_REALTIME, -1, tick, nullptr);
  // The first pair is the repeat period and the second the delay before the first tick. in12ms
  // below has a period of 0 and so fires once.
  RtTimerValue_t every5ms{{0, 5'000'000}, {0, 5'000'000}};
  ASSERT_EQ(RtTimerSetTime(t, 0, &every5ms, nullptr), 0);
  RtTimer_t* o = RtTimerCreate(CLOCK_REALTIME, -1, once, nullptr);
  RtTimerValue_t in12ms{{0, 0}, {0, 12'000'000}};
  RtTimerSetTime(o, 0, &in12ms, nullptr);
  // 4 ms is just short of the first tick at 5 ms.
  td::advance(4);
  EXPECT_EQ(g_ticks, 0);
  // The clock now stands at 100 ms: 100 / 5 gives 20 ticks, the one at 100 ms included, and the
  // single timer went off at 12 ms.
  td::advance(96);
  EXPECT_EQ(g_ticks, 20);
  EXPECT_EQ(g_once, 1);
  // The repeating timer would reach 220 ticks by now, but it deleted itself at the 30th, at 150
  // ms.
  td::advance(1000);
  EXPECT_EQ(g_ticks, 30);
  EXPECT_EQ(g_once, 1);
  // The clock is shared by the whole process, so the real one is put back.
  td::useVirtualClock(false);
}
}  // namespace
