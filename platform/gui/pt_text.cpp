/*
 * Draws and edits text widgets, keeping three things in step: the text resource, the attribute
 * runs that cover it, and, for unmasked multi-line texts, the cached wrapped lines. Keys and typed
 * insertions go through userChange, which consults the callbacks and limits, and then
 * replaceRange; PtTextModifyText enters at replaceRange directly. replaceRange changes the text,
 * shifts the runs, moves the cursor, drops the selection and damages what has to be redrawn.
 * Drawing and line queries use the cached lines where they are kept and otherwise build a whole
 * Pango layout. Positions are characters throughout and become byte offsets only where the string
 * or Pango needs them.
 */
#include "platform/gui/pt_text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_text_lines.h"

namespace gui {
// A plain std::mutex, so it cannot be taken twice by one thread: replaceRange, drawTextWidget and
// PtMultiTextInfo each lock it, and none of them may be called with it held.
std::mutex& fontMutex();
PangoFontDescription* fontDescription(const std::string& font);
cairo_t* measureCairo();
}  // namespace gui

using namespace gui;

namespace {

// Byte offset of character `ch` in UTF-8 text.
size_t byteOf(const std::string& s, int ch) {
  // A count at or below zero gives 0, and one past the end gives the size, so the result can be
  // used as an index without a further check. In "éa" (bytes C3 A9 61) character 1 starts at byte
  // 2.
  size_t i = 0;
  for (int n = 0; i < s.size() && n < ch; ++n) {
    // Steps over the lead byte, then over the continuation bytes (10xxxxxx) that belong to the
    // same character.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}
// Counts the bytes that are not continuation bytes, which is one for each character of well-formed
// UTF-8.
int charsOf(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
// The inverse of byteOf; a byte offset past the end counts as the end.
int charOfByte(const std::string& s, size_t b) { return charsOf(s.substr(0, std::min(b, s.size()))); }

// An unset font and an empty one are treated alike, so layouts and new runs get a named font
// either way.
std::string defaultFont(PtWidget_t* w) {
  auto* s = findRes(w, Pt_ARG_TEXT_FONT);
  return (s && !s->s.empty()) ? s->s : std::string("TextFont09");
}

std::string& text(PtWidget_t* w) { return res(w, Pt_ARG_TEXT_STRING).s; }

// Keeps the runs a partition of the whole text.
void normalizeRuns(PtWidget_t* w) {
  // Run bounds are in characters, so the last run has to end at this count and not at the byte
  // size.
  int n = charsOf(text(w));
  auto& runs = w->runs;
  if (runs.empty()) {
    runs.push_back(TextRun{0, n, defaultFont(w), PgColor_t(resLong(w, Pt_ARG_COLOR, 0)), Pg_TRANSPARENT});
    return;
  }
  std::vector<TextRun> out;
  for (auto& r : runs) {
    // Runs emptied by a deletion are dropped here; shiftRuns may leave them behind with start
    // equal to end.
    if (r.end <= r.start) continue;
    // Neighbours with the same font and colours become one run, which undoes splits that no longer
    // mark a difference.
    if (!out.empty() && out.back().font == r.font && out.back().text_color == r.text_color &&
        out.back().background_color == r.background_color)
      out.back().end = r.end;
    else
      out.push_back(r);
  }
  // When the whole text was deleted no run survives, so one is made from the widget's own font and
  // colour. Callers rely on the list never being empty after this.
  if (out.empty()) out.push_back(TextRun{0, n, defaultFont(w), PgColor_t(resLong(w, Pt_ARG_COLOR, 0)), Pg_TRANSPARENT});
  out.front().start = 0;
  out.back().end = n;
  runs = out;
}

// Makes `pos` a run boundary: [0,10) split at 4 becomes [0,4) and [4,10) with equal attributes. A
// position already on a boundary, or outside the runs, changes nothing.
void splitAt(PtWidget_t* w, int pos) {
  for (size_t i = 0; i < w->runs.size(); ++i) {
    // A copy, because the insert below may move the vector's elements.
    auto r = w->runs[i];
    if (pos > r.start && pos < r.end) {
      TextRun second = r;
      w->runs[i].end = pos;
      second.start = pos;
      w->runs.insert(w->runs.begin() + long(i) + 1, second);
      return;
    }
  }
}

// Applies a text change to the runs: characters [start, end) replaced by n.
void shiftRuns(PtWidget_t* w, int start, int end, int n) {
  if (w->runs.empty()) return;
  // Works on the old positions, so it must run once for each change and before normalizeRuns,
  // which would otherwise stretch or cut only the last run.
  int removed = end - start;
  bool grown = false;
  for (auto& r : w->runs) {
    // The old bounds are kept because the test for where the insertion lands compares them with
    // the old `start`.
    int rs = r.start, re = r.end;
    // Positions up to `start` stay, those inside the removed range fall to `start`, and later ones
    // move left. Replacing [3,7) maps 2 to 2, 5 to 3 and 10 to 6.
    auto mapPos = [&](int p) { return p <= start ? p : p < end ? start : p - removed; };
    r.start = mapPos(rs);
    r.end = mapPos(re);
    // Inserted characters take the attributes of the run they land in (or
    // of the run just before them).
    if (!grown && n > 0 && ((rs <= start && start < re) || (re == start && rs < start))) {
      r.end += n;
      // Only one run may take the new characters; those after it are moved along whole. With runs
      // [0,5) and [5,10), inserting 3 characters at 5 gives [0,8) and [8,13).
      grown = true;
      continue;
    }
    if (grown) {
      r.start += n;
      r.end += n;
    }
  }
  // No run took the insertion, as when the text was empty and its only run is [0,0): the first run
  // takes it.
  if (!grown && n > 0 && !w->runs.empty()) {
    w->runs.front().start = 0;
    for (size_t i = 1; i < w->runs.size(); ++i) {
      w->runs[i].start += n;
      w->runs[i].end += n;
    }
    w->runs.front().end += n;
  }
}

// Selected text is shown on this colour.
constexpr PgColor_t kSelectionFill = 0x1F4F9F;

bool noEcho(PtWidget_t* w) { return (resLong(w, Pt_ARG_TEXT_FLAGS, 0) & Pt_NO_ECHO) != 0; }

int bevel(PtWidget_t* w) { return int(resLong(w, Pt_ARG_BEVEL_WIDTH, 1)); }
// The width a multi-line text wraps at, in pixels.
int wrapWidth(PtWidget_t* w) { return std::max(1, int(w->area.size.w) - 2 * bevel(w) - 6); }
// Multi-line texts keep their wrapped lines; fields that hide what is typed do not.
bool keepsLines(PtWidget_t* w) { return PtWidgetIsClass(w, PtMultiText) && !noEcho(w); }
// Returns a reference into the widget's cached lines. The callers hold fontMutex for as long as
// they use it.
TextLines& linesOf(PtWidget_t* w) {
  // Lines made for the text and runs as they stand were made after the runs
  // were put in order: the count of the text's characters is not needed.
  if (TextLines* c = currentTextLines(w, text(w), defaultFont(w), wrapWidth(w))) return *c;
  normalizeRuns(w);
  return textLines(w, text(w), defaultFont(w), wrapWidth(w));
}

// Damages the part of a multi-line text from `top` to `bottom` (Pango
// units from the text's top; -1: to the widget's bottom).
void damageTextRows(PtWidget_t* w, int top, int bottom) {
  // An empty range means no row changed, and a widget that is not visible has nothing to redraw.
  if (!visible(w) || top == bottom) return;
  const PhRect_t r = absRect(w);
  // Glyphs may reach a little past their line's logical height.
  constexpr int kInkMargin = 4;
  const int y = r.ul.y + bevel(w) + 1;
  PhRect_t d = r;
  d.ul.y = short(std::max<int>(r.ul.y, y + top / PANGO_SCALE - kInkMargin));
  // The bottom is rounded up to a whole pixel: 20500 units are just over 20 pixels and give 21,
  // where plain division would leave the last partial row undrawn. The result stays within the
  // widget.
  if (bottom >= 0) d.lr.y = short(std::min<int>(r.lr.y, y + (bottom + PANGO_SCALE - 1) / PANGO_SCALE + kInkMargin));
  damageRect(windowOf(w), d);
}

// `c` must describe the text that `at` counts in: replaceRange calls this with the old lines for
// the old cursor and with the rewrapped ones for the new cursor.
void damageLineOfChar(PtWidget_t* w, const TextLines& c, int at) {
  const TextLine& l = c.lines[lineOfChar(c, at)];
  damageTextRows(w, l.top, l.top + l.height);
}

void replaceRange(PtWidget_t* w, int start, int end, const std::string& ins) {
  auto& t = text(w);
  int n = charsOf(t);
  // Clamping `end` against the clamped `start` turns a reversed range into an insertion and keeps
  // the byte offsets below within the text.
  start = std::clamp(start, 0, n);
  end = std::clamp(end, start, n);
  normalizeRuns(w);
  // The lines of a multi-line text as they stand, to wrap again only those
  // the change reaches.
  std::unique_lock<std::mutex> lock(fontMutex(), std::defer_lock);
  // Stays null for fields, masked texts and texts whose cached lines are not current; those are
  // repainted whole.
  TextLines* lines = nullptr;
  if (keepsLines(w)) {
    // Held until the function returns, since `lines` is used again after the text has changed.
    lock.lock();
    // Has to be fetched before the text changes, as the lookup is made with the text the lines
    // were built from.
    lines = currentTextLines(w, t, defaultFont(w), wrapWidth(w));
    if (lines) damageLineOfChar(w, *lines, int(resLong(w, Pt_ARG_CURSOR_POSITION, 0)));  // the old cursor
  }
  // Both offsets are taken before the replacement, while `start` and `end` still refer to the old
  // text.
  size_t bs = byteOf(t, start), be = byteOf(t, end);
  t.replace(bs, be - bs, ins);
  shiftRuns(w, start, end, charsOf(ins));
  normalizeRuns(w);
  // The cursor ends up behind the inserted text, and the selection is dropped because its
  // positions counted in the old text.
  res(w, Pt_ARG_CURSOR_POSITION).l = start + charsOf(ins);
  w->sel_start = w->sel_end = 0;
  if (!lines) {
    damageWidget(w);
    return;
  }
  int top = 0, bottom = 0;
  // The text and runs are already in their new state here; `start` and `end` still name the
  // replaced range of the old text.
  rewrapTextLines(w, *lines, t, start, end, charsOf(ins), &top, &bottom);
  damageTextRows(w, top, bottom);
  damageLineOfChar(w, *lines, start + charsOf(ins));  // the new cursor
}

// Builds a new layout of the whole text, which the caller owns and must release with
// g_object_unref.
PangoLayout* layoutFor(PtWidget_t* w, cairo_t* cr) {
  normalizeRuns(w);
  const std::string& t = text(w);
  PangoLayout* l = pango_cairo_create_layout(cr);
  pango_layout_set_font_description(l, fontDescription(defaultFont(w)));
  if (noEcho(w)) {
    // One star a character, in the field's own font: the text is never drawn.
    const std::string stars(size_t(charsOf(t)), '*');
    // The stars get no run attributes and no wrap width, so a masked multi-line text is laid out
    // unwrapped.
    pango_layout_set_text(l, stars.c_str(), int(stars.size()));
    return l;
  }
  pango_layout_set_text(l, t.c_str(), int(t.size()));
  if (PtWidgetIsClass(w, PtMultiText)) {
    pango_layout_set_width(l, wrapWidth(w) * PANGO_SCALE);
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  }
  PangoAttrList* attrs = pango_attr_list_new();
  for (auto& r : w->runs) {
    // Runs count characters while Pango attributes are placed by byte.
    const guint bs = guint(byteOf(t, r.start)), be = guint(byteOf(t, r.end));
    addRunAttributes(attrs, r, bs, be);
  }
  pango_layout_set_attributes(l, attrs);
  // The layout holds its own reference to the list, so the one made here is given up.
  pango_attr_list_unref(attrs);
  return l;
}

// The lines of a multi-line text inside the part being drawn, from their
// own layouts, and the cursor; the text's top left at (x, y).
void drawLines(PtWidget_t* w, cairo_t* cr, int x, int y, bool focused) {
  TextLines& c = linesOf(w);
  double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  // The clip limits the work to the damaged part, so redrawing a cursor line does not paint a long
  // text in full.
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  constexpr double kInkMargin = 4;
  for (const TextLine& l : c.lines) {
    const double top = y + double(l.top) / PANGO_SCALE, bottom = top + double(l.height) / PANGO_SCALE;
    if (bottom + kInkMargin < cy0) continue;
    // Lines are stored from top to bottom, so nothing after the first one below the clip can show.
    if (top - kInkMargin > cy1) break;
    // Pango draws a single line from its baseline, not from its top, hence the added baseline.
    cairo_move_to(cr, x, y + double(l.top + l.baseline) / PANGO_SCALE);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(l.layout.get(), 0));
  }
  // Unset flags count as a visible cursor, because the lookup's default is that very flag.
  if (!focused || !(resLong(w, Pt_ARG_TEXT_FLAGS, Pt_CURSOR_VISIBLE) & Pt_CURSOR_VISIBLE)) return;
  const int at = std::clamp(int(resLong(w, Pt_ARG_CURSOR_POSITION, 0)), 0, charsOf(c.text));
  const TextLine& l = c.lines[lineOfChar(c, at)];
  PangoRectangle strong;
  // Each line has a layout of its own, so the byte offset in the whole text is made relative to
  // the line's first byte.
  pango_layout_get_cursor_pos(l.layout.get(), int(byteOf(c.text, at)) - l.bstart, &strong, nullptr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, x + strong.x / PANGO_SCALE, y + (l.top + strong.y) / PANGO_SCALE, 1,
                  std::max(1, strong.height / PANGO_SCALE));
  cairo_fill(cr);
}

// The selected characters of a single-line field in white on the selection
// colour, laid over the layout's own attributes.
void showSelection(PtWidget_t* w, PangoLayout* l) {
  // An empty selection leaves the layout's attributes as they are.
  if (w->sel_end <= w->sel_start) return;
  // A hidden text shows one star a character: the positions are the bytes.
  const guint bs = noEcho(w) ? guint(w->sel_start) : guint(byteOf(text(w), w->sel_start));
  const guint be = noEcho(w) ? guint(w->sel_end) : guint(byteOf(text(w), w->sel_end));
  PangoAttrList* old = pango_layout_get_attributes(l);
  // The layout owns the list it returned, so a copy is altered and then set in its place.
  PangoAttrList* attrs = old ? pango_attr_list_copy(old) : pango_attr_list_new();
  // Changed, not added: the selection's colours replace the runs' own.
  auto over = [&](PangoAttribute* a) {
    a->start_index = bs;
    a->end_index = be;
    // The list takes over the attribute, so it is not freed here.
    pango_attr_list_change(attrs, a);
  };
  over(pango_attr_background_new(colorChannel(kSelectionFill, 16), colorChannel(kSelectionFill, 8),
                                 colorChannel(kSelectionFill, 0)));
  over(pango_attr_foreground_new(65535, 65535, 65535));
  pango_layout_set_attributes(l, attrs);
  pango_attr_list_unref(attrs);
}

// Locks fontMutex only after the superclass has drawn, and holds it until the text is painted.
// Unmasked multi-line texts go line by line; fields and masked texts are drawn from one layout.
void drawTextWidget(PtWidget_t* w, bool multi) {
  PtSuperClassDraw(PtBasic, w, nullptr);
  auto& d = ds();
  if (!d.cr) return;
  int b = bevel(w);
  int x = w->area.pos.x + b + 3, y = w->area.pos.y + b + 1;
  std::lock_guard<std::mutex> lock(fontMutex());
  cairo_save(d.cr);
  cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_GRAY);
  // Lays the text out again for whatever context it is given, because a layout belongs to the
  // cairo context it was created for.
  const auto print = [&](cairo_t* out) {
    cairo_set_source_rgb(out, 0, 0, 0);
    PangoLayout* pl = layoutFor(w, out);
    pango_cairo_show_layout(out, pl);
    g_object_unref(pl);
  };
  const bool focused = w->parent && windowOf(w)->focus == w;
  if (multi && keepsLines(w)) {
    cairo_move_to(d.cr, x, y);
    // A printed page shows no text cursor.
    if (!textToPrint(print)) drawLines(w, d.cr, x, y, focused);
    cairo_restore(d.cr);
    return;
  }
  PangoLayout* l = layoutFor(w, d.cr);
  if (!multi) showSelection(w, l);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(l, nullptr, &logical);
  // A single line is centred by height: in a field 30 high, text 16 high starts 7 pixels down.
  if (!multi) y = w->area.pos.y + (w->area.size.h - std::max(logical.height, 1)) / 2;
  cairo_move_to(d.cr, x, y);
  if (textToPrint(print)) {
    g_object_unref(l);
    cairo_restore(d.cr);
    return;
  }
  pango_cairo_show_layout(d.cr, l);
  if (focused && (resLong(w, Pt_ARG_TEXT_FLAGS, Pt_CURSOR_VISIBLE) & Pt_CURSOR_VISIBLE)) {
    const int at = int(resLong(w, Pt_ARG_CURSOR_POSITION, 0));
    // Pango wants a byte index. In a masked field each character is one star of one byte, so the
    // character position serves directly.
    int pos = noEcho(w) ? std::clamp(at, 0, charsOf(text(w))) : int(byteOf(text(w), at));
    PangoRectangle strong;
    pango_layout_get_cursor_pos(l, pos, &strong, nullptr);
    cairo_set_source_rgb(d.cr, 0, 0, 0);
    cairo_rectangle(d.cr, x + strong.x / PANGO_SCALE, y + strong.y / PANGO_SCALE, 1,
                    std::max(1, strong.height / PANGO_SCALE));
    cairo_fill(d.cr);
  }
  g_object_unref(l);
  cairo_restore(d.cr);
}

// Encodes up to three bytes, which covers its caller's range below 0xF000. 0xE9 becomes C3 A9:
// 0xC0 | 3, then 0x80 | 0x29.
std::string utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) s += char(c);
  else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
  return s;
}

