// The wrapped lines of a multi-line text, kept from one change to the next:
// a typed key lays out again only the lines its change reaches, and a
// redraw draws only the lines inside the damaged part. The lines are those
// a layout of the whole text gives (greedy wrapping: a line's break depends
// only on the text from its start), each laid out from its own start.
// Callers hold the font lock.
#pragma once
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/gui_internal.h"

namespace gui {

struct LayoutUnref {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutUnref>;

struct TextLine {
  int start = 0, bstart = 0;    // first character and its byte
  int length = 0, blength = 0;  // characters and bytes shown (not a '\n' ending it)
  int next = 0, bnext = 0;      // where the next line starts
  int top = 0, height = 0;      // from the top of the text, Pango units
  int baseline = 0;             // from the line's top, Pango units
  bool lastLine = false;        // ends where the text ends, with no '\n'
  LayoutPtr layout;             // the text from `start`: the line is its first
};

// The 16-bit Pango channel of colour `c` at bit `shift` (16 red, 8 green, 0 blue).
guint16 colorChannel(PgColor_t c, int shift);
// Run `r`'s font and colours over bytes [bs, be) of the text, into `attrs`.
void addRunAttributes(PangoAttrList* attrs, const TextRun& r, guint bs, guint be);

// What the lines were made for, and the lines.
struct TextLines {
  std::string text;
  std::vector<TextRun> runs;
  std::string font;
  int width = -1;
  std::vector<TextLine> lines;
};

// The lines of the widget's text `text` with its runs, default font and wrap
// width in pixels, made again when any of them changed since.
TextLines& textLines(PtWidget_t* w, const std::string& text, const std::string& font, int width);
// The lines when they are those of the widget's text as it stands; else nullptr.
TextLines* currentTextLines(PtWidget_t* w, const std::string& text, const std::string& font, int width);

// After characters [start, end) of the text the lines were made for were
// replaced by `inserted` characters (`text` and the widget's runs already
// changed): the lines from the one before the change are wrapped again
// until they meet an old line start past it. The part of the text drawn
// differently, in Pango units from its top: [top, bottom); bottom is -1
// when every line below moved.
void rewrapTextLines(PtWidget_t* w, TextLines& lines, const std::string& text, int start, int end, int inserted,
                     int* top, int* bottom);

// The line holding character `at` (a character where a wrapped line ends
// belongs to the next line; the end of the text to the last).
size_t lineOfChar(const TextLines& lines, int at);

}  // namespace gui
