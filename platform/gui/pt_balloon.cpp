// Balloon help. One balloon at a time: a label made a child of the window of
// the widget it explains (so it never takes the keyboard from that window),
// beside the widget and kept inside the window.
#include "platform/gui/pt_balloon.h"

#include <algorithm>
#include <string>

#include "platform/gui/gui_internal.h"

using namespace gui;

namespace {

struct Balloon {
  PtWidget_t* owner = nullptr;  // the widget under the pointer whose balloon was asked for
  PtWidget_t* label = nullptr;  // the balloon shown
} g_balloon;

bool alive(PtWidget_t* w) {
  if (!w) return false;
  bool found = false;
  forEachWidget([&](PtWidget_t* x) { found |= x == w; });
  return found && !w->destroyed;
}

bool asksBalloon(PtWidget_t* w) {
  for (const auto& c : w->callbacks)
    if (c.kind == Pt_CB_BALLOONS && !c.removed) return true;
  return false;
}

// The widget itself or the nearest parent that has a balloon.
PtWidget_t* balloonOwner(PtWidget_t* w) {
  for (; w; w = w->parent)
    if (asksBalloon(w)) return w;
  return nullptr;
}

PhDim_t balloonSize(const std::string& text, const std::string& font) {
  int w = 0, lines = 0;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    const PhRect_t e = textExtent(text.substr(start, nl == std::string::npos ? nl : nl - start), font);
    w = std::max(w, e.lr.x - e.ul.x + 1);
    ++lines;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return PhDim_t{static_cast<unsigned short>(w + 10), static_cast<unsigned short>(lines * (fontHeight(font) + 2) + 6)};
}

// Top-left of a balloon of `size` beside `r` (window coordinates): on the
// asked side, on the other side when it would leave the window there, and
// always inside the window.
PhPoint_t balloonPlace(const PhRect_t& r, PhDim_t size, int position, PhDim_t window) {
  constexpr int gap = 4;
  const int w = size.w, h = size.h;
  int x = r.ul.x, y = (r.ul.y + r.lr.y + 1 - h) / 2;
  switch (position) {
    case Pt_BALLOON_LEFT:
      x = r.ul.x - gap - w;
      if (x < 0) x = r.lr.x + 1 + gap;
      break;
    case Pt_BALLOON_TOP:
      y = r.ul.y - gap - h;
      if (y < 0) y = r.lr.y + 1 + gap;
      break;
    case Pt_BALLOON_BOTTOM:
      y = r.lr.y + 1 + gap;
      if (y + h > window.h) y = r.ul.y - gap - h;
      break;
    default:
      x = r.lr.x + 1 + gap;
      if (x + w > window.w) x = r.ul.x - gap - w;
      break;
  }
  x = std::clamp(x, 0, std::max(0, window.w - w));
  y = std::clamp(y, 0, std::max(0, window.h - h));
  return PhPoint_t{short(x), short(y)};
}

}  // namespace

namespace gui {

void pointerOver(PtWidget_t* target) {
  PtWidget_t* owner = balloonOwner(target);
  if (owner == g_balloon.owner && (!owner || alive(owner))) return;
  PtDeflateBalloon();
  g_balloon.owner = owner;
  if (owner && !isEffectivelyBlocked(owner)) invoke(owner, Pt_CB_BALLOONS, 0, nullptr, nullptr);
}

}  // namespace gui

PtWidget_t* PtInflateBalloon(PtWidget_t* window, PtWidget_t* widget, int position, const char* text,
                             const char* font, PgColor_t fill, PgColor_t text_color) {
  if (!widget || !visible(widget)) return nullptr;
  PtWidget_t* win = windowOf(window ? window : widget);
  PtWidget_t* owner = g_balloon.owner ? g_balloon.owner : widget;
  PtDeflateBalloon();
  g_balloon.owner = owner;
  const std::string f = font && *font ? font : "helv10";
  const std::string t = text ? text : "";
  const PhDim_t size = balloonSize(t, f);
  const PhArea_t area{balloonPlace(absRect(widget), size, position, win->area.size), size};
  PtArg_t args[7];
  PtSetArg(&args[0], Pt_ARG_TEXT_STRING, t.c_str(), 0);
  PtSetArg(&args[1], Pt_ARG_TEXT_FONT, f.c_str(), 0);
  PtSetArg(&args[2], Pt_ARG_FILL_COLOR, fill, 0);
  PtSetArg(&args[3], Pt_ARG_COLOR, text_color, 0);
  PtSetArg(&args[4], Pt_ARG_AREA, &area, 0);
  PtSetArg(&args[5], Pt_ARG_BEVEL_WIDTH, 1, 0);
  PtSetArg(&args[6], Pt_ARG_HORIZONTAL_ALIGNMENT, Pt_CENTER, 0);
  PtWidget_t* label = PtCreateWidget(PtLabel, win, 7, args);
  setWidgetName(label, Pt_BALLOON_NAME);
  PtRealizeWidget(label);
  g_balloon.label = label;
  return label;
}

void PtDeflateBalloon() {
  if (alive(g_balloon.label)) PtDestroyWidget(g_balloon.label);
  g_balloon = Balloon{};
}