// A user's change, through the verify and notify callbacks.
bool userChange(PtWidget_t* w, int start, int end, std::string ins, PhEvent_t* ev) {
  if (!(resLong(w, Pt_ARG_TEXT_FLAGS, Pt_EDITABLE) & Pt_EDITABLE)) return false;
  // The callback can refuse by clearing `doit`, or change the text through `text` and `length`.
  // The range is not read back, so it cannot move the change.
  PtTextCallback_t cb{};
  cb.start_pos = start;
  cb.end_pos = end;
  cb.cur_insert = int(resLong(w, Pt_ARG_CURSOR_POSITION, 0));
  cb.new_insert = start + charsOf(ins);
  cb.length = int(ins.size());
  cb.text = ins.data();
  cb.doit = 1;
  invoke(w, Pt_CB_MODIFY_VERIFY, 0, ev, &cb);
  // The callback may have destroyed the widget, so that is tested before anything else is read
  // from it. Cutting a non-empty insertion to length 0 also counts as a refusal, while a deletion
  // has length 0 from the start and goes on.
  if (w->destroyed || !cb.doit || (cb.length == 0 && !ins.empty())) return false;
  // `length` is in bytes and is held between 0 and the real string length, so a callback cannot
  // make this read past its text.
  ins = std::string(cb.text ? cb.text : "", size_t(std::max(0, std::min<int>(cb.length, int(strlen(cb.text ? cb.text : ""))))));
  long maxlen = resLong(w, Pt_ARG_MAX_LENGTH, 0);
  // The limit counts characters after the change: 9 characters with 2 selected and 3 typed make
  // 10, which a limit of 10 allows. Zero means no limit.
  if (maxlen > 0 && charsOf(text(w)) - (end - start) + charsOf(ins) > maxlen) return false;
  replaceRange(w, start, end, ins);
  cb.new_insert = int(resLong(w, Pt_ARG_CURSOR_POSITION, 0));
  invoke(w, Pt_CB_MODIFY_NOTIFY, 0, ev, &cb);
  // The notify callback may destroy the widget too, so it is checked again before the second call.
  if (!w->destroyed) invoke(w, Pt_CB_TEXT_CHANGED, 0, ev, &cb);
  return true;
}

}  // namespace

