// Numeric fields as a user meets them: digits typed into the field, applied
// by Enter, by a click elsewhere or by leaving the field, held within the
// field's limits; the arrows step by the unit the field shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace {

std::vector<double> g_changes;
int g_enter_saw = -1;
PtWidget_t* g_integer = nullptr;

int noteChange(PtWidget_t* w, void*, PtCallbackInfo_t*) {
  double v = 0;
  if (PtWidgetIsClass(w, PtNumericFloat)) {
    double* p = nullptr;
    PtGetResource(w, Pt_ARG_NUMERIC_VALUE, &p, 0);
    v = p ? *p : 0;
  } else {
    long* p = nullptr;
    PtGetResource(w, Pt_ARG_NUMERIC_VALUE, &p, 0);
    v = p ? double(*p) : 0;
  }
  g_changes.push_back(v);
  return Pt_CONTINUE;
}

// The dialog's own Enter, as the programs' dialogs have it: it reads the field.
int dialogEnter(PtWidget_t*, void*, PtCallbackInfo_t* info) {
  auto* k = static_cast<PhKeyEvent_t*>(PhGetData(info->event));
  if (!PkIsFirstDown(k->key_flags) || k->key_sym != Pk_Return) return Pt_CONTINUE;
  long* p = nullptr;
  PtGetResource(g_integer, Pt_ARG_NUMERIC_VALUE, &p, 0);
  g_enter_saw = p ? int(*p) : -1;
  return Pt_CONTINUE;
}

class NumericEntry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
  }
  void SetUp() override {
    g_changes.clear();
    g_enter_saw = -1;
    window_ = PtCreateWidget(PtWindow, nullptr, 0, nullptr);
    const PhArea_t win{{0, 0}, {300, 200}};
    PtSetResource(window_, Pt_ARG_AREA, &win, 0);
    integer_ = g_integer = field(PtNumericInteger, "NumInt", 10);
    PtSetResource(integer_, Pt_ARG_NUMERIC_MIN, 10L, 0);
    PtSetResource(integer_, Pt_ARG_NUMERIC_MAX, 300L, 0);
    PtSetResource(integer_, Pt_ARG_NUMERIC_VALUE, 120L, 0);
    real_ = field(PtNumericFloat, "NumFloat", 50);
    const double lo = -50, hi = 1000, v = 20;
    PtSetResource(real_, Pt_ARG_NUMERIC_MIN, &lo, 0);
    PtSetResource(real_, Pt_ARG_NUMERIC_MAX, &hi, 0);
    PtSetResource(real_, Pt_ARG_NUMERIC_VALUE, &v, 0);
    PtSetResource(real_, Pt_ARG_NUMERIC_PRECISION, 0L, 0);
    button_ = PtCreateWidget(PtButton, window_, 0, nullptr);
    const PhArea_t b{{10, 100}, {60, 24}};
    PtSetResource(button_, Pt_ARG_AREA, &b, 0);
    PtSetWidgetName(button_, "NumOk");
    PtAddHotkeyHandler(window_, 0, 0, 0, nullptr, dialogEnter);
    PtRealizeWidget(window_);
  }
  void TearDown() override {
    PtDestroyWidget(window_);
    PtFlush();
    g_integer = nullptr;
  }
  PtWidget_t* field(PtWidgetClassRef_t* cls, const char* name, int y) {
    PtWidget_t* w = PtCreateWidget(cls, window_, 0, nullptr);
    const PhArea_t a{{10, short(y)}, {90, 24}};
    PtSetResource(w, Pt_ARG_AREA, &a, 0);
    PtSetWidgetName(w, name);
    PtAddCallback(w, Pt_CB_NUMERIC_CHANGED, noteChange, nullptr);
    return w;
  }
  std::string value(const char* name) { return td::get(name, "numeric_value"); }
  PtWidget_t* window_ = nullptr;
  PtWidget_t* integer_ = nullptr;
  PtWidget_t* real_ = nullptr;
  PtWidget_t* button_ = nullptr;
};

