// Rendering: each window paints into its own surface; damaged rectangles are
// redrawn widget by widget; raw widgets paint into their own backing surface
// so a damage adds to their previous pixels; windows are then composed into
// the screen frame buffer, which the display shows: only the rectangles that
// changed, at most once a refresh of the display.
#include <algorithm>
#include <cstring>

#include "platform/gui/display.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"

namespace gui {

namespace {

// Screen rectangles changed since they were last composed, and those
// composed but not yet shown by the display.
std::vector<PhRect_t>& screenDamageList() {
  static std::vector<PhRect_t> l;
  return l;
}
std::vector<PhRect_t>& unpresentedList() {
  static std::vector<PhRect_t> l;
  return l;
}
// The loop-clock time before which the display is not shown again.
int64_t& nextPresentNs() {
  static int64_t t = 0;
  return t;
}

// A sweep damages a few columns of each pane a frame, and a beat the index
// labels of every gate: some twenty rectangles, kept apart so that the
// screen between them is neither composed nor shown again.
constexpr size_t kScreenRects = 32;
constexpr size_t kWindowRects = 32;

int64_t area(const PhRect_t& r) { return emptyRect(r) ? 0 : int64_t(r.lr.x - r.ul.x + 1) * (r.lr.y - r.ul.y + 1); }

constexpr PgColor_t kDesktop = 0x303040;

// Copies w x h pixels from (fx, fy) of one image surface to (tx, ty) of
// another, both of 32-bit pixels, within both. Opaque pixels need no
// blending, and for the few columns of a live sweep cairo's path and clip
// work cost more than the copy.
void copyPixels(cairo_surface_t* from, int fx, int fy, cairo_surface_t* to, int tx, int ty, int w, int h) {
  const int fw = cairo_image_surface_get_width(from), fh = cairo_image_surface_get_height(from);
  const int tw = cairo_image_surface_get_width(to), th = cairo_image_surface_get_height(to);
  const int left = std::max({0, -fx, -tx}), top = std::max({0, -fy, -ty});
  fx += left;
  tx += left;
  fy += top;
  ty += top;
  w = std::min({w - left, fw - fx, tw - tx});
  h = std::min({h - top, fh - fy, th - ty});
  if (w <= 0 || h <= 0) return;
  cairo_surface_flush(from);
  cairo_surface_flush(to);
  const unsigned char* src = cairo_image_surface_get_data(from);
  unsigned char* dst = cairo_image_surface_get_data(to);
  if (!src || !dst) return;
  const int fs = cairo_image_surface_get_stride(from), ts = cairo_image_surface_get_stride(to);
  for (int y = 0; y < h; ++y)
    std::memcpy(dst + size_t(ty + y) * size_t(ts) + size_t(tx) * 4, src + size_t(fy + y) * size_t(fs) + size_t(fx) * 4,
                size_t(w) * 4);
  cairo_surface_mark_dirty_rectangle(to, tx, ty, w, h);
}

// Whether every pixel of an ARGB surface is opaque.
bool opaqueSurface(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const unsigned char* base = cairo_image_surface_get_data(s);
  if (!base) return false;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(base + size_t(y) * size_t(stride));
    uint32_t all = 0xFF000000u;
    for (int x = 0; x < w; ++x) all &= row[x];
    if ((all & 0xFF000000u) != 0xFF000000u) return false;
  }
  return true;
}

// Runs the raw widget's draw function over its backing; returns the part of
// the widget to show again (widget pixels): what the function painted, or
// all of it when the widget was damaged whole.
PhRect_t runRawDraw(PtWidget_t* w) {
  int bw = std::max<int>(1, w->area.size.w), bh = std::max<int>(1, w->area.size.h);
  const PhRect_t whole{{0, 0}, {short(bw - 1), short(bh - 1)}};
  if (!w->backing) {
    w->backing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
    w->backing_opaque = false;
    w->raw_dirty = true;
    w->raw_whole = true;
  }
  if (!w->raw_dirty) return PhRect_t{{0, 0}, {-1, -1}};
  w->raw_dirty = false;
  PhPoint_t ao = absOrigin(w);
  beginDraw(w->backing, -w->area.pos.x, -w->area.pos.y, whole, windowOf(w), ao);
  ds().track = !w->raw_whole;
  PhTile_t tile{{w->area.pos, {short(w->area.pos.x + bw - 1), short(w->area.pos.y + bh - 1)}}, nullptr};
  auto* s = findRes(w, Pt_ARG_RAW_DRAW_F);
  auto fn = s ? reinterpret_cast<PtRawDrawF_t>(s->ptr) : nullptr;
  if (fn) fn(w, &tile);
  else PtSuperClassDraw(PtBasic, w, &tile);
  const PhRect_t shown = w->raw_whole ? whole : ds().painted;
  const bool wasWhole = w->raw_whole;
  w->raw_whole = false;
  clipStack().clear();
  endDraw();
  if (wasWhole && !w->backing_opaque) w->backing_opaque = opaqueSurface(w->backing);
  return shown;
}

// Whether w is top or shown under it: realized itself and every widget between.
bool realizedUnder(PtWidget_t* w, PtWidget_t* top) {
  for (; w; w = w->parent) {
    if (!w->realized || w->destroyed) return false;
    if (w == top) return true;
  }
  return false;
}

// Raw widgets shown under w draw what is new into their backing. Only the raw
// widgets are visited: a render runs at every column, and walking every
// widget of the window for the few raw ones cost more than their drawing.
void prepareRaws(PtWidget_t* w) {
  if (!w->realized) return;
  const auto& raws = rawWidgets();
  // By index: a draw function may make a raw widget, which is then seen too.
  for (size_t i = 0; i < raws.size(); ++i) {
    PtWidget_t* r = raws[i];
    if ((r->raw_dirty || !r->backing) && realizedUnder(r, w)) {
      const PhRect_t shown = runRawDraw(r);
      if (!emptyRect(shown)) {
        const PhRect_t at = absRect(r);
        damageRect(windowOf(r), PhRect_t{{short(at.ul.x + shown.ul.x), short(at.ul.y + shown.ul.y)},
                                         {short(at.ul.x + shown.lr.x), short(at.ul.y + shown.lr.y)}});
      }
    }
  }
}

bool containsRect(const PhRect_t& outer, const PhRect_t& inner) {
  return outer.ul.x <= inner.ul.x && outer.ul.y <= inner.ul.y && outer.lr.x >= inner.lr.x &&
         outer.lr.y >= inner.lr.y;
}

// Where a child stands, from its parent's child origin o.
PhRect_t childRect(const PtWidget_t* c, PhPoint_t o) {
  return PhRect_t{{short(o.x + c->area.pos.x), short(o.y + c->area.pos.y)},
                  {short(o.x + c->area.pos.x + c->area.size.w - 1), short(o.y + c->area.pos.y + c->area.size.h - 1)}};
}

// Whether one of w's children from the first-th on is shown over the whole of
// vis and paints all of it: what lies under it there would be painted over (a
// live column repainted the window's and its panes' fills under the spectrum
// that covers them).
bool coveredByChild(PtWidget_t* w, size_t first, const PhRect_t& vis) {
  const PhPoint_t o = childOrigin(w);
  for (size_t i = first; i < w->children.size(); ++i) {
    PtWidget_t* c = w->children[i];
    if (!c->realized || c->destroyed) continue;
    if (containsRect(childRect(c, o), vis) && paintsWholeArea(c)) return true;
  }
  return false;
}

const PtWidgetClass_t* drawingClass(PtWidget_t* w) {
  for (auto* c = w->cls; c; c = c->super)
    if (c->draw) return c;
  return nullptr;
}

}  // namespace

