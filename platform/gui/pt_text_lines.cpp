#include "platform/gui/pt_text_lines.h"

#include <algorithm>

namespace gui {
PangoFontDescription* fontDescription(const std::string& font);
cairo_t* measureCairo();
}  // namespace gui

namespace gui {

namespace {

// Characters laid out at first from a line's start: more than a line of the
// smallest font holds, or some more than the line held before; a window
// that one line fills whole is doubled.
constexpr int kFirstWindow = 256;
constexpr int kWindowSlack = 32;

bool sameRuns(const std::vector<TextRun>& a, const std::vector<TextRun>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TextRun& x, const TextRun& y) {
    return x.start == y.start && x.end == y.end && x.font == y.font && x.text_color == y.text_color &&
           x.background_color == y.background_color;
  });
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The text from character `s` (byte `bs`) up to `count` characters, or up to
// and with the first '\n' (an empty line takes the font of its '\n'), laid
// out as the whole text would be. `bytes` receives the byte of each of its
// characters and the end.
LayoutPtr windowLayout(const std::string& t, const std::vector<TextRun>& runs, const std::string& font, int width,
                       int s, size_t bs, int count, std::vector<size_t>& bytes) {
  bytes.clear();
  size_t b = bs;
  for (int n = 0; n < count && b < t.size(); ++n) {
    bytes.push_back(b - bs);
    const bool newline = t[b] == '\n';
    ++b;
    while (b < t.size() && continuation(static_cast<unsigned char>(t[b]))) ++b;
    if (newline) break;
  }
  bytes.push_back(b - bs);
  const int chars = int(bytes.size()) - 1;
  LayoutPtr l(pango_cairo_create_layout(measureCairo()));
  pango_layout_set_font_description(l.get(), fontDescription(font));
  pango_layout_set_text(l.get(), t.data() + bs, int(b - bs));
  pango_layout_set_width(l.get(), width * PANGO_SCALE);
  pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD_CHAR);
  PangoAttrList* attrs = pango_attr_list_new();
  for (const TextRun& r : runs) {
    const int rs = std::max(r.start, s) - s, re = std::min(r.end, s + chars) - s;
    if (re <= rs) continue;
    const guint ab = guint(bytes[size_t(rs)]), ae = guint(bytes[size_t(re)]);
    addRunAttributes(attrs, r, ab, ae);
  }
  pango_layout_set_attributes(l.get(), attrs);
  pango_attr_list_unref(attrs);
  return l;
}

// The line that starts at character `s` (byte `bs`), its top at `top`;
// `expected` characters or so.
TextLine wrapLine(const TextLines& c, const std::string& t, int s, size_t bs, int top, int expected) {
  std::vector<size_t> bytes;
  for (int count = expected + kWindowSlack;; count *= 2) {
    LayoutPtr l = windowLayout(t, c.runs, c.font, c.width, s, bs, count, bytes);
    const size_t end = bs + bytes.back();
    const bool closed = end == t.size() || t[end - 1] == '\n';
    if (!closed && pango_layout_get_line_count(l.get()) < 2) continue;  // the line may go on past the window
    PangoLayoutLine* first = pango_layout_get_line_readonly(l.get(), 0);
    size_t lb = size_t(first->length);
    // A line shows at least one character unless the text or its paragraph ends there.
    if (lb == 0 && bs < t.size() && t[bs] != '\n') lb = bytes.size() > 1 ? bytes[1] : 0;
    TextLine line;
    line.start = s;
    line.bstart = int(bs);
    line.blength = int(lb);
    line.length = int(std::lower_bound(bytes.begin(), bytes.end(), lb) - bytes.begin());
    const size_t after = bs + lb;
    const bool newline = after < t.size() && t[after] == '\n';
    line.next = line.start + line.length + (newline ? 1 : 0);
    line.bnext = int(after + (newline ? 1 : 0));
    line.lastLine = !newline && after >= t.size();
    PangoLayoutIter* it = pango_layout_get_iter(l.get());
    int y0 = 0, y1 = 0;
    pango_layout_iter_get_line_yrange(it, &y0, &y1);
    line.baseline = pango_layout_iter_get_baseline(it) - y0;
    pango_layout_iter_free(it);
    line.top = top;
    line.height = y1 - y0;
    line.layout = std::move(l);
    return line;
  }
}

// Whether a change from character `at` leaves the first word of line `l`
// of text `t` as it was, with the space after it and the character after
// that: the line above, which that word did not fit, then stays as it is.
bool afterFirstWord(const TextLine& l, const std::string& t, int at) {
  int ch = l.start;
  for (size_t b = size_t(l.bstart); b < size_t(l.bstart + l.blength) && ch + 1 < at; ++b) {
    if (continuation(static_cast<unsigned char>(t[b]))) continue;
    if (t[b] == ' ') return true;
    ++ch;
  }
  return false;
}

