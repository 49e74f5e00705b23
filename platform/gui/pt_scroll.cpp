// The scroll container: its offset counts down from the top of what its
// children cover (0 shows their top) and is held within them when shown; a
// vertical bar along its right edge while they are taller than it, paged by
// a press above or below its thumb and scrolled by dragging the thumb; the
// wheel scrolls the container under the pointer.
#include <algorithm>

#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"

namespace gui {

namespace {

constexpr int kBarWidth = 14;
constexpr int kMinThumb = 20;
// Pixels a notch of the wheel scrolls.
constexpr int kWheelStep = 48;
constexpr PgColor_t kTroughColor = 0xD8D8D8, kThumbColor = 0x909090, kThumbEdge = 0x505050;

// The thumb being dragged: its container, where the press was and the offset then.
struct ThumbDrag {
  PtWidget_t* container = nullptr;
  int press_y = 0;
  int offset = 0;
} g_thumb;

// How far below the container's top its children reach, and how far right.
PhDim_t contentSize(PtWidget_t* w) {
  int h = 0, wd = 0;
  for (PtWidget_t* c : w->children) {
    if (!c->realized || c->destroyed) continue;
    h = std::max(h, c->area.pos.y + c->area.size.h);
    wd = std::max(wd, c->area.pos.x + c->area.size.w);
  }
  return PhDim_t{static_cast<unsigned short>(wd), static_cast<unsigned short>(h)};
}

int maxOffsetY(PtWidget_t* w) { return std::max(0, contentSize(w).h - w->area.size.h); }

PhPoint_t storedOffset(PtWidget_t* w) {
  const ResSlot* s = findRes(w, Pt_ARG_SCROLL_AREA_POS);
  return s ? s->pt : PhPoint_t{0, 0};
}

void setOffsetY(PtWidget_t* w, int y) {
  PhPoint_t pos = scrollOffset(w);
  pos.y = static_cast<short>(std::clamp(y, 0, maxOffsetY(w)));
  PtSetResource(w, Pt_ARG_SCROLL_AREA_POS, &pos, 0);
}

// The bar's track and thumb, in the coordinates whose origin is `at` (the
// container's top-left corner there).
struct Bar {
  int x, top, height;    // track
  int thumb_top, thumb_h;
};

bool barOf(PtWidget_t* w, PhPoint_t at, Bar& bar) {
  const int view = w->area.size.h;
  const int content = contentSize(w).h;
  if (content <= view || view <= 0 || w->area.size.w <= kBarWidth) return false;
  const int max = content - view;
  bar.x = at.x + w->area.size.w - kBarWidth;
  bar.top = at.y;
  bar.height = view;
  bar.thumb_h = std::max(kMinThumb, view * view / content);
  bar.thumb_top = bar.top + (view - bar.thumb_h) * scrollOffset(w).y / max;
  return true;
}

}  // namespace

PhPoint_t scrollOffset(PtWidget_t* w) {
  const PhPoint_t pos = storedOffset(w);
  const PhDim_t content = contentSize(w);
  const int max_x = std::max(0, content.w - w->area.size.w);
  return PhPoint_t{static_cast<short>(std::clamp<int>(pos.x, 0, max_x)),
                   static_cast<short>(std::clamp<int>(pos.y, 0, maxOffsetY(w)))};
}

void drawScrollBar(PtWidget_t* w) {
  Bar bar;
  if (!barOf(w, w->area.pos, bar)) return;
  PgSetFillColor(kTroughColor);
  PgDrawIRect(bar.x, bar.top, bar.x + kBarWidth - 1, bar.top + bar.height - 1, Pg_DRAW_FILL);
  PgSetFillColor(kThumbColor);
  PgDrawIRect(bar.x + 2, bar.thumb_top, bar.x + kBarWidth - 3, bar.thumb_top + bar.thumb_h - 1, Pg_DRAW_FILL);
  PgSetStrokeColor(kThumbEdge);
  PgSetStrokeWidth(1);
  PgDrawIRect(bar.x + 2, bar.thumb_top, bar.x + kBarWidth - 3, bar.thumb_top + bar.thumb_h - 1, Pg_DRAW_STROKE);
}

bool scrollContainerPointer(PtWidget_t* w, PhEvent_t* ev) {
  const PhPoint_t p = ev->data.ptr.pos;
  if (ev->type == Ph_EV_WHEEL) {
    setOffsetY(w, scrollOffset(w).y + kWheelStep * static_cast<short>(ev->data.ptr.z));
    return true;
  }
  if (g_thumb.container == w && (ev->type & (Ph_EV_PTR_MOTION_BUTTON | Ph_EV_BUT_RELEASE))) {
    Bar bar;
    if (barOf(w, absOrigin(w), bar) && bar.height > bar.thumb_h) {
      const int per_pixel_num = maxOffsetY(w), per_pixel_den = bar.height - bar.thumb_h;
      setOffsetY(w, g_thumb.offset + (p.y - g_thumb.press_y) * per_pixel_num / per_pixel_den);
    }
    if (ev->type == Ph_EV_BUT_RELEASE) g_thumb = ThumbDrag{};
    return true;
  }
  if (ev->type != Ph_EV_BUT_PRESS) return false;
  Bar bar;
  if (!barOf(w, absOrigin(w), bar) || p.x < bar.x || p.y < bar.top || p.y >= bar.top + bar.height) return false;
  if (p.y < bar.thumb_top) setOffsetY(w, scrollOffset(w).y - w->area.size.h);
  else if (p.y >= bar.thumb_top + bar.thumb_h) setOffsetY(w, scrollOffset(w).y + w->area.size.h);
  else g_thumb = ThumbDrag{w, p.y, scrollOffset(w).y};
  return true;
}

}  // namespace gui