cairo_surface_t* screenSurface() {
  static cairo_surface_t* s = [] {
    auto* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kScreenW, kScreenH);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, ((kDesktop >> 16) & 255) / 255.0, ((kDesktop >> 8) & 255) / 255.0,
                         (kDesktop & 255) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surf;
  }();
  return s;
}

void addDamage(std::vector<PhRect_t>& list, const PhRect_t& r, size_t cap) {
  if (emptyRect(r)) return;
  // The rectangle joins the one it overlaps or extends exactly (the next
  // column of a sweep); beyond the cap, the one whose union grows least.
  size_t best = list.size();
  int64_t bestGrowth = 0;
  bool join = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const PhRect_t& d = list[i];
    const int64_t growth = area(unite(d, r)) - area(d) - area(r) + area(intersect(d, r));
    const bool touches = growth == 0 || !emptyRect(intersect(d, r));
    if (best == list.size() || (touches && !join) || (touches == join && growth < bestGrowth)) {
      best = i;
      bestGrowth = growth;
      join = touches;
    }
  }
  if (best < list.size() && (join || list.size() >= cap)) list[best] = unite(list[best], r);
  else list.push_back(r);
}

PhRect_t screenRect(const PtWidget_t* win) {
  return PhRect_t{win->area.pos, {short(win->area.pos.x + win->area.size.w - 1),
                                  short(win->area.pos.y + win->area.size.h - 1)}};
}

