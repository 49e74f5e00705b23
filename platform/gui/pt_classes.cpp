// The widget classes: default resources, how each draws itself and what it
// does with pointer and key events.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"

namespace gui {
// These draw and event functions are declared here so that the class records further down can
// store their addresses beside the functions defined in this file.
bool textEvent(PtWidget_t* w, PhEvent_t* ev);
void textDraw(PtWidget_t* w);
void multiTextDraw(PtWidget_t* w);
void listDraw(PtWidget_t* w);
bool listEvent(PtWidget_t* w, PhEvent_t* ev);
void comboDraw(PtWidget_t* w);
bool comboEvent(PtWidget_t* w, PhEvent_t* ev);
void trendDraw(PtWidget_t* w);
void fsDraw(PtWidget_t* w);
bool fsEvent(PtWidget_t* w, PhEvent_t* ev);
bool menuButtonEvent(PtWidget_t* w, PhEvent_t* ev);
}  // namespace gui

using namespace gui;

namespace {

// --- drawing helpers (parent-canvas coordinates) -------------------------------

void fill(int x, int y, int w, int h, PgColor_t c) {
  // Both corners of PgDrawIRect are inclusive, so a box 10 wide at x 5 covers 5 to 14. An empty
  // box has to leave early, since a width of 0 would put the right edge at x - 1, left of the
  // start.
  if (c == Pg_TRANSPARENT || w <= 0 || h <= 0) return;
  PgSetFillColor(c);
  PgDrawIRect(x, y, x + w - 1, y + h - 1, Pg_DRAW_FILL);
}

// The border grows inwards as nested one-pixel rectangles, so it never leaves the box while width
// fits it. A 10 by 10 box at 0 with width 2 gets rectangles from 0 to 9 and from 1 to 8.
void outline(int x, int y, int w, int h, PgColor_t c, int width = 1) {
  if (c == Pg_TRANSPARENT || w <= 0 || h <= 0) return;
  PgSetStrokeColor(c);
  PgSetStrokeWidth(1);
  for (int i = 0; i < width; ++i) PgDrawIRect(x + i, y + i, x + w - 1 - i, y + h - 1 - i, Pg_DRAW_STROKE);
}

// Light falls from the top left: light top and left edges look raised, and swapping the two
// colours makes the same box look sunken. The dark edges are drawn last, so the bottom-left and
// top-right corners that both pairs share end up dark.
void bevel(int x, int y, int w, int h, int width, bool raised) {
  PgColor_t light = 0xF0F0F0, dark = 0x606060;
  if (!raised) std::swap(light, dark);
  PgSetStrokeWidth(1);
  for (int i = 0; i < width; ++i) {
    PgSetStrokeColor(light);
    PgDrawILine(x + i, y + i, x + w - 1 - i, y + i);
    PgDrawILine(x + i, y + i, x + i, y + h - 1 - i);
    PgSetStrokeColor(dark);
    PgDrawILine(x + i, y + h - 1 - i, x + w - 1 - i, y + h - 1 - i);
    PgDrawILine(x + w - 1 - i, y + i, x + w - 1 - i, y + h - 1 - i);
  }
}

// A missing font resource and an empty one are treated alike, so measuring and drawing always get
// a font name.
std::string fontOf(PtWidget_t* w) {
  auto* s = findRes(w, Pt_ARG_TEXT_FONT);
  return (s && !s->s.empty()) ? s->s : std::string("TextFont09");
}

// Text lines inside a box with the widget's alignment.
void drawAlignedText(PtWidget_t* w, const std::string& text, int x, int y, int bw, int bh,
                     long halign, long valign, PgColor_t color) {
  // Without this return an empty string would still go through the loop below as one empty line.
  if (text.empty()) return;
  std::string font = fontOf(w);
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  int lh = fontHeight(font);
  // The height counts the lines left after trailing empty ones are dropped, so "A\n\n" is placed
  // as a single line. Empty lines at the start or in the middle keep their space.
  int total = lh * int(lines.size());
  // Any value other than Pt_TOP and Pt_BOTTOM centres the lines. Text taller than the box then
  // sticks out at both ends: two lines of 12 in a box of 20 start at y - 2.
  int ty = valign == Pt_TOP ? y : valign == Pt_BOTTOM ? y + bh - total : y + (bh - total) / 2;
  const auto& d = ds();
  for (auto& line : lines) {
    // A line wholly above or below what is being drawn is neither measured
    // nor laid out (a live column redraws the panes around it, titles and
    // all); a printed image takes every line.
    const int top = ty + d.ty - lh / 2, bottom = ty + d.ty + lh + lh / 2;
    // ty is in parent coordinates and the clip is not, so the translation d.ty is added before
    // they are compared. With a line height of 12 and a translated top of 100, the band tested
    // against the clip is 94 to 118.
    if (!d.text_out && (bottom < d.clip.ul.y || top > d.clip.lr.y)) {
      // A skipped line must still move ty on, or the lines after it would be drawn too high.
      ty += lh;
      continue;
    }
    PhRect_t e = textExtent(line, font);
    // The extent's corners are inclusive, hence the 1 added to get a width.
    int tw = e.lr.x - e.ul.x + 1;
    int tx = halign == Pt_RIGHT ? x + bw - tw : halign == Pt_CENTER ? x + (bw - tw) / 2 : x;
    drawText(line, font, color, tx + ds().tx * 0, ty);
    ty += lh;
  }
}

// Draws image, text or both inside the widget's area less inset on each side. dx and dy shift the
// whole content: a pressed button moves it by one pixel, and a toggle moves it right past its
// check box.
void drawLabelContent(PtWidget_t* w, int inset, int dx = 0, int dy = 0) {
  int x = w->area.pos.x + inset + dx, y = w->area.pos.y + inset + dy;
  int bw = w->area.size.w - 2 * inset, bh = w->area.size.h - 2 * inset;
  long mw = resLong(w, Pt_ARG_MARGIN_WIDTH, 2);
  long type = resLong(w, Pt_ARG_LABEL_TYPE, Pt_Z_STRING);
  auto* img = findRes(w, Pt_ARG_LABEL_IMAGE);
  // When the type asks for an image but none is set, has_img is false and the code falls through
  // to drawing the text alone.
  bool has_img = img && img->img.image && (type == Pt_IMAGE || type == Pt_TEXT_IMAGE);
  if (has_img) {
    PhPoint_t p{short(x + (bw - img->img.size.w) / 2), short(y + (bh - img->img.size.h) / 2)};
    // With text beside it the image moves from the centre to the left margin, and the text box is
    // cut to what remains. For x 0, a margin of 2 and an image 16 wide, the image takes 2 to 17, x
    // becomes 18, and the margin added again below starts the text at 20.
    if (type == Pt_TEXT_IMAGE) p.x = short(x + mw);
    PgDrawPhImage(&p, &img->img, 0);
    if (type == Pt_IMAGE) return;
    x += img->img.size.w + int(mw);
    bw -= img->img.size.w + int(mw);
  }
  PgColor_t color = PgColor_t(resLong(w, Pt_ARG_COLOR, 0));
  drawAlignedText(w, resString(w, Pt_ARG_TEXT_STRING), x + int(mw), y, bw - 2 * int(mw), bh,
                  resLong(w, Pt_ARG_HORIZONTAL_ALIGNMENT, Pt_LEFT), resLong(w, Pt_ARG_VERTICAL_ALIGNMENT, 2),
                  color);
}

// --- class functions -------------------------------------------------------------

void basicInit(PtWidget_t* w) {
  res(w, Pt_ARG_FILL_COLOR).l = long(Pg_TRANSPARENT);
  res(w, Pt_ARG_COLOR).l = Pg_BLACK;
  res(w, Pt_ARG_BEVEL_WIDTH).l = 0;
}

// The background common to most classes, called first by their own draw functions because the fill
// would cover anything drawn earlier. The bevel width has two uses: with an outline colour set it
// is the thickness of a flat frame, otherwise the depth of a raised edge.
void basicDraw(PtWidget_t* w) {
  PgColor_t f = PgColor_t(resLong(w, Pt_ARG_FILL_COLOR, long(Pg_TRANSPARENT)));
  fill(w->area.pos.x, w->area.pos.y, w->area.size.w, w->area.size.h, f);
  long b = resLong(w, Pt_ARG_BEVEL_WIDTH, 0);
  if (b > 0) {
    PgColor_t oc = PgColor_t(resLong(w, Pt_ARG_OUTLINE_COLOR, long(Pg_TRANSPARENT)));
    if (oc != Pg_TRANSPARENT) outline(w->area.pos.x, w->area.pos.y, w->area.size.w, w->area.size.h, oc, int(b));
    else bevel(w->area.pos.x, w->area.pos.y, w->area.size.w, w->area.size.h, int(b), true);
  }
}

void windowInit(PtWidget_t* w) {
  res(w, Pt_ARG_FILL_COLOR).l = 0xC0C0C0;
  w->area.size = PhDim_t{200, 150};
}

void paneInit(PtWidget_t*) {}

// A pane shows its title along its top edge, in its text colour.
void paneDraw(PtWidget_t* w) {
  basicDraw(w);
  const long b = resLong(w, Pt_ARG_BEVEL_WIDTH, 0);
  // The box given for the title is one text line high, starts just inside the bevel and leaves
  // three pixels on each side. A pane without a title draws nothing here, as drawAlignedText
  // returns on empty text.
  drawAlignedText(w, resString(w, Pt_ARG_TITLE), w->area.pos.x + int(b) + 3, w->area.pos.y + int(b) + 1,
                  w->area.size.w - 2 * int(b) - 6, fontHeight(fontOf(w)), Pt_LEFT, Pt_TOP,
                  PgColor_t(resLong(w, Pt_ARG_COLOR, Pg_BLACK)));
}

void labelInit(PtWidget_t* w) {
  res(w, Pt_ARG_HORIZONTAL_ALIGNMENT).l = Pt_LEFT;
  res(w, Pt_ARG_VERTICAL_ALIGNMENT).l = 2;
  res(w, Pt_ARG_MARGIN_WIDTH).l = 2;
}

void labelDraw(PtWidget_t* w) {
  basicDraw(w);
  drawLabelContent(w, int(resLong(w, Pt_ARG_BEVEL_WIDTH, 0)));
}

void buttonInit(PtWidget_t* w) {
  res(w, Pt_ARG_FILL_COLOR).l = 0xC8C8C8;
  res(w, Pt_ARG_BEVEL_WIDTH).l = 2;
  res(w, Pt_ARG_HORIZONTAL_ALIGNMENT).l = Pt_CENTER;
  res(w, Pt_ARG_ARM_COLOR).l = 0xA0A0A0;
}

void buttonDraw(PtWidget_t* w) {
  // A toggle's Pt_SET flag is excluded because its state is shown by the check box; for other
  // classes that draw through here the flag keeps the button looking pressed after the pointer has
  // let go.
  bool down = w->armed || ((w->flags & Pt_SET) && !PtWidgetIsClass(w, PtToggleButton));
  PgColor_t f = PgColor_t(resLong(w, down ? Pt_ARG_ARM_COLOR : Pt_ARG_FILL_COLOR, 0xC8C8C8));
  fill(w->area.pos.x, w->area.pos.y, w->area.size.w, w->area.size.h, f);
  int b = int(resLong(w, Pt_ARG_BEVEL_WIDTH, 2));
  if (b > 0) bevel(w->area.pos.x, w->area.pos.y, w->area.size.w, w->area.size.h, b, !down);
  // The one-pixel shift down and right goes with the sunken bevel and makes the content appear to
  // move with the button.
  drawLabelContent(w, b, down ? 1 : 0, down ? 1 : 0);
  // The parent is tested before windowOf is called. The focus frame lies one pixel inside the
  // bevel on every side: with a bevel of 2 it runs from offset 3 to the width less 4, which leaves
  // three pixels clear at both ends.
  if (w->parent && windowOf(w)->focus == w) {
    PgSetStrokeColor(0x000080);
    PgSetStrokeWidth(1);
    PgDrawIRect(w->area.pos.x + b + 1, w->area.pos.y + b + 1, w->area.pos.x + w->area.size.w - b - 2,
                w->area.pos.y + w->area.size.h - b - 2, Pg_DRAW_STROKE);
  }
}

void toggleInit(PtWidget_t* w) {
  res(w, Pt_ARG_HORIZONTAL_ALIGNMENT).l = Pt_LEFT;
  res(w, Pt_ARG_BEVEL_WIDTH).l = 0;
  res(w, Pt_ARG_FILL_COLOR).l = long(Pg_TRANSPARENT);
  res(w, Pt_ARG_SET_COLOR).l = 0xFFFF00;
}

void toggleDraw(PtWidget_t* w) {
  basicDraw(w);
  int size = 12;
  // The box is 12 pixels square, two pixels from the left edge and centred in the height. It
  // covers offsets 2 to 13, and the content shift of 16 used below puts the text, with the default
  // margin of 2, at offset 18.
  int x = w->area.pos.x + 2, y = w->area.pos.y + (w->area.size.h - size) / 2;
  fill(x, y, size, size, (w->flags & Pt_SET) ? PgColor_t(resLong(w, Pt_ARG_SET_COLOR, 0xFFFF00)) : Pg_WHITE);
  bevel(x, y, size, size, 1, false);
  if (w->flags & Pt_SET) {
    PgSetStrokeColor(Pg_BLACK);
    PgSetStrokeWidth(2);
    PgDrawILine(x + 3, y + 6, x + 5, y + 9);
    PgDrawILine(x + 5, y + 9, x + 9, y + 3);
    // The stroke width belongs to the shared drawing state, so it is put back to 1 after the
    // thicker tick.
    PgSetStrokeWidth(1);
  }
  drawLabelContent(w, 0, size + 4, 0);
}

void progressInit(PtWidget_t* w) {
  res(w, Pt_ARG_FILL_COLOR).l = 0xFFFFFF;
  res(w, Pt_ARG_PROGRESS_BAR_COLOR).l = 0x3060C0;
  res(w, Pt_ARG_GAUGE_MAXIMUM).l = 100;
  res(w, Pt_ARG_BEVEL_WIDTH).l = 1;
  // Having an outline colour makes basicDraw frame the bar with a flat line instead of a raised
  // bevel.
  res(w, Pt_ARG_OUTLINE_COLOR).l = 0x606060;
}

// Turns the value into a position from 0 to 1, used by progress bars and sliders alike. A range of
// 20 to 120 with value 45 gives 0.25. Values outside the range stick to the nearer end, a missing
// value counts as the minimum, and an empty or inverted range gives 0 rather than a division by
// zero.
double gaugeFraction(PtWidget_t* w) {
  long lo = resLong(w, Pt_ARG_GAUGE_MINIMUM, 0), hi = resLong(w, Pt_ARG_GAUGE_MAXIMUM, 100);
  long v = resLong(w, Pt_ARG_GAUGE_VALUE, lo);
  if (hi <= lo) return 0;
  return std::clamp(double(v - lo) / double(hi - lo), 0.0, 1.0);
}

void progressDraw(PtWidget_t* w) {
  basicDraw(w);
  int b = int(resLong(w, Pt_ARG_BEVEL_WIDTH, 1));
  int x = w->area.pos.x + b, y = w->area.pos.y + b, cw = w->area.size.w - 2 * b, ch = w->area.size.h - 2 * b;
  double f = gaugeFraction(w);
  PgColor_t bar = PgColor_t(resLong(w, Pt_ARG_PROGRESS_BAR_COLOR, 0x3060C0));
  if (resLong(w, Pt_ARG_ORIENTATION, Pt_HORIZONTAL) == Pt_VERTICAL) {
    // A vertical bar grows from the bottom, so its top edge moves while its foot stays put. With
    // an inner height of 80 and a fraction of 0.25 the bar is 20 high and starts 60 below the top.
    int h = int(std::lround(ch * f));
    fill(x, y + ch - h, cw, h, bar);
  } else {
    fill(x, y, int(std::lround(cw * f)), ch, bar);
  }
  // A bar given a prefix or suffix reads as "prefix value suffix" over it.
  const std::string& prefix = resString(w, Pt_ARG_NUMERIC_PREFIX);
  const std::string& suffix = resString(w, Pt_ARG_NUMERIC_SUFFIX);
  if (prefix.empty() && suffix.empty()) return;
  // The number shown is the stored value, not the clamped one: with a maximum of 100, a value of
  // 150 fills the bar and still reads 150.
  const std::string text = prefix + std::to_string(resLong(w, Pt_ARG_GAUGE_VALUE, 0)) + suffix;
  drawAlignedText(w, text, x, y, cw, ch, Pt_CENTER, 2, PgColor_t(resLong(w, Pt_ARG_COLOR, Pg_BLACK)));
}

// A progress bar made selectable follows the pointer: the value tracks it
// while the button is down and the move is reported once, on release
// (Pt_CB_GAUGE_MOVED, subtype Pt_SLIDER_RELEASED).
bool progressEvent(PtWidget_t* w, PhEvent_t* ev) {
  if (!(ev->type & (Ph_EV_BUT_PRESS | Ph_EV_BUT_RELEASE | Ph_EV_PTR_MOTION_BUTTON))) return false;
  const bool vertical = resLong(w, Pt_ARG_ORIENTATION, Pt_HORIZONTAL) == Pt_VERTICAL;
  // One less than the size, so that the last pixel gives exactly 1.0: on a bar 101 wide the
  // pointer at 100 selects the maximum and at 25 a quarter. The floor of 1 prevents a division by
  // zero on a tiny widget.
  const int length = std::max((vertical ? w->area.size.h : w->area.size.w) - 1, 1);
  const PhPoint_t o = absOrigin(w);
  const int p = vertical ? ev->data.ptr.pos.y - o.y : ev->data.ptr.pos.x - o.x;
  double f = std::clamp(double(p) / length, 0.0, 1.0);
  // Pointer y grows downwards while a vertical bar fills upwards.
  if (vertical) f = 1.0 - f;
  // The maximum is raised to at least the minimum because std::clamp is undefined when its bounds
  // are reversed.
  const long lo = resLong(w, Pt_ARG_GAUGE_MINIMUM, 0), hi = std::max(lo, resLong(w, Pt_ARG_GAUGE_MAXIMUM, 100));
  const long v = std::clamp(lo + std::lround(f * double(hi - lo)), lo, hi);
  res(w, Pt_ARG_GAUGE_VALUE).l = v;
  damageWidget(w);
  w->armed = ev->type != Ph_EV_BUT_RELEASE;
  // The callback runs last, once the new value is stored and the bar disarmed, so it reads the
  // final state; nothing touches the widget after it.
  if (ev->type == Ph_EV_BUT_RELEASE) {
    PtSliderCallback_t cb{Pt_SLIDER_RELEASED, int(v)};
    invoke(w, Pt_CB_GAUGE_MOVED, unsigned(Pt_SLIDER_RELEASED), ev, &cb);
  }
  return true;
}

void sliderInit(PtWidget_t* w) {
  res(w, Pt_ARG_FILL_COLOR).l = 0xB0B0B0;
  res(w, Pt_ARG_GAUGE_MAXIMUM).l = 100;
  res(w, Pt_ARG_SLIDER_HANDLE_WIDTH).l = 10;
  res(w, Pt_ARG_SLIDER_INCREMENT).l = 1;
}

// The handle's pixel range along the slider.
void sliderGeometry(PtWidget_t* w, bool& vertical, int& length, int& handle) {
  vertical = resLong(w, Pt_ARG_ORIENTATION, Pt_HORIZONTAL) == Pt_VERTICAL;
  handle = int(resLong(w, Pt_ARG_SLIDER_HANDLE_WIDTH, 10));
  // The distance the handle can travel, not the slider's size: a slider 110 long with a handle of
  // 10 has a length of 100. It is zero or negative when the handle is as large as the widget or
  // larger, which sliderEvent checks before dividing.
  length = (vertical ? w->area.size.h : w->area.size.w) - handle;
}

void sliderDraw(PtWidget_t* w) {
  basicDraw(w);
  bool vertical;
  int length, handle;
  sliderGeometry(w, vertical, length, handle);
  double f = gaugeFraction(w);
  int x = w->area.pos.x, y = w->area.pos.y;
  if (vertical) {
    // Vertical sliders have their minimum at the bottom.
    int hy = y + int(std::lround((1.0 - f) * length));
    // With a travel of 100 and a fraction of 0.25 the handle's top is 75 below the slider's top,
    // so it rises as the value grows.
    fill(x, hy, w->area.size.w, handle, 0xD8D8D8);
    bevel(x, hy, w->area.size.w, handle, 1, true);
  } else {
    int hx = x + int(std::lround(f * length));
    fill(hx, y, handle, w->area.size.h, 0xD8D8D8);
    bevel(hx, y, handle, w->area.size.h, 1, true);
  }
}

// The one way in which pointer and keys change a slider. The value is clamped, stored and marked
// for redraw before the callback runs, so the callback sees it in place. The callback runs even
// when the value did not change, for instance on a key press at the end of the range. A maximum
// below the minimum leaves only the minimum.
void setGauge(PtWidget_t* w, long v, int subtype, PhEvent_t* ev) {
  long lo = resLong(w, Pt_ARG_GAUGE_MINIMUM, 0), hi = resLong(w, Pt_ARG_GAUGE_MAXIMUM, 100);
  v = std::clamp(v, lo, std::max(lo, hi));
  res(w, Pt_ARG_GAUGE_VALUE).l = v;
  damageWidget(w);
  PtSliderCallback_t cb{subtype, int(v)};
  invoke(w, Pt_CB_SLIDER_MOVED, unsigned(subtype), ev, &cb);
}

bool sliderEvent(PtWidget_t* w, PhEvent_t* ev) {
  if (ev->type == Ph_EV_KEY) {
    auto& k = ev->data.key;
    // Only key-down events move the slider. Releases and keys other than the arrows are reported
    // as not handled.
    if (!PkIsKeyDown(k.key_flags)) return false;
    long v = resLong(w, Pt_ARG_GAUGE_VALUE, 0), inc = resLong(w, Pt_ARG_SLIDER_INCREMENT, 1);
    if (k.key_sym == Pk_Up || k.key_sym == Pk_Right) setGauge(w, v + inc, Pt_SLIDER_INCREMENT, ev);
    else if (k.key_sym == Pk_Down || k.key_sym == Pk_Left) setGauge(w, v - inc, Pt_SLIDER_DECREMENT, ev);
    else return false;
    return true;
  }
  if (!(ev->type & (Ph_EV_BUT_PRESS | Ph_EV_BUT_RELEASE | Ph_EV_PTR_MOTION_BUTTON))) return false;
  bool vertical;
  int length, handle;
  sliderGeometry(w, vertical, length, handle);
  PhPoint_t o = absOrigin(w);
  int p = vertical ? ev->data.ptr.pos.y - o.y : ev->data.ptr.pos.x - o.x;
  // Half the handle is taken off so that the handle centres on the pointer. With a handle of 10
  // and a travel of 100, the pointer at 30 gives 0.25. Positions in the outer half-handles are
  // clamped to the ends.
  double f = length > 0 ? std::clamp(double(p - handle / 2) / length, 0.0, 1.0) : 0;
  if (vertical) f = 1.0 - f;
  long lo = resLong(w, Pt_ARG_GAUGE_MINIMUM, 0), hi = resLong(w, Pt_ARG_GAUGE_MAXIMUM, 100);
  long v = lo + std::lround(f * double(hi - lo));
  // A press is reported as a drag, because the handle jumps to the pointer at once; only the
  // release has a subtype of its own.
  int subtype = ev->type == Ph_EV_BUT_RELEASE ? Pt_SLIDER_RELEASED : Pt_SLIDER_DRAGGED;
  if (ev->type == Ph_EV_BUT_PRESS) w->armed = true;
  if (ev->type == Ph_EV_BUT_RELEASE) w->armed = false;
  // The armed flag is settled before this call because the call runs the program's callback, and
  // the widget is not used afterwards.
  setGauge(w, v, subtype, ev);
  return true;
}

void numericInit(PtWidget_t* w) {
  res(w, Pt_ARG_FILL_COLOR).l = 0xFFFFFF;
  res(w, Pt_ARG_BEVEL_WIDTH).l = 1;
  res(w, Pt_ARG_OUTLINE_COLOR).l = 0x606060;
  res(w, Pt_ARG_HORIZONTAL_ALIGNMENT).l = Pt_RIGHT;
  // Numeric resources carry an integer and a floating value side by side, and both are filled in
  // here. The default limits are those of a signed 32-bit integer.
  auto& inc = res(w, Pt_ARG_NUMERIC_INCREMENT);
  inc.l = 1;
  inc.d = 1;
  auto& lo = res(w, Pt_ARG_NUMERIC_MIN);
  lo.d = -2147483648.0;
  lo.l = long(lo.d);
  auto& hi = res(w, Pt_ARG_NUMERIC_MAX);
  hi.d = 2147483647.0;
  hi.l = long(hi.d);
}

// Overrides the floating halves set by numericInit and adds a precision of two digits. The integer
// halves keep what numericInit gave them, so this has to run after it.
void numericFloatInit(PtWidget_t* w) {
  res(w, Pt_ARG_NUMERIC_PRECISION).l = 2;
  res(w, Pt_ARG_NUMERIC_MIN).d = -1e9;
  res(w, Pt_ARG_NUMERIC_MAX).d = 1e9;
  res(w, Pt_ARG_NUMERIC_INCREMENT).d = 0.1;
}

std::string numericText(PtWidget_t* w) {
  return resString(w, Pt_ARG_NUMERIC_PREFIX) + numericShownDigits(w) + resString(w, Pt_ARG_NUMERIC_SUFFIX);
}

void numericDraw(PtWidget_t* w) {
  basicDraw(w);
  // The width of the arrow strip at the right edge. numericEvent tests for the same 14 pixels, so
  // the two must change together or clicks will miss the drawn arrows.
  int aw = 14;
  int x = w->area.pos.x, y = w->area.pos.y, bw = w->area.size.w, bh = w->area.size.h;
  drawAlignedText(w, numericText(w), x + 2, y, bw - aw - 6, bh, Pt_RIGHT, 2,
                  PgColor_t(resLong(w, Pt_ARG_COLOR, 0)));
  int ax = x + bw - aw;
  fill(ax, y + 1, aw - 1, bh - 2, 0xC8C8C8);
  bevel(ax, y + 1, aw - 1, bh / 2 - 1, 1, true);
  bevel(ax, y + bh / 2, aw - 1, bh / 2 - 1, 1, true);
  PgSetStrokeColor(Pg_BLACK);
  // Both triangles have their base near the middle and their tip towards the outer edge. In a
  // widget 24 high the upper one runs from 9 up to 3 and the lower one from 15 down to 20.
  PhPoint_t up[3] = {{short(ax + 3), short(y + bh / 2 - 3)}, {short(ax + aw - 5), short(y + bh / 2 - 3)},
                     {short(ax + (aw - 2) / 2), short(y + 3)}};
  PhPoint_t dn[3] = {{short(ax + 3), short(y + bh / 2 + 3)}, {short(ax + aw - 5), short(y + bh / 2 + 3)},
                     {short(ax + (aw - 2) / 2), short(y + bh - 4)}};
  PgSetFillColor(Pg_BLACK);
  PgDrawPolygon(up, 3, nullptr, Pg_DRAW_FILL | Pg_CLOSED);
  PgDrawPolygon(dn, 3, nullptr, Pg_DRAW_FILL | Pg_CLOSED);
}

// Text still being typed is committed first, so the step starts from that number and not from the
// older stored value. Committing is given the event and can end in the widget being destroyed,
// hence the check before the widget is used again.
void numericStep(PtWidget_t* w, int dir, PhEvent_t* ev) {
  numericCommit(w, ev);
  if (w->destroyed) return;
  numericApply(w, resDouble(w, Pt_ARG_NUMERIC_VALUE, 0) + dir * numericStepSize(w), ev);
}

bool numericEvent(PtWidget_t* w, PhEvent_t* ev) {
  if (ev->type == Ph_EV_KEY) {
    auto& k = ev->data.key;
    if (!PkIsKeyDown(k.key_flags)) return false;
    if (k.key_sym == Pk_Up) numericStep(w, 1, ev);
    else if (k.key_sym == Pk_Down) numericStep(w, -1, ev);
    else if (k.key_sym == Pk_Return || k.key_sym == Pk_KP_Enter) {
      // Applied; the key goes on to the dialog, whose Enter then reads the new value.
      numericCommit(w, ev);
      return false;
    } else if (k.key_mods & (Pk_KM_Ctrl | Pk_KM_Alt | Pk_KM_FrontPanel)) return false;
    else return numericTypedKey(w, k);
    return true;
  }
  // A release is claimed although nothing is done with it, as its press was handled here; other
  // non-key events are left alone.
  if (ev->type != Ph_EV_BUT_PRESS) return ev->type == Ph_EV_BUT_RELEASE;
  PhPoint_t o = absOrigin(w);
  int lx = ev->data.ptr.pos.x - o.x, ly = ev->data.ptr.pos.y - o.y;
  PtContainerGiveFocus(w, ev);
  // Only the arrow strip steps the value, its upper half up and its lower half down. In a widget
  // 24 high, row 11 increments and row 12 decrements. A press elsewhere just takes the focus.
  if (lx >= w->area.size.w - 14) numericStep(w, ly < w->area.size.h / 2 ? 1 : -1, ev);
  return true;
}

void clockDraw(PtWidget_t* w) {
  basicDraw(w);
  int h, m, s;
  // The time comes from the first source available. Setting any one of hour, minute and second is
  // enough to use those fields, with the others taken as 0; next comes a non-negative number of
  // seconds; failing both, the local time of day.
  if (findRes(w, Pt_ARG_CLOCK_HOUR) || findRes(w, Pt_ARG_CLOCK_MINUTE) || findRes(w, Pt_ARG_CLOCK_SECOND)) {
    h = int(resLong(w, Pt_ARG_CLOCK_HOUR, 0));
    m = int(resLong(w, Pt_ARG_CLOCK_MINUTE, 0));
    s = int(resLong(w, Pt_ARG_CLOCK_SECOND, 0));
  } else if (resLong(w, Pt_ARG_CLOCK_TIME, -1) >= 0) {
    long t = resLong(w, Pt_ARG_CLOCK_TIME, 0);
    // The hours wrap at a day: 3725 seconds shows as 01:02:05, and 90000 as 01:00:00.
    h = int(t / 3600 % 24);
    m = int(t / 60 % 60);
    s = int(t % 60);
  } else {
    time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    h = tmv.tm_hour;
    m = tmv.tm_min;
    s = tmv.tm_sec;
  }
  char buf[16];
  snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  drawAlignedText(w, buf, w->area.pos.x + 2, w->area.pos.y, w->area.size.w - 4, w->area.size.h,
                  resLong(w, Pt_ARG_HORIZONTAL_ALIGNMENT, Pt_CENTER), 2, PgColor_t(resLong(w, Pt_ARG_COLOR, 0)));
}

void clockInit(PtWidget_t* w) { res(w, Pt_ARG_HORIZONTAL_ALIGNMENT).l = Pt_CENTER; }

void graphicInit(PtWidget_t* w) {
  res(w, Pt_ARG_LINE_WIDTH).l = 1;
  res(w, Pt_ARG_COLOR).l = Pg_BLACK;
  res(w, Pt_ARG_FILL_COLOR).l = long(Pg_TRANSPARENT);
}

void lineDraw(PtWidget_t* w) {
  PgColor_t c = PgColor_t(resLong(w, Pt_ARG_COLOR, 0));
  PgSetStrokeColor(c);
  PgSetStrokeWidth(int(resLong(w, Pt_ARG_LINE_WIDTH, 1)));
  int x = w->area.pos.x, y = w->area.pos.y;
  auto* pts = findRes(w, Pt_ARG_POINTS);
  // Points are relative to the widget's position, and at least two are needed to make a segment.
  // Otherwise the line runs through the middle of the area along its longer side, horizontally
  // when the area is square.
  if (pts && pts->pts.size() >= 2) {
    for (size_t i = 1; i < pts->pts.size(); ++i)
      PgDrawILine(x + pts->pts[i - 1].x, y + pts->pts[i - 1].y, x + pts->pts[i].x, y + pts->pts[i].y);
  } else if (w->area.size.h <= w->area.size.w) {
    PgDrawILine(x, y + (w->area.size.h - 1) / 2, x + w->area.size.w - 1, y + (w->area.size.h - 1) / 2);
  } else {
    PgDrawILine(x + (w->area.size.w - 1) / 2, y, x + (w->area.size.w - 1) / 2, y + w->area.size.h - 1);
  }
  PgSetStrokeWidth(1);
}

void rectDraw(PtWidget_t* w) {
  int x = w->area.pos.x, y = w->area.pos.y;
  // The fill goes first so that the border stays visible on top of it. Either colour may be
  // transparent, which leaves that part out.
  fill(x, y, w->area.size.w, w->area.size.h, PgColor_t(resLong(w, Pt_ARG_FILL_COLOR, long(Pg_TRANSPARENT))));
  outline(x, y, w->area.size.w, w->area.size.h, PgColor_t(resLong(w, Pt_ARG_COLOR, 0)),
          int(resLong(w, Pt_ARG_LINE_WIDTH, 1)));
}

void polygonDraw(PtWidget_t* w) {
  auto* pts = findRes(w, Pt_ARG_POINTS);
  if (!pts || pts->pts.empty()) return;
  PhPoint_t pos = w->area.pos;
  PgSetFillColor(PgColor_t(resLong(w, Pt_ARG_FILL_COLOR, long(Pg_TRANSPARENT))));
  PgSetStrokeColor(PgColor_t(resLong(w, Pt_ARG_COLOR, 0)));
  PgSetStrokeWidth(int(resLong(w, Pt_ARG_LINE_WIDTH, 1)));
  // The points are stored relative to the widget, so its position is passed as the offset and the
  // stored points stay unchanged when the widget moves.
  PgDrawPolygon(pts->pts.data(), int(pts->pts.size()), &pos, Pg_DRAW_FILL_STROKE | Pg_CLOSED);
  PgSetStrokeWidth(1);
}

void gridDraw(PtWidget_t* w) {
  basicDraw(w);
  PgSetStrokeColor(PgColor_t(resLong(w, Pt_ARG_COLOR, 0)));
  PgSetStrokeWidth(1);
  int x = w->area.pos.x, y = w->area.pos.y, gw = w->area.size.w - 1, gh = w->area.size.h - 1;
  long nh = resLong(w, Pt_ARG_GRID_HORIZONTAL, 0), nv = resLong(w, Pt_ARG_GRID_VERTICAL, 0);
  // The count is of intervals, so one line more is drawn, with both edges included: 4 intervals in
  // a height of 101 give lines at 0, 25, 50, 75 and 100. Testing nh inside the condition stops the
  // loop before the division when the count is 0; the vertical lines work the same way.
  for (long i = 0; i <= nh && nh > 0; ++i) {
    int yy = y + int(gh * i / nh);
    PgDrawILine(x, yy, x + gw, yy);
  }
  for (long i = 0; i <= nv && nv > 0; ++i) {
    int xx = x + int(gw * i / nv);
    PgDrawILine(xx, y, xx, y + gh);
  }
}

void imageAreaDraw(PtWidget_t* w) {
  basicDraw(w);
  auto* img = findRes(w, Pt_ARG_IMAGEAREA_IMAGE);
  if (img && img->img.image) PgDrawPhImage(&w->area.pos, &img->img, 0);
}

void menuInit(PtWidget_t* w) {
  res(w, Pt_ARG_FILL_COLOR).l = 0xC0C0C0;
  res(w, Pt_ARG_BEVEL_WIDTH).l = 1;
  w->area.size = PhDim_t{10, 10};
}

void menuButtonInit(PtWidget_t* w) {
  res(w, Pt_ARG_FILL_COLOR).l = 0xC0C0C0;
  res(w, Pt_ARG_BEVEL_WIDTH).l = 1;
  res(w, Pt_ARG_HORIZONTAL_ALIGNMENT).l = Pt_LEFT;
}

void containerInit(PtWidget_t*) {}

void scrollInit(PtWidget_t* w) { res(w, Pt_ARG_SCROLL_AREA_POS).pt = PhPoint_t{0, 0}; }

void groupInit(PtWidget_t*) {}

// A toggle pressed by click or key changes state, except the set one of an
// exclusive group: the group keeps one choice, and setting one clears the others.
void pressToggle(PtWidget_t* w) {
  const bool exclusive = w->parent && (resLong(w->parent, Pt_ARG_GROUP_FLAGS, 0) & Pt_GROUP_EXCLUSIVE);
  // The second Pt_SET is the mask, which limits the change to that one flag and leaves the
  // widget's other flags as they are.
  if (!(exclusive && (w->flags & Pt_SET))) PtSetResource(w, Pt_ARG_FLAGS, (w->flags & Pt_SET) ? 0 : Pt_SET, Pt_SET);
}

// Buttons and toggles: arm on press, activate on release inside.
bool buttonEvent(PtWidget_t* w, PhEvent_t* ev) {
  if (ev->type == Ph_EV_KEY) {
    auto& k = ev->data.key;
    // Only the first key-down counts, so holding the key does not activate the button again and
    // again.
    if (!PkIsFirstDown(k.key_flags)) return false;
    if (k.key_sym != Pk_Return && k.key_sym != Pk_KP_Enter && k.key_sym != ' ') return false;
    // The toggle changes before the callbacks run, so they see the new state. Activation by key
    // passes no callback data, unlike activation by pointer below, so a handler must be ready for
    // a null pointer.
    if (PtWidgetIsClass(w, PtToggleButton)) pressToggle(w);
    invoke(w, Pt_CB_ACTIVATE, 0, ev, nullptr);
    return true;
  }
  if (ev->type == Ph_EV_BUT_PRESS) {
    w->armed = true;
    damageWidget(w);
    invoke(w, Pt_CB_ARM, 0, ev, nullptr);
    return true;
  }
  if (ev->type == Ph_EV_BUT_RELEASE) {
    // The old flag is kept because a release only counts when the press began on this button; a
    // release without it is claimed but runs no callbacks.
    bool was = w->armed;
    w->armed = false;
    damageWidget(w);
    if (!was) return true;
    invoke(w, Pt_CB_DISARM, 0, ev, nullptr);
    // The disarm callback may have destroyed the widget, so this is checked before its area or
    // class is looked at.
    if (w->destroyed) return true;
    PhRect_t r = absRect(w);
    auto& p = ev->data.ptr.pos;
    // The rectangle's edges are inclusive. Letting go outside cancels the activation, though the
    // disarm callback has already run, so each arm still gets its disarm.
    if (p.x < r.ul.x || p.x > r.lr.x || p.y < r.ul.y || p.y > r.lr.y) return true;
    if (PtWidgetIsClass(w, PtToggleButton)) pressToggle(w);
    // Built after pressToggle so that it reports the new state, 1 for set and 0 for clear. The
    // chosen toggle of an exclusive group stays set and reports 1 again.
    PtBasicCallback_t cb{(w->flags & Pt_SET) ? 1 : 0};
    invoke(w, Pt_CB_ACTIVATE, 0, ev, &cb);
    return true;
  }
  return false;
}

// Each record gives the name, superclass, flags, whether it is a container class, and then the
// init, draw and event functions. PtWidget alone has no draw function; code looking for one climbs
// the superclass links until it finds it.
PtWidgetClass_t kWidget{"PtWidget", nullptr, 0, false, nullptr, nullptr, nullptr};
PtWidgetClass_t kBasic{"PtBasic", &kWidget, 0, false, basicInit, basicDraw, nullptr};
PtWidgetClass_t kContainer{"PtContainer", &kBasic, 0, true, containerInit, basicDraw, nullptr};
PtWidgetClass_t kWindow{"PtWindow", &kContainer, 0, true, windowInit, basicDraw, nullptr};
PtWidgetClass_t kPane{"PtPane", &kContainer, 0, true, paneInit, paneDraw, nullptr};
PtWidgetClass_t kGroup{"PtGroup", &kContainer, 0, true, groupInit, basicDraw, nullptr};
PtWidgetClass_t kScroll{"PtScrollContainer", &kContainer, 0, true, scrollInit, basicDraw, nullptr};
PtWidgetClass_t kOS{"PtOSContainer", &kContainer, 0, true, containerInit, basicDraw, nullptr};
PtWidgetClass_t kLabel{"PtLabel", &kBasic, 0, false, labelInit, labelDraw, nullptr};
PtWidgetClass_t kButton{"PtButton", &kLabel, Pt_SELECTABLE | Pt_GETS_FOCUS, false, buttonInit, buttonDraw,
                      buttonEvent};
// Toggles share the button's event function, which tells them apart by class, and differ in their
// defaults and drawing.
PtWidgetClass_t kToggle{"PtToggleButton", &kButton, Pt_SELECTABLE | Pt_TOGGLE | Pt_GETS_FOCUS, false, toggleInit,
                      toggleDraw, buttonEvent};
PtWidgetClass_t kMenuButton{"PtMenuButton", &kButton, Pt_SELECTABLE, false, menuButtonInit, buttonDraw,
                          menuButtonEvent};
PtWidgetClass_t kMenu{"PtMenu", &kContainer, 0, true, menuInit, basicDraw, nullptr};
PtWidgetClass_t kText{"PtText", &kLabel, Pt_SELECTABLE | Pt_GETS_FOCUS, false,
                    [](PtWidget_t* w) {
                      res(w, Pt_ARG_FILL_COLOR).l = 0xFFFFFF;
                      res(w, Pt_ARG_BEVEL_WIDTH).l = 1;
                      res(w, Pt_ARG_OUTLINE_COLOR).l = 0x606060;
                      res(w, Pt_ARG_TEXT_FLAGS).l = Pt_EDITABLE | Pt_CURSOR_VISIBLE;
                    },
                    textDraw, textEvent};
PtWidgetClass_t kMultiText{"PtMultiText", &kText, Pt_SELECTABLE | Pt_GETS_FOCUS, false,
                         [](PtWidget_t* w) { res(w, Pt_ARG_VERTICAL_ALIGNMENT).l = Pt_TOP; }, multiTextDraw,
                         textEvent};
PtWidgetClass_t kComboBox{"PtComboBox", &kBasic, Pt_SELECTABLE | Pt_GETS_FOCUS, false,
                        [](PtWidget_t* w) {
                          res(w, Pt_ARG_TEXT_FLAGS).l = 0;  // chosen from the list unless made editable
                          res(w, Pt_ARG_FILL_COLOR).l = 0xFFFFFF;
                          res(w, Pt_ARG_BEVEL_WIDTH).l = 1;
                          res(w, Pt_ARG_OUTLINE_COLOR).l = 0x606060;
                        },
                        comboDraw, comboEvent};
PtWidgetClass_t kList{"PtList", &kBasic, Pt_SELECTABLE | Pt_GETS_FOCUS, false,
                    [](PtWidget_t* w) {
                      res(w, Pt_ARG_FILL_COLOR).l = 0xFFFFFF;
                      res(w, Pt_ARG_BEVEL_WIDTH).l = 1;
                      res(w, Pt_ARG_OUTLINE_COLOR).l = 0x606060;
                      res(w, Pt_ARG_TOP_ITEM_POS).l = 1;
                    },
                    listDraw, listEvent};
PtWidgetClass_t kNumInt{"PtNumericInteger", &kBasic, Pt_SELECTABLE | Pt_GETS_FOCUS, false, numericInit,
                      numericDraw, numericEvent};
PtWidgetClass_t kNumFloat{"PtNumericFloat", &kBasic, Pt_SELECTABLE | Pt_GETS_FOCUS, false,
                        [](PtWidget_t* w) {
                          // The superclass here is PtBasic, not PtNumericInteger, so the common
                          // numeric defaults are called explicitly. The order matters, as the
                          // second call overwrites part of what the first one set.
                          numericInit(w);
                          numericFloatInit(w);
                        },
                        numericDraw, numericEvent};
PtWidgetClass_t kSlider{"PtSlider", &kBasic, Pt_SELECTABLE | Pt_GETS_FOCUS, false, sliderInit, sliderDraw,
                      sliderEvent};
PtWidgetClass_t kProgress{"PtProgress", &kBasic, 0, false, progressInit, progressDraw, progressEvent};
PtWidgetClass_t kGauge{"PtGauge", &kProgress, 0, false, nullptr, progressDraw, nullptr};
PtWidgetClass_t kClock{"PtClock", &kLabel, 0, false, clockInit, clockDraw, nullptr};
PtWidgetClass_t kRaw{"PtRaw", &kBasic, 0, false, nullptr, basicDraw, nullptr};
PtWidgetClass_t kLine{"PtLine", &kBasic, 0, false, graphicInit, lineDraw, nullptr};
PtWidgetClass_t kRect{"PtRect", &kBasic, 0, false, graphicInit, rectDraw, nullptr};
PtWidgetClass_t kPolygon{"PtPolygon", &kBasic, 0, false, graphicInit, polygonDraw, nullptr};
PtWidgetClass_t kGrid{"PtGrid", &kBasic, 0, false, graphicInit, gridDraw, nullptr};
PtWidgetClass_t kTrend{"PtTrend", &kBasic, 0, false,
                     [](PtWidget_t* w) {
                       res(w, Pt_ARG_FILL_COLOR).l = 0x000000;
                       res(w, Pt_ARG_TREND_COLOR).l = 0x00FF00;
                       res(w, Pt_ARG_TREND_MIN).l = 0;
                       res(w, Pt_ARG_TREND_MAX).l = 255;
                       res(w, Pt_ARG_TREND_INC).l = 1;
                       res(w, Pt_ARG_GRID_COLOR).l = 0x404040;
                     },
                     trendDraw, nullptr};
PtWidgetClass_t kImageArea{"PtImageArea", &kBasic, 0, false, nullptr, imageAreaDraw, nullptr};
PtWidgetClass_t kFileSel{"PtFileSel", &kBasic, Pt_SELECTABLE | Pt_GETS_FOCUS, false,
                       [](PtWidget_t* w) {
                         res(w, Pt_ARG_FILL_COLOR).l = 0xFFFFFF;
                         res(w, Pt_ARG_BEVEL_WIDTH).l = 1;
                         res(w, Pt_ARG_OUTLINE_COLOR).l = 0x606060;
                         res(w, Pt_ARG_FS_FILE_PATTERN).s.assign(1, '*');
                       },
                       fsDraw, fsEvent};

// The list PtFindClass searches. A new class has to be added here as well as defined, or it cannot
// be found by name.
const PtWidgetClass_t* const kAll[] = {&kWidget, &kBasic, &kContainer, &kWindow, &kPane, &kGroup, &kScroll,
                                     &kOS, &kLabel, &kButton, &kToggle, &kMenuButton, &kMenu, &kText,
                                     &kMultiText, &kComboBox, &kList, &kNumInt, &kNumFloat, &kSlider,
                                     &kProgress, &kGauge, &kClock, &kRaw, &kLine, &kRect, &kPolygon, &kGrid,
                                     &kTrend, &kImageArea, &kFileSel};

}  // namespace