namespace gui {

void textDraw(PtWidget_t* w) { drawTextWidget(w, false); }

void textTookFocus(PtWidget_t* w) {
  // Applies only to texts that ask for it by flag; the others keep their cursor and selection when
  // they gain the focus.
  if (!PtWidgetIsClass(w, PtText) || !(resLong(w, Pt_ARG_TEXT_FLAGS, 0) & Pt_TEXT_AUTO_HIGHLIGHT)) return;
  const int n = charsOf(text(w));
  w->sel_start = 0;
  w->sel_end = n;
  // With everything selected and the cursor at the end, the next typed character replaces the
  // whole text, and Shift with Left shrinks the selection from its end.
  res(w, Pt_ARG_CURSOR_POSITION).l = n;
  damageWidget(w);
}
void multiTextDraw(PtWidget_t* w) { drawTextWidget(w, true); }

void textKey(PtWidget_t* w, const PhKeyEvent_t& k) {
  // The key is wrapped in an otherwise zeroed event, so it follows the same path as one delivered
  // by textEvent's other callers.
  PhEvent_t ev{};
  ev.type = Ph_EV_KEY;
  ev.data.key = k;
  extern bool textEvent(PtWidget_t*, PhEvent_t*);
  textEvent(w, &ev);
}

bool textEvent(PtWidget_t* w, PhEvent_t* ev) {
  if (ev->type & (Ph_EV_BUT_PRESS | Ph_EV_BUT_RELEASE)) {
    if (ev->type == Ph_EV_BUT_PRESS) {
      // The focus is given first, so that a selection made while taking it is cleared below as
      // well.
      PtContainerGiveFocus(w, ev);
      // A click in the field puts the cursor there: nothing stays selected.
      if (w->sel_end > w->sel_start) {
        w->sel_start = w->sel_end = 0;
        damageWidget(w);
      }
    }
    return true;
  }
  if (ev->type != Ph_EV_KEY) return false;
  auto& k = ev->data.key;
  // False leaves the event unhandled: key releases and combinations with Ctrl or Alt are not used
  // by the text.
  if (!PkIsKeyDown(k.key_flags)) return false;
  if (k.key_mods & (Pk_KM_Ctrl | Pk_KM_Alt | Pk_KM_FrontPanel)) return false;
  int n = charsOf(text(w));
  int cur = int(resLong(w, Pt_ARG_CURSOR_POSITION, n));
  int ss = w->sel_start, se = w->sel_end;
  bool has_sel = se > ss;
  bool multi = PtWidgetIsClass(w, PtMultiText);
  const bool move = k.key_sym == Pk_Left || k.key_sym == Pk_Right || k.key_sym == Pk_Home || k.key_sym == Pk_End;
  if (move && (k.key_mods & Pk_KM_Shift)) {
    // Shift with a cursor key selects from the cursor's starting place.
    const int anchor = has_sel ? (cur == ss ? se : ss) : cur;
    // The anchor is the end of the selection away from the cursor. From cursor 2, Shift+Right
    // selects [2,3); Shift+Left then keeps anchor 2, moves the cursor back to 2 and leaves the
    // selection empty.
    const int to = k.key_sym == Pk_Left ? std::max(0, cur - 1) : k.key_sym == Pk_Right ? std::min(n, cur + 1)
                   : k.key_sym == Pk_Home ? 0 : n;
    res(w, Pt_ARG_CURSOR_POSITION).l = to;
    w->sel_start = std::min(anchor, to);
    w->sel_end = std::max(anchor, to);
    damageWidget(w);
    return true;
  }
  // A plain cursor key drops the selection and then moves from the cursor, not from the
  // selection's edge.
  if (move) w->sel_start = w->sel_end = 0;
  switch (k.key_sym) {
    case Pk_Left: res(w, Pt_ARG_CURSOR_POSITION).l = std::max(0, cur - 1); damageWidget(w); return true;
    case Pk_Right: res(w, Pt_ARG_CURSOR_POSITION).l = std::min(n, cur + 1); damageWidget(w); return true;
    case Pk_Home: res(w, Pt_ARG_CURSOR_POSITION).l = 0; damageWidget(w); return true;
    case Pk_End: res(w, Pt_ARG_CURSOR_POSITION).l = n; damageWidget(w); return true;
    // The selection goes if there is one, otherwise the character before the cursor. The key
    // counts as handled even at the start of the text or when the change is refused.
    case Pk_BackSpace:
      if (has_sel) userChange(w, ss, se, "", ev);
      else if (cur > 0) userChange(w, cur - 1, cur, "", ev);
      return true;
    case Pk_Delete:
      if (has_sel) userChange(w, ss, se, "", ev);
      else if (cur < n) userChange(w, cur, cur + 1, "", ev);
      return true;
    case Pk_Return:
    case Pk_KP_Enter:
      // Return breaks the line in a multi-line text; in a field it leaves the text alone and
      // reports activation.
      if (multi) {
        userChange(w, has_sel ? ss : cur, has_sel ? se : cur, "\n", ev);
        return true;
      } else {
        PtTextCallback_t cb{};
        cb.cur_insert = cur;
        invoke(w, Pt_CB_ACTIVATE, 0, ev, &cb);
        return true;
      }
    default:
      break;
  }
  uint32_t sym = k.key_sym;
  // Leaves out control characters (below 0x20 and 0x7F to 0x9F) and symbols from 0xF000 up, which
  // go back to the caller as unhandled.
  if ((sym >= 0x20 && sym < 0x7F) || (sym >= 0xA0 && sym < 0xF000)) {
    userChange(w, has_sel ? ss : cur, has_sel ? se : cur, utf8(sym), ev);
    return true;
  }
  return false;
}

}  // namespace gui