void screenDamage(PhRect_t r) {
  PhRect_t bounds{{0, 0}, {kScreenW - 1, kScreenH - 1}};
  addDamage(screenDamageList(), intersect(r, bounds), kScreenRects);
}

cairo_surface_t* windowSurface(PtWidget_t* win) {
  if (!win) return nullptr;
  if (!win->surface) {
    win->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max<int>(1, win->area.size.w),
                                              std::max<int>(1, win->area.size.h));
    win->damage.clear();
    win->damage.push_back(PhRect_t{{0, 0}, {short(win->area.size.w - 1), short(win->area.size.h - 1)}});
  }
  return win->surface;
}

void damageRect(PtWidget_t* win, PhRect_t r) {
  if (!win || win->destroyed || win->parent) return;
  PhRect_t bounds{{0, 0}, {short(win->area.size.w - 1), short(win->area.size.h - 1)}};
  r = intersect(r, bounds);
  if (emptyRect(r)) return;
  addDamage(win->damage, r, kWindowRects);
  wakeLoop();
}

void damageWidget(PtWidget_t* w) {
  if (!w || w->destroyed) return;
  if (PtWidgetIsClass(w, PtRaw)) w->raw_dirty = w->raw_whole = true;
  if (!visible(w)) return;
  if (!w->parent) {
    damageRect(w, PhRect_t{{0, 0}, {short(w->area.size.w - 1), short(w->area.size.h - 1)}});
    return;
  }
  damageRect(windowOf(w), absRect(w));
}