void wrapAll(TextLines& c) {
  c.lines.clear();
  int s = 0, top = 0;
  size_t bs = 0;
  for (int expected = kFirstWindow;;) {
    c.lines.push_back(wrapLine(c, c.text, s, bs, top, expected));
    const TextLine& l = c.lines.back();
    expected = l.length;
    if (l.lastLine) return;
    s = l.next;
    bs = size_t(l.bnext);
    top += l.height;
  }
}

}  // namespace

guint16 colorChannel(PgColor_t c, int shift) { return guint16(((c >> shift) & 255) * 257); }

void addRunAttributes(PangoAttrList* attrs, const TextRun& r, guint bs, guint be) {
  auto add = [&](PangoAttribute* a) {
    a->start_index = bs;
    a->end_index = be;
    pango_attr_list_insert(attrs, a);
  };
  add(pango_attr_font_desc_new(fontDescription(r.font)));
  add(pango_attr_foreground_new(colorChannel(r.text_color, 16), colorChannel(r.text_color, 8),
                                colorChannel(r.text_color, 0)));
  if (r.background_color != Pg_TRANSPARENT)
    add(pango_attr_background_new(colorChannel(r.background_color, 16), colorChannel(r.background_color, 8),
                                  colorChannel(r.background_color, 0)));
}

TextLines* currentTextLines(PtWidget_t* w, const std::string& text, const std::string& font, int width) {
  TextLines* c = w->lines.get();
  if (!c || c->width != width || c->font != font || c->text != text || !sameRuns(c->runs, w->runs)) return nullptr;
  return c;
}

TextLines& textLines(PtWidget_t* w, const std::string& text, const std::string& font, int width) {
  if (TextLines* c = currentTextLines(w, text, font, width)) return *c;
  if (!w->lines) w->lines = std::make_shared<TextLines>();
  TextLines& c = *w->lines;
  c.text = text;
  c.runs = w->runs;
  c.font = font;
  c.width = width;
  wrapAll(c);
  return c;
}

size_t lineOfChar(const TextLines& c, int at) {
  // The first line starting after `at`, less one.
  const auto it = std::upper_bound(c.lines.begin(), c.lines.end(), at,
                                   [](int v, const TextLine& l) { return v < l.start; });
  return it == c.lines.begin() ? 0 : size_t(it - c.lines.begin()) - 1;
}

void rewrapTextLines(PtWidget_t* w, TextLines& c, const std::string& text, int start, int end, int inserted,
                     int* top, int* bottom) {
  std::vector<TextLine> old = std::move(c.lines);
  const std::string oldText = std::move(c.text);
  c.lines.clear();
  c.text = text;
  c.runs = w->runs;
  if (old.empty()) {
    wrapAll(c);
    *top = 0;
    *bottom = -1;
    return;
  }
  const int delta = inserted - (end - start);
  const TextLine& oldLast = old.back();
  const int oldEnd = oldLast.top + oldLast.height;
  // From the line before the one of the change when the change reaches the
  // line's first word: a shorter one may now fit at the end of the line above.
  const auto it = std::upper_bound(old.begin(), old.end(), start, [](int v, const TextLine& l) { return v < l.start; });
  const size_t changed = it == old.begin() ? 0 : size_t(it - old.begin()) - 1;
  const size_t from = changed > 0 && !afterFirstWord(old[changed], oldText, start) ? changed - 1 : changed;
  for (size_t i = 0; i < from; ++i) c.lines.push_back(std::move(old[i]));
  // The first old line that starts past the change.
  size_t k = from;
  while (k < old.size() && old[k].start < end) ++k;
  int s = old[from].start, y = old[from].top;
  size_t bs = size_t(old[from].bstart);
  *top = -1;
  *bottom = -1;
  for (size_t i = from;; ++i) {
    TextLine line = wrapLine(c, text, s, bs, y, i < old.size() ? old[i].length + inserted : kFirstWindow);
    const bool same = i < changed && old[i].length == line.length && old[i].height == line.height &&
                      line.next <= start;
    if (*top < 0 && !same) *top = line.top;
    const bool lastLine = line.lastLine;
    s = line.next;
    bs = size_t(line.bnext);
    y += line.height;
    c.lines.push_back(std::move(line));
    if (lastLine) {
      if (y == oldEnd) *bottom = y;  // the lines below the text are as they were
      break;
    }
    while (k < old.size() && old[k].start + delta < s) ++k;
    if (k < old.size() && old[k].start + delta == s) {
      // From here the text and its wrapping are those of before, moved.
      if (*top < 0) *top = y;
      if (old[k].top == y) *bottom = y;
      const int bshift = int(bs) - old[k].bstart;
      for (; k < old.size(); ++k) {
        TextLine& o = old[k];
        o.start += delta;
        o.next += delta;
        o.bstart += bshift;
        o.bnext += bshift;
        o.top = y;
        y += o.height;
        c.lines.push_back(std::move(o));
      }
      break;
    }
  }
  if (*top < 0) *top = *bottom = 0;  // nothing drawn differently
}

}  // namespace gui