// A change by the program: it skips the callbacks, the editable flag and the maximum length that
// bind the user's changes.
int PtTextModifyText(PtWidget_t* w, int start, int end, int insert_pos, const char* t, int len) {
  if (!w || !PtWidgetIsClass(w, PtText)) return -1;
  // A given length is an upper bound: the copy stops at a terminating zero before it. A null text
  // deletes the range.
  std::string ins = t ? (len > 0 ? std::string(t, strnlen(t, size_t(len))) : std::string(t)) : "";
  // An empty or reversed range makes this a pure insertion: start 0, end 0 and insert_pos 4 insert
  // before character 4.
  if (end <= start) start = end = insert_pos;
  replaceRange(w, start, end, ins);
  return 0;
}

int PtTextGetSelection(PtWidget_t* w, int* start, int* end) {
  if (!w) return -1;
  if (start) *start = w->sel_start;
  if (end) *end = w->sel_end;
  return w->sel_end > w->sel_start ? w->sel_end - w->sel_start : 0;
}

// The bounds are read but not written back, and the cursor stays where it is. An end before the
// start gives an empty selection.
int PtTextSetSelection(PtWidget_t* w, int* start, int* end) {
  if (!w || !start || !end) return -1;
  int n = charsOf(text(w));
  w->sel_start = std::clamp(*start, 0, n);
  w->sel_end = std::clamp(*end, w->sel_start, n);
  damageWidget(w);
  return 0;
}