void drawTree(PtWidget_t* w, const PhRect_t& clip) {
  if (!w->realized || w->destroyed) return;
  auto& d = ds();
  PhRect_t rect = w->parent ? absRect(w)
                            : PhRect_t{{0, 0}, {short(w->area.size.w - 1), short(w->area.size.h - 1)}};
  PhRect_t vis = intersect(rect, clip);
  if (emptyRect(vis)) return;
  const bool opaqueRaw = PtWidgetIsClass(w, PtRaw) && w->backing && w->backing_opaque;
  if (opaqueRaw && w->children.empty() && !(w->flags & Pt_GHOST)) {
    // A live column: the raw widget's pixels as they stand, with no clip to
    // set and nothing of its own drawn over them.
    copyPixels(w->backing, vis.ul.x - rect.ul.x, vis.ul.y - rect.ul.y, d.target, vis.ul.x + d.base_x,
               vis.ul.y + d.base_y, vis.lr.x - vis.ul.x + 1, vis.lr.y - vis.ul.y + 1);
    return;
  }
  PhPoint_t po = w->parent ? childOrigin(w->parent) : PhPoint_t{short(-w->area.pos.x), short(-w->area.pos.y)};
  int save_tx = d.tx, save_ty = d.ty;
  PhRect_t save_clip = d.clip;
  int bx = d.base_x, by = d.base_y;
  d.tx = po.x + bx;
  d.ty = po.y + by;
  d.clip = PhRect_t{{short(vis.ul.x + bx), short(vis.ul.y + by)}, {short(vis.lr.x + bx), short(vis.lr.y + by)}};
  // The context's clip is set only before something is drawn with it: the
  // containers a live column passes through draw nothing of their own.
  if (opaqueRaw) {
    copyPixels(w->backing, vis.ul.x - rect.ul.x, vis.ul.y - rect.ul.y, d.target, vis.ul.x + bx, vis.ul.y + by,
               vis.lr.x - vis.ul.x + 1, vis.lr.y - vis.ul.y + 1);
  } else if (PtWidgetIsClass(w, PtRaw) && w->backing) {
    setCairoClip();
    cairo_save(d.cr);
    cairo_identity_matrix(d.cr);
    cairo_set_source_surface(d.cr, w->backing, rect.ul.x + bx, rect.ul.y + by);
    cairo_rectangle(d.cr, vis.ul.x + bx, vis.ul.y + by, vis.lr.x - vis.ul.x + 1, vis.lr.y - vis.ul.y + 1);
    cairo_fill(d.cr);
    cairo_restore(d.cr);
  } else if (auto* c = drawingClass(w); c && (d.text_out || !coveredByChild(w, 0, vis))) {
    d.stroke = 0;
    d.fill = 0xFFFFFF;
    d.width = 1;
    setCairoClip();
    c->draw(w);
  }
  // Children wholly outside vis are passed over here, their place found from
  // one origin: a live column redraws a few widgets of windows holding hundreds.
  // So is a child under a later sibling that paints all of its part of vis.
  // A printed image keeps every text, which goes to the print apart from the
  // pixels.
  const PhPoint_t co = childOrigin(w);
  for (size_t i = 0; i < w->children.size(); ++i) {
    PtWidget_t* child = w->children[i];
    if (!child->realized) continue;
    const PhRect_t part = intersect(childRect(child, co), vis);
    if (emptyRect(part)) continue;
    if (!d.text_out && coveredByChild(w, i + 1, part)) continue;
    drawTree(child, vis);
  }
  if (PtWidgetIsClass(w, PtScrollContainer)) {
    setCairoClip();
    drawScrollBar(w);
  }
  // Ghosting greys what a widget shows, half over, so that its text still
  // reads at 3:1 (black on the dialogs' grey); one with no fill and no text
  // colour shows nothing and stays invisible.
  const auto invisible = [w] {
    return PgColor_t(resLong(w, Pt_ARG_FILL_COLOR, long(Pg_TRANSPARENT))) == Pg_TRANSPARENT &&
           PgColor_t(resLong(w, Pt_ARG_COLOR, 0)) == Pg_TRANSPARENT;
  };
  if ((w->flags & Pt_GHOST) && !invisible()) {
    setCairoClip();
    cairo_save(d.cr);
    cairo_identity_matrix(d.cr);
    cairo_set_source_rgba(d.cr, kGhostGrey, kGhostGrey, kGhostGrey, kGhostAlpha);
    cairo_rectangle(d.cr, vis.ul.x + bx, vis.ul.y + by, vis.lr.x - vis.ul.x + 1, vis.lr.y - vis.ul.y + 1);
    cairo_fill(d.cr);
    cairo_restore(d.cr);
  }
  d.tx = save_tx;
  d.ty = save_ty;
  d.clip = save_clip;
}

void composeScreen() {
  auto& damage = screenDamageList();
  if (!damage.empty()) {
    cairo_surface_t* scr = screenSurface();
    cairo_t* cr = nullptr;  // for the desktop only
    const auto& wins = topWindows();
    for (const PhRect_t& r : damage) {
      addDamage(unpresentedList(), r, kScreenRects);
      // Window surfaces are opaque: the topmost window over the whole
      // rectangle hides the desktop and every window under it.
      size_t first = 0;
      bool covered = false;
      for (size_t i = wins.size(); i-- > 0 && !covered;)
        if (visible(wins[i]) &&
            containsRect(PhRect_t{wins[i]->area.pos, {short(wins[i]->area.pos.x + wins[i]->area.size.w - 1),
                                                      short(wins[i]->area.pos.y + wins[i]->area.size.h - 1)}},
                         r)) {
          first = i;
          covered = true;
        }
      if (!covered) {
        if (!cr) cr = cairo_create(scr);
        cairo_save(cr);
        cairo_rectangle(cr, r.ul.x, r.ul.y, r.lr.x - r.ul.x + 1, r.lr.y - r.ul.y + 1);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, ((kDesktop >> 16) & 255) / 255.0, ((kDesktop >> 8) & 255) / 255.0,
                             (kDesktop & 255) / 255.0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(scr);
      }
      // Window surfaces hold opaque pixels: each one's part of the
      // rectangle is copied over what lies under it.
      for (size_t i = first; i < wins.size(); ++i) {
        PtWidget_t* win = wins[i];
        if (!visible(win)) continue;
        cairo_surface_t* s = windowSurface(win);
        const PhRect_t at = intersect(
            r, PhRect_t{win->area.pos, {short(win->area.pos.x + win->area.size.w - 1),
                                        short(win->area.pos.y + win->area.size.h - 1)}});
        if (emptyRect(at)) continue;
        copyPixels(s, at.ul.x - win->area.pos.x, at.ul.y - win->area.pos.y, scr, at.ul.x, at.ul.y,
                   at.lr.x - at.ul.x + 1, at.lr.y - at.ul.y + 1);
      }
    }
    damage.clear();
    if (cr) cairo_destroy(cr);
    cairo_surface_flush(scr);
  }
  presentScreen(false);
}