// Each way of ending an entry applies it once, within the limits.
TEST_F(NumericEntry, TypedDigitsAreAppliedByEnterAClickElsewhereOrLeavingTheField) {
  struct Case {
    const char* how;
    const char* typed;
    const char* value;
  } cases[] = {
      {"enter", "45", "45"},      // replaces the value shown
      {"click", "250", "250"},    // a click on the dialog's button
      {"leave", "77", "77"},      // focus to the next field
      {"enter", "5", "10"},       // below the minimum: held at it
      {"enter", "3009", "300"},   // the 9 would pass the maximum: refused
      {"escape", "99", "300"},    // Escape drops the entry
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(td::clickAt("NumInt", 20, 12)) << c.how;
    g_changes.clear();
    ASSERT_TRUE(td::typeText(c.typed)) << c.how;
    EXPECT_TRUE(g_changes.empty()) << c.how << ": applied before it was ended";
    const std::string how = c.how;
    if (how == "enter") td::pressKey(Pk_Return);
    else if (how == "click") td::click("NumOk");
    else if (how == "leave") td::clickAt("NumFloat", 20, 12);
    else td::pressKey(Pk_Escape);
    EXPECT_EQ(value("NumInt"), c.value) << c.how << " " << c.typed;
    EXPECT_EQ(g_changes.size(), how == "escape" ? 0u : 1u) << c.how;
  }
}

// The dialog's Enter handler runs before the field sees the key: it must read the typed value.
TEST_F(NumericEntry, TheDialogsEnterReadsTheTypedValue) {
  td::clickAt("NumInt", 20, 12);
  td::typeText("64");
  td::pressKey(Pk_Return);
  EXPECT_EQ(g_enter_saw, 64);
}

TEST_F(NumericEntry, BackspaceSignAndDecimalPoint) {
  td::clickAt("NumInt", 20, 12);
  td::pressKey(Pk_BackSpace);  // 120 -> 12
  td::typeText("5");
  td::pressKey(Pk_Return);
  EXPECT_EQ(value("NumInt"), "125");
  td::clickAt("NumInt", 20, 12);
  td::typeText("-4");  // no sign below a minimum of 10
  td::pressKey(Pk_Return);
  EXPECT_EQ(value("NumInt"), "10");

  td::clickAt("NumFloat", 20, 12);
  td::typeText("-12.5");  // precision 0: the decimal is refused
  td::pressKey(Pk_Return);
  EXPECT_EQ(value("NumFloat"), "-12");
  PtSetResource(real_, Pt_ARG_NUMERIC_PRECISION, 1L, 0);
  td::clickAt("NumFloat", 20, 12);
  td::typeText("3.75");
  td::pressKey(Pk_Return);
  EXPECT_EQ(value("NumFloat"), "3.7");
}

// A field showing whole numbers steps by one, whatever its finer increment.
TEST_F(NumericEntry, ArrowsStepByTheUnitTheFieldShows) {
  struct Case {
    long precision;
    double increment;
    const char* after_two_up;
  } cases[] = {{0, 0.1, "22"}, {1, 0.1, "20.2"}, {0, 5, "30"}};
  for (const Case& c : cases) {
    const double start = 20;
    PtSetResource(real_, Pt_ARG_NUMERIC_PRECISION, c.precision, 0);
    PtSetResource(real_, Pt_ARG_NUMERIC_INCREMENT, &c.increment, 0);
    PtSetResource(real_, Pt_ARG_NUMERIC_VALUE, &start, 0);
    td::clickAt("NumFloat", 20, 12);
    td::pressKey(Pk_Up);
    td::pressKey(Pk_Up);
    EXPECT_EQ(value("NumFloat"), c.after_two_up) << c.precision << " " << c.increment;
  }
  // The arrow button of the field steps the same.
  const double start = 20, fine = 0.1;
  PtSetResource(real_, Pt_ARG_NUMERIC_PRECISION, 0L, 0);
  PtSetResource(real_, Pt_ARG_NUMERIC_INCREMENT, &fine, 0);
  PtSetResource(real_, Pt_ARG_NUMERIC_VALUE, &start, 0);
  td::clickAt("NumFloat", 85, 4);
  EXPECT_EQ(value("NumFloat"), "21");
}