// Replaces the selection, or inserts at the cursor when there is none. A refused change gives -1
// as well, and callbacks see a null event.
int PtTextInsertTyped(PtWidget_t* w, const char* t) {
  if (!w || !t || !PtWidgetIsClass(w, PtText)) return -1;
  int cur = int(resLong(w, Pt_ARG_CURSOR_POSITION, charsOf(text(w))));
  bool has_sel = w->sel_end > w->sel_start;
  return userChange(w, has_sel ? w->sel_start : cur, has_sel ? w->sel_end : cur, t, nullptr) ? 0 : -1;
}

PtMultiTextAttributes_t* PtMultiTextGetAttributes(PtWidget_t* w, int off, PtMultiTextAttributes_t* a, int* start,
                                                  int* end) {
  if (!w || !a) return nullptr;
  normalizeRuns(w);
  int n = charsOf(text(w));
  for (auto& r : w->runs) {
    // The position just behind the last character belongs to the last run, so a cursor at the end,
    // or in an empty text, still finds attributes.
    if ((off >= r.start && off < r.end) || (off == n && r.end == n)) {
      a->font = r.font.data();
      a->text_color = r.text_color;
      a->background_color = r.background_color;
      a->flags = 0;
      a->spare = 0;
      if (start) *start = r.start;
      if (end) *end = r.end;
      return a;
    }
  }
  // Outside the text the range comes back empty at `off`, with the first run's attributes;
  // normalizeRuns has made sure there is one.
  if (start) *start = off;
  if (end) *end = off;
  a->font = w->runs.front().font.data();
  a->text_color = w->runs.front().text_color;
  a->background_color = w->runs.front().background_color;
  return a;
}

