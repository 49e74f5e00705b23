// A multi-line text edited key by key keeps the lines a layout of its whole
// text gives (starts, lengths, heights), fonts of several sizes included;
// a key redraws the lines it changes, not the text below them, and what
// the partial redraws leave on screen is what a full redraw shows.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/gui_driver.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_text.h"

namespace gui {
PangoFontDescription* fontDescription(const std::string& font);
cairo_t* measureCairo();
}  // namespace gui

namespace {

struct Line {
  int start, length, top, bottom;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Line& l) {
  return o << "[" << l.start << "+" << l.length << " y " << l.top << ".." << l.bottom << "]";
}

// The lines of one layout of the whole text with the widget's font runs.
std::vector<Line> wholeTextLines(PtWidget_t* w, int width) {
  const std::string text = PtGetString(w, Pt_ARG_TEXT_STRING);
  std::vector<size_t> byteOf;
  for (size_t b = 0; b < text.size(); ++b)
    if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) byteOf.push_back(b);
  byteOf.push_back(text.size());
  PangoLayout* l = pango_cairo_create_layout(gui::measureCairo());
  pango_layout_set_font_description(l, gui::fontDescription(gui::resString(w, Pt_ARG_TEXT_FONT)));
  pango_layout_set_text(l, text.c_str(), int(text.size()));
  pango_layout_set_width(l, width * PANGO_SCALE);
  pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  PangoAttrList* attrs = pango_attr_list_new();
  const int chars = int(byteOf.size()) - 1;
  for (int at = 0; at < chars;) {
    PtMultiTextAttributes_t a{};
    int s = 0, e = 0;
    if (!PtMultiTextGetAttributes(w, at, &a, &s, &e) || e <= at) break;
    PangoAttribute* f = pango_attr_font_desc_new(gui::fontDescription(a.font));
    f->start_index = guint(byteOf[size_t(at)]);
    f->end_index = guint(byteOf[size_t(e)]);
    pango_attr_list_insert(attrs, f);
    at = e;
  }
  pango_layout_set_attributes(l, attrs);
  pango_attr_list_unref(attrs);
  std::vector<Line> lines;
  PangoLayoutIter* it = pango_layout_get_iter(l);
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
    int y0 = 0, y1 = 0;
    pango_layout_iter_get_line_yrange(it, &y0, &y1);
    const auto charOf = [&](int b) {
      return int(std::lower_bound(byteOf.begin(), byteOf.end(), size_t(b)) - byteOf.begin());
    };
    const int start = charOf(line->start_index);
    lines.push_back({start, charOf(line->start_index + line->length) - start, y0 / PANGO_SCALE, y1 / PANGO_SCALE - 1});
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  g_object_unref(l);
  return lines;
}

std::vector<Line> widgetLines(PtWidget_t* w) {
  std::vector<Line> lines;
  PtMultiTextLine_t line{};
  if (PtMultiTextInfo(w, Pt_MT_QUERY_LINE, 0, 1, &line) != 0) return lines;
  for (int i = 1; i <= line.num_lines; ++i) {
    EXPECT_EQ(PtMultiTextInfo(w, Pt_MT_QUERY_LINE, 0, i, &line), 0);
    lines.push_back({line.char_offset, line.length, line.extent.ul.y, line.extent.lr.y});
  }
  return lines;
}

std::string letter(int chars) {
  static const char* const kWords[] = {"the", "patient", "was", "examined", "with", "transcranial", "Doppler",
                                       "of", "the", "middle", "cerebral", "artery", "showing", "normal",
                                       "velocities", "and", "no", "emboli", "Dupr\xC3\xA9"};
  std::string t;
  for (int word = 0, para = 0; int(t.size()) < chars; ++word) {
    t += kWords[word % 19];
    t += ++para % 45 == 0 ? "\n" : " ";
  }
  return t;
}

std::vector<uint32_t> pixels(PtWidget_t* win) {
  cairo_surface_t* s = win->surface;
  cairo_surface_flush(s);
  const int h = cairo_image_surface_get_height(s), stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  return std::vector<uint32_t>(reinterpret_cast<const uint32_t*>(data),
                               reinterpret_cast<const uint32_t*>(data + size_t(h) * size_t(stride)));
}

class MultiTextLines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
  }
  void SetUp() override {
    win_ = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PhArea_t wa{{0, 0}, {1000, 760}};
    PtSetResource(win_, Pt_ARG_AREA, &wa, 0);
    text_ = PtCreateWidget(PtMultiText, win_, 0, nullptr);
    PhArea_t ta{{100, 100}, {800, 584}};
    PtSetResource(text_, Pt_ARG_AREA, &ta, 0);
    PtSetResource(text_, Pt_ARG_TEXT_FONT, "times12", 0);
    PtSetResource(text_, Pt_ARG_FILL_COLOR, Pg_WHITE, 0);
    PtSetWidgetName(text_, "LinesText");
    PtRealizeWidget(win_);
    PtFlush();
    ASSERT_TRUE(td::click("LinesText"));
  }
  void TearDown() override {
    PtDestroyWidget(win_);
    PtFlush();
  }
  // The wrap width of an 800-pixel field with its bevel of 1.
  static constexpr int kWidth = 800 - 2 - 6;
  void expectWholeTextLines(const std::string& step) {
    EXPECT_EQ(widgetLines(text_), wholeTextLines(text_, kWidth)) << step;
  }
  void at(int cursor) { PtSetResource(text_, Pt_ARG_CURSOR_POSITION, long(cursor), 0); }
  PtWidget_t* win_ = nullptr;
  PtWidget_t* text_ = nullptr;
};