// The keys a window's own key handler was given, with the field's value then.
struct SeenKey {
  uint32_t sym;
  long value;
};
std::vector<SeenKey> g_seen;
const char* g_field = nullptr;

int noteKey(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* info) {
  const auto* k = static_cast<PhKeyEvent_t*>(PhGetData(info->event));
  if (!PkIsFirstDown(k->key_flags)) return Pt_CONTINUE;
  long* v = nullptr;
  PtGetResource(ApWidget(g_field), Pt_ARG_NUMERIC_VALUE, &v, 0);
  g_seen.push_back({k->key_sym, v ? *v : -1});
  return Pt_CONTINUE;
}

// In a program's window the Return or Escape that ends a number being typed
// is the field's alone: the window's own Return and Escape (add a vessel,
// leave) are not run. A dialog's key handler still gets them (its OK reads
// the number applied), and with nothing being typed the keys are the window's.
TEST(NumericEntryKeys, TheKeyEndingAnEntryInAProgramsWindowGoesNoFurther) {
  setenv("TCD_HEADLESS", "1", 1);
  PtInit(nullptr);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("numeric_entry_keys_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto module = [](const char* name, const char* kind, const char* field) {
    return std::string("{ \"name\": \"") + name + "\", \"kind\": \"" + kind +
           "\", \"class\": \"PtWindow\", \"area\": [0, 0, 300, 200], \"callbacks\": { \"hotkey\": \"noteKey\" },"
           " \"children\": [ { \"name\": \"" + field +
           "\", \"class\": \"PtNumericInteger\", \"area\": [10, 10, 90, 24],"
           " \"resources\": { \"numeric_min\": 0, \"numeric_max\": 300, \"numeric_value\": 120 } } ] }";
  };
  std::ofstream(dir / "entry_keys.json") << "{ \"modules\": [ " << module("entry_window", "window", "WindowField")
                                         << ", " << module("entry_dialog", "dialog", "DialogField") << " ] }\n";
  ApRegisterCallback("noteKey", noteKey);
  ASSERT_EQ(ApLoadResources((dir / "entry_keys.json").c_str()), 0);
  std::filesystem::remove_all(dir);

  struct Case {
    const char* module;
    const char* typed;
    uint32_t key;
    long value;         // the field's after the key
    bool handled;       // the window's handler got the key
    long value_seen;    // the field's value the handler read
  } cases[] = {
      {"entry_window", "45", Pk_Return, 45, false, 0},
      {"entry_window", "45", Pk_KP_Enter, 45, false, 0},
      {"entry_window", "45", Pk_Escape, 120, false, 0},
      {"entry_window", "", Pk_Return, 120, true, 120},  // nothing typed: the window's Return
      {"entry_dialog", "45", Pk_Return, 45, true, 45},
      {"entry_dialog", "45", Pk_Escape, 120, true, 120},
  };
  for (const Case& c : cases) {
    const bool dialog = std::string(c.module) == "entry_dialog";
    SCOPED_TRACE(std::string(c.module) + " typed '" + c.typed + "' key " + std::to_string(c.key));
    PtWidget_t* win = dialog ? ApCreateModule(c.module, nullptr, nullptr) : ApLinkWindow(nullptr, c.module);
    ASSERT_NE(win, nullptr);
    g_field = dialog ? "DialogField" : "WindowField";
    ASSERT_TRUE(td::clickAt(g_field, 20, 12));
    ASSERT_TRUE(td::typeText(c.typed));
    g_seen.clear();
    td::pressKey(c.key);
    EXPECT_EQ(td::get(g_field, "numeric_value"), std::to_string(c.value));
    ASSERT_EQ(g_seen.size(), c.handled ? 1u : 0u);
    if (c.handled) {
      EXPECT_EQ(g_seen[0].sym, c.key);
      EXPECT_EQ(g_seen[0].value, c.value_seen);
    }
    PtDestroyWidget(win);
    PtFlush();
  }
  g_field = nullptr;
}

}  // namespace