namespace gui {

// Whether the widget's own drawing covers every pixel of its area: an opaque
// fill first, then what stands on it. A raw widget shows its backing, whose
// pixels may be transparent until its draw function has painted them all.
bool paintsWholeArea(PtWidget_t* w) {
  // A raw widget is judged by its backing alone: it must exist and be marked opaque.
  if (PtWidgetIsClass(w, PtRaw)) return w->backing && w->backing_opaque;
  const PtWidgetClass_t* c = w->cls;
  while (c && !c->draw) c = c->super;
  // Only these three draw functions are accepted, each of which starts by filling the whole area
  // through basicDraw. For any other the answer is false even when it fills its background too, as
  // with buttonDraw, so a new draw function is not taken as covering until it is added here.
  if (!c || (c->draw != basicDraw && c->draw != paneDraw && c->draw != labelDraw)) return false;
  // Even an accepted draw function covers nothing behind it when the fill colour is transparent.
  return PgColor_t(resLong(w, Pt_ARG_FILL_COLOR, long(Pg_TRANSPARENT))) != Pg_TRANSPARENT;
}

}  // namespace gui

// The class records are private to this file, and the rest of the program refers to them through
// these constant pointers. They hold plain addresses, so they are ready before any dynamic
// initialisation runs.
PtWidgetClassRef_t* const PtWidget = &kWidget;
PtWidgetClassRef_t* const PtBasic = &kBasic;
PtWidgetClassRef_t* const PtContainer = &kContainer;
PtWidgetClassRef_t* const PtWindow = &kWindow;
PtWidgetClassRef_t* const PtPane = &kPane;
PtWidgetClassRef_t* const PtGroup = &kGroup;
PtWidgetClassRef_t* const PtScrollContainer = &kScroll;
PtWidgetClassRef_t* const PtOSContainer = &kOS;
PtWidgetClassRef_t* const PtLabel = &kLabel;
PtWidgetClassRef_t* const PtButton = &kButton;
PtWidgetClassRef_t* const PtToggleButton = &kToggle;
PtWidgetClassRef_t* const PtMenuButton = &kMenuButton;
PtWidgetClassRef_t* const PtMenu = &kMenu;
PtWidgetClassRef_t* const PtComboBox = &kComboBox;
PtWidgetClassRef_t* const PtList = &kList;
PtWidgetClassRef_t* const PtText = &kText;
PtWidgetClassRef_t* const PtMultiText = &kMultiText;
PtWidgetClassRef_t* const PtNumericInteger = &kNumInt;
PtWidgetClassRef_t* const PtNumericFloat = &kNumFloat;
PtWidgetClassRef_t* const PtSlider = &kSlider;
PtWidgetClassRef_t* const PtProgress = &kProgress;
PtWidgetClassRef_t* const PtGauge = &kGauge;
PtWidgetClassRef_t* const PtClock = &kClock;
PtWidgetClassRef_t* const PtRaw = &kRaw;
PtWidgetClassRef_t* const PtLine = &kLine;
PtWidgetClassRef_t* const PtRect = &kRect;
PtWidgetClassRef_t* const PtPolygon = &kPolygon;
PtWidgetClassRef_t* const PtGrid = &kGrid;
PtWidgetClassRef_t* const PtTrend = &kTrend;
PtWidgetClassRef_t* const PtImageArea = &kImageArea;
PtWidgetClassRef_t* const PtFileSel = &kFileSel;

// Names must match exactly, including case. A null name and an unknown one both give nullptr.
PtWidgetClassRef_t* PtFindClass(const char* name) {
  if (!name) return nullptr;
  for (auto* c : kAll)
    if (strcmp(c->name, name) == 0) return c;
  return nullptr;
}

// A null class gives an empty string rather than a null pointer, so the result can be used as text
// directly.
const char* PtClassName(PtWidgetClassRef_t* cls) { return cls ? cls->name : ""; }

// The search begins at cls itself and climbs until a class has a draw function; that one runs and
// the search ends, so looks are not layered. To draw a parent's look, the caller passes the parent
// class. A null class, or PtWidget itself, draws nothing.
void PtSuperClassDraw(PtWidgetClassRef_t* cls, PtWidget_t* w, PhTile_t*) {
  for (auto* c = cls; c; c = c->super)
    if (c->draw) {
      // A class's look may paint anywhere inside the clip.
      if (ds().track) notePainted(ds().clip);
      c->draw(w);
      return;
    }
}
