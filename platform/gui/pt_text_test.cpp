// A text field that asks for a new text: given the focus, by the program or
// by Tab, with Pt_TEXT_AUTO_HIGHLIGHT it shows its text selected and what
// is typed replaces it; a click in it leaves nothing selected, and a field
// without the flag keeps its text when typed into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_text.h"

namespace {

namespace fs = std::filesystem;

// Each test window holds two text fields, and a table of cases moves the focus from the first to
// the second by program, Tab or click. The selection is checked twice: through the reported range,
// and by counting pixels of this colour in a saved picture of the field. Typing then shows whether
// the old text was replaced or extended.
constexpr uint32_t kSelectionFill = 0x1F4F9F;

class TextFocus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before PtInit so that the variable is already in the environment when the library
    // starts.
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
  }
  void SetUp() override {
    window_ = PtCreateWidget(PtWindow, nullptr, 0, nullptr);
    const PhArea_t win{{0, 0}, {400, 200}};
    PtSetResource(window_, Pt_ARG_AREA, &win, 0);
    // Created before the field under test, so that Tab from here is expected to land on that one.
    other_ = field("TestOther", 10);
    name_ = field("TestName", 60);
    PtRealizeWidget(window_);
  }
  void TearDown() override {
    PtDestroyWidget(window_);
    PtFlush();
  }
  PtWidget_t* field(const char* name, short y) {
    PtWidget_t* t = PtCreateWidget(PtText, window_, 0, nullptr);
    const PhArea_t a{{10, y}, {300, 28}};
    PtSetResource(t, Pt_ARG_AREA, &a, 0);
    PtSetResource(t, Pt_ARG_FLAGS, Pt_GETS_FOCUS, Pt_GETS_FOCUS);
    PtSetResource(t, Pt_ARG_TEXT_FONT, "helv12", 0);
    PtSetWidgetName(t, name);
    return t;
  }
  // Pixels of the field drawn in the selection colour.
  int selectionPixels() {
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's picture.
    const fs::path png = fs::temp_directory_path() / ("pt_text_test_" + std::to_string(getpid()) + ".png");
    // A count of -1 fails both checks made on it, more than 200 and exactly 0, so a picture that
    // was not saved can't pass for an unselected field.
    if (!td::saveWidget("TestName", png.string())) return -1;
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    fs::remove(png);
    int n = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(s);
      const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
      for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                            y * cairo_image_surface_get_stride(s));
        // The mask drops the top byte of the 32-bit pixel, so that only red, green and blue are
        // compared.
        for (int x = 0; x < w; ++x) n += (row[x] & 0xFFFFFF) == kSelectionFill;
      }
    }
    cairo_surface_destroy(s);
    return n;
  }
  PtWidget_t* window_ = nullptr;
  PtWidget_t* other_ = nullptr;
  PtWidget_t* name_ = nullptr;
};

TEST_F(TextFocus, AFieldGivenTheFocusShowsItsTextSelectedAndTypingReplacesIt) {
  enum class How { Program, Tab, Click };
  struct Case {
    const char* what;
    bool autoHighlight;
    How how;
    bool selected;
    const char* typed;  // the field's text once "Night ICU" is typed
  } cases[] = {
      {"flag, focus given by the program", true, How::Program, true, "Night ICU"},
      {"flag, Tab from the field before", true, How::Tab, true, "Night ICU"},
      {"flag, a click in the field", true, How::Click, false, "Cardiac surgeryNight ICU"},
      {"no flag, focus given by the program", false, How::Program, false, "Cardiac surgeryNight ICU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The widgets are shared by all cases, so the flag is written each time, also to clear it for
    // the last case.
    PtSetResource(name_, Pt_ARG_TEXT_FLAGS, c.autoHighlight ? Pt_TEXT_AUTO_HIGHLIGHT : 0L, Pt_TEXT_AUTO_HIGHLIGHT);
    PtSetResource(name_, Pt_ARG_TEXT_STRING, "Cardiac surgery", 0);
    // Takes the focus away from the field first, so that each case really gives it anew.
    PtContainerGiveFocus(other_, nullptr);
    switch (c.how) {
      case How::Program: PtContainerGiveFocus(name_, nullptr); break;
      case How::Tab: ASSERT_TRUE(td::pressKey(Pk_Tab)); break;
      case How::Click: ASSERT_TRUE(td::clickAt("TestName", 150, 14)); break;
    }
    ASSERT_EQ(PtIsFocused(name_), name_);
    int start = -1, end = -1;
    // 15 is the length of "Cardiac surgery", that is 7 + 1 + 7 characters: the whole text or
    // nothing.
    EXPECT_EQ(PtTextGetSelection(name_, &start, &end), c.selected ? 15 : 0);
    PtFlush();
    if (c.selected) {
      EXPECT_EQ(start, 0);
      EXPECT_GT(selectionPixels(), 200);
    } else {
      EXPECT_EQ(selectionPixels(), 0);
    }
    ASSERT_TRUE(td::typeText("Night ICU"));
    EXPECT_EQ(td::get("TestName", "text_string"), c.typed);
    PtFlush();
    EXPECT_EQ(selectionPixels(), 0);
  }
}

}  // namespace
