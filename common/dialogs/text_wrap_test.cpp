#include "common/dialogs/text_wrap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/pg_draw.h"

namespace {

int widthOf(const std::string& text, const char* font) {
  PhRect_t extent{};
  PfExtentText(&extent, nullptr, font, text.c_str(), 0);
  return extent.lr.x - extent.ul.x + 1;
}

// Each case: the text, the line the width is measured on, what comes out.
TEST(TextWrap, BreaksAtSpacesAndKeepsAMarkWithItsWord) {
  constexpr const char* kFont = "helv14";
  struct Case {
    const char* text;
    const char* measure;
    const char* wrapped;
  } cases[] = {
      // Fits: unchanged.
      {"Would you like to save it ?", "Would you like to save it ?", "Would you like to save it ?"},
      // Words wrap at the last space that fits.
      {"Would you like to save it now", "Would you like to save it", "Would you like to save it\nnow"},
      // The question mark never stands alone: its word goes down with it.
      {"Would you like to save it ?", "Would you like to save it", "Would you like to save\nit ?"},
      {"Preview only not saved. Would you like to save it before closing ?",
       "Preview only not saved. Would you like to save it before closing",
       "Preview only not saved. Would you like to save it before\nclosing ?"},
      // A word alone on its line cannot give its mark company.
      {"Closing ?", "Closing", "Closing\n?"},
      // Line feeds of the text stay.
      {"Saved.\nQuit ?", "Saved. Quit ?", "Saved.\nQuit ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrapText(c.text, kFont, widthOf(c.measure, kFont)), c.wrapped);
  }
}

}  // namespace