void presentScreen(bool now) {
  auto& pending = unpresentedList();
  if (pending.empty()) return;
  Display& d = display();
  const int64_t t = nowNs();
  // A due time further off than one frame was set on another clock (the
  // virtual one of a test, switched off since): it no longer holds.
  if (!now && t < nextPresentNs() && nextPresentNs() - t <= d.frameNs()) return;
  d.present(screenSurface(), pending);
  pending.clear();
  nextPresentNs() = t + d.frameNs();
}

int64_t presentDueNs() { return unpresentedList().empty() ? 0 : std::max<int64_t>(nextPresentNs(), 1); }

cairo_surface_t* renderWidgetImage(PtWidget_t* w, cairo_t* text_out) {
  renderWindows();
  prepareRaws(w);
  PhRect_t r = w->parent ? absRect(w) : PhRect_t{{0, 0}, {short(w->area.size.w - 1), short(w->area.size.h - 1)}};
  int iw = std::max(1, r.lr.x - r.ul.x + 1), ih = std::max(1, r.lr.y - r.ul.y + 1);
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, iw, ih);
  cairo_t* cr = cairo_create(img);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  beginDraw(img, 0, 0, PhRect_t{{0, 0}, {short(iw - 1), short(ih - 1)}}, windowOf(w), PhPoint_t{0, 0});
  ds().base_x = -r.ul.x;
  ds().base_y = -r.ul.y;
  if (text_out) {
    ds().text_out = text_out;
    cairo_get_matrix(text_out, &ds().text_base);
  }
  // Ancestors are not drawn; the widget's own realization is what counts.
  bool was = w->realized;
  w->realized = true;
  drawTree(w, r);
  w->realized = was;
  endDraw();
  return img;
}

void renderWindows() {
  // Direct drawing in progress is closed first so its pixels are kept.
  endDirectDraw();
  // Scratch lists that keep their storage from one frame to the next, so a
  // frame allocates nothing; a nested render (from a draw function) gets its own.
  static thread_local std::vector<PtWidget_t*> windowsScratch;
  static thread_local std::vector<PhRect_t> rectsScratch;
  static thread_local int depth = 0;
  std::vector<PtWidget_t*> nestedWindows;
  std::vector<PhRect_t> nestedRects;
  auto& windows = depth == 0 ? windowsScratch : nestedWindows;
  auto& rects = depth == 0 ? rectsScratch : nestedRects;
  ++depth;
  windows.assign(topWindows().begin(), topWindows().end());
  for (auto* win : windows) {
    if (!visible(win)) continue;
    windowSurface(win);
    prepareRaws(win);
    if (win->damage.empty()) continue;
    rects.assign(win->damage.begin(), win->damage.end());
    win->damage.clear();
    for (auto& r : rects) {
      beginDraw(win->surface, 0, 0, r, win, PhPoint_t{0, 0});
      drawTree(win, r);
      endDraw();
      screenDamage(PhRect_t{{short(r.ul.x + win->area.pos.x), short(r.ul.y + win->area.pos.y)},
                            {short(r.lr.x + win->area.pos.x), short(r.lr.y + win->area.pos.y)}});
    }
  }
  --depth;
  composeScreen();
}

}  // namespace gui