TEST_F(MultiTextLines, EachKeyLeavesTheLinesOfTheWholeText) {
  PtSetResource(text_, Pt_ARG_TEXT_STRING, letter(2400).c_str(), 0);
  // A larger font over a few words, and a smaller one: lines of three heights.
  PtMultiTextAttributes_t big{};
  big.font = const_cast<char*>("helv18");
  PtMultiTextModifyAttributes(text_, 300, 340, &big, Pt_MT_FONT);
  PtMultiTextAttributes_t small{};
  small.font = const_cast<char*>("helv8");
  PtMultiTextModifyAttributes(text_, 1200, 1500, &small, Pt_MT_FONT);
  expectWholeTextLines("opened");
  const int n = int(std::strlen(PtGetString(text_, Pt_ARG_TEXT_STRING)));
  struct Edit {
    int cursor;
    const char* typed;  // "\n" is Return
    int backspaces;
    int deletes;
  } edits[] = {
      {n, "Best regards", 0, 0},   // at the end
      {0, "Dear colleague,\n", 0, 0},
      {120, "x", 0, 0},          // inside a word: the break may move
      {121, "", 1, 0},
      {200, " ", 0, 0},          // a space where a word was whole
      {250, "", 12, 0},          // a line's worth taken back
      {310, "\n\n", 0, 0},       // inside the larger font
      {600, "", 0, 30},
      {900, "\xC3\xA9t\xC3\xA9 ", 0, 0},
      {1300, "verylongwordthatgoesonandonandonandonandonandonandonandonandonandonandonandonandon", 0, 0},
      {40, "", 40, 0},           // back to the text's start
  };
  for (const Edit& e : edits) {
    at(e.cursor);
    ASSERT_TRUE(td::typeText(e.typed));
    for (int i = 0; i < e.backspaces; ++i) td::pressKey(Pk_BackSpace);
    for (int i = 0; i < e.deletes; ++i) td::pressKey(Pk_Delete);
    PtFlush();
    expectWholeTextLines(std::string("at ") + std::to_string(e.cursor) + " typed '" + e.typed + "'");
  }
  // The first word of wrapped lines cut to one letter: the line above may
  // now take it.
  int movedUp = 0;
  for (size_t i = 1, tries = 0; tries < 8 && i < widgetLines(text_).size(); ++i) {
    const std::vector<Line> lines = widgetLines(text_);
    const std::string t = PtGetString(text_, Pt_ARG_TEXT_STRING);
    const int first = lines[i].start;
    const size_t space = t.find(' ', size_t(first));
    if (lines[i - 1].start + lines[i - 1].length != first || space == std::string::npos ||
        t.find('\n', size_t(first)) < space || space - size_t(first) < 3)
      continue;  // a paragraph's first line, or a word too short
    ++tries;
    const int word = int(space) - first;  // ASCII up to there
    at(first + word);
    for (int k = 1; k < word; ++k) td::pressKey(Pk_BackSpace);
    expectWholeTextLines("line " + std::to_string(i) + "'s first word cut");
    movedUp += widgetLines(text_)[i].start != first;
  }
  EXPECT_GT(movedUp, 0) << "no letter left moved up: the case was not met";
  // The character queries agree with the lines.
  for (int c : {0, 1, 500, 1000}) {
    PtMultiTextLine_t line{};
    ASSERT_EQ(PtMultiTextInfo(text_, Pt_MT_QUERY_CHAR, c, 0, &line), 0);
    EXPECT_LE(line.char_offset, c);
    EXPECT_GE(line.char_offset + line.length, c);
  }
}

TEST_F(MultiTextLines, AnEmptyTextAndOneEndingWithALineEnd) {
  expectWholeTextLines("empty");
  ASSERT_TRUE(td::typeText("one\n"));
  expectWholeTextLines("a line end last");
  EXPECT_EQ(widgetLines(text_).size(), 2u);
  td::pressKey(Pk_BackSpace);
  td::pressKey(Pk_BackSpace);
  expectWholeTextLines("one letter taken back");
}

TEST_F(MultiTextLines, AKeyRedrawsTheLinesItChangesAndLeavesNoStalePixels) {
  PtSetResource(text_, Pt_ARG_TEXT_STRING, letter(3000).c_str(), 0);
  PtFlush();
  const std::vector<Line> lines = widgetLines(text_);
  ASSERT_GT(lines.size(), 20u);
  // The end of the first paragraph's last line: a letter there changes that line only.
  const Line& l = lines[4];
  at(l.start + l.length);
  PtFlush();
  td::pressKey('s');
  int damaged = 0;
  for (const PhRect_t& r : win_->damage) damaged += r.lr.y - r.ul.y + 1;
  const int lineHeight = l.bottom - l.top + 1;
  EXPECT_GT(damaged, 0);
  EXPECT_LE(damaged, lineHeight + 2 * 4 + 2) << "a key redrew more than its line";
  PtFlush();
  // Keys at several places, each shown by its own partial redraw...
  for (int cursor : {10, 700, 1400, 2900}) {
    at(cursor);
    td::pressKey('a');
    PtFlush();
    td::pressKey(Pk_Return);
    PtFlush();
    td::pressKey(Pk_BackSpace);
    PtFlush();
    td::pressKey(Pk_BackSpace);
    PtFlush();
  }
  const std::vector<uint32_t> partial = pixels(win_);
  // ... show what a full redraw of the field shows.
  PtDamageWidget(text_);
  PtFlush();
  EXPECT_TRUE(partial == pixels(win_)) << "the partial redraws left pixels a full redraw does not show";
}

}  // namespace