int PtMultiTextModifyAttributes(PtWidget_t* w, int start, int end, const PtMultiTextAttributes_t* a, int flags) {
  if (!w || !a) return -1;
  normalizeRuns(w);
  int n = charsOf(text(w));
  start = std::clamp(start, 0, n);
  end = std::clamp(end, start, n);
  if (end == start) return 0;
  // After both splits each run lies wholly inside or outside the range: [0,10) with range [3,6)
  // becomes [0,3), [3,6) and [6,10), and only the middle one changes.
  splitAt(w, start);
  splitAt(w, end);
  for (auto& r : w->runs) {
    if (r.start < start || r.end > end) continue;
    if ((flags & Pt_MT_FONT) && a->font) r.font = a->font;
    if (flags & Pt_MT_TEXT_COLOR) r.text_color = a->text_color;
    if (flags & Pt_MT_BACKGROUND_COLOR) r.background_color = a->background_color;
  }
  // Joins runs the change has made equal again, so repeated changes do not pile up fragments.
  normalizeRuns(w);
  damageWidget(w);
  return 0;
}

// Finds the line by character or by 1-based number. When there is no such line it returns -1 and
// leaves `out` untouched.
int PtMultiTextInfo(PtWidget_t* w, int query, int off, int line_num, PtMultiTextLine_t* out) {
  if (!w || !out) return -1;
  std::lock_guard<std::mutex> lock(fontMutex());
  if (keepsLines(w)) {
    const TextLines& c = linesOf(w);
    const int count = int(c.lines.size());
    const int index = query == Pt_MT_QUERY_CHAR ? int(lineOfChar(c, std::max(0, off))) : line_num - 1;
    if (index < 0 || index >= count) return -1;
    const TextLine& l = c.lines[size_t(index)];
    out->line_num = index + 1;
    out->num_lines = count;
    out->char_offset = l.start;
    out->length = l.length;
    // The extent is inclusive, hence the -1: a line from 0 to 20480 units covers pixels 0 to 19,
    // and the next starts at 20.
    out->extent = PhRect_t{{0, short(l.top / PANGO_SCALE)},
                           {short(w->area.size.w - 1), short((l.top + l.height) / PANGO_SCALE - 1)}};
    return 0;
  }
  // Texts without kept lines are laid out just for this query, so each exit from here on has to
  // release the layout.
  PangoLayout* l = layoutFor(w, measureCairo());
  int count = pango_layout_get_line_count(l);
  const std::string& t = text(w);
  int index = line_num - 1;
  if (query == Pt_MT_QUERY_CHAR) {
    int line = 0, x = 0;
    pango_layout_index_to_line_x(l, int(byteOf(t, off)), 0, &line, &x);
    index = line;
  }
  if (index < 0 || index >= count) {
    g_object_unref(l);
    return -1;
  }
  PangoLayoutIter* it = pango_layout_get_iter(l);
  for (int i = 0; i < index; ++i) pango_layout_iter_next_line(it);
  int y0 = 0, y1 = 0;
  pango_layout_iter_get_line_yrange(it, &y0, &y1);
  PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
  out->line_num = index + 1;
  out->num_lines = count;
  out->char_offset = charOfByte(t, size_t(line->start_index));
  // Pango gives the line's start and length in bytes; both ends are turned into characters before
  // subtracting, since a byte length would count accented letters twice.
  out->length = charOfByte(t, size_t(line->start_index + line->length)) - out->char_offset;
  out->extent = PhRect_t{{0, short(y0 / PANGO_SCALE)}, {short(w->area.size.w - 1), short(y1 / PANGO_SCALE - 1)}};
  pango_layout_iter_free(it);
  g_object_unref(l);
  return 0;
}

int PtMultiTextHeight(PtWidget_t* w) {
  PtMultiTextLine_t line{};
  if (PtMultiTextInfo(w, Pt_MT_QUERY_LINE, 0, 1, &line) != 0) return 0;
  int total = 0;
  for (int i = 1; i <= line.num_lines; ++i)
    if (PtMultiTextInfo(w, Pt_MT_QUERY_LINE, 0, i, &line) == 0) total += line.extent.lr.y - line.extent.ul.y + 1;
  return total;
}
