/*
 * Draws lines, shapes, text and images through cairo, with the target, clip, translation and
 * colours held in one shared DrawState. A draw pass runs between beginDraw and endDraw, which save
 * and restore that state so that passes can nest. A drawing call outside a pass opens a window's
 * surface through ensureTarget, and it stays open until PgFlush closes it and composes the screen.
 * Shapes are given in translated coordinates, while the clip is kept in target pixels and must be
 * passed on by setCairoClip after a change. Painted areas are noted as damage, and images in
 * memory are made, copied, read and saved here too.
 */
#include "platform/gui/pg_draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gui/gui_internal.h"

namespace gui {

namespace {
struct Saved {
  DrawState st;
};
// States of the enclosing passes, the innermost last.
std::vector<Saved>& stack() {
  static std::vector<Saved> s;
  return s;
}
}  // namespace

DrawState& ds() {
  // The table lives outside the state, which holds only a pointer to it. Saved states therefore
  // share it, and a palette set in a nested pass stays set after endDraw.
  static uint32_t palette[256];
  static DrawState s = [] {
    DrawState d;
    d.palette = palette;
    // Starts as a grey ramp: entry 128 is 0xFF808080.
    for (int i = 0; i < 256; ++i) d.palette[i] = 0xFF000000u | uint32_t(i * 0x010101);
    return d;
  }();
  return s;
}

// Corners are inclusive, so equal corners are one pixel and (0, 0) to (-1, -1) is the usual empty
// rectangle.
bool emptyRect(const PhRect_t& r) { return r.lr.x < r.ul.x || r.lr.y < r.ul.y; }
// Rectangles that do not meet give a result with crossed corners, which emptyRect recognises; test
// it before using the size.
PhRect_t intersect(const PhRect_t& a, const PhRect_t& b) {
  return PhRect_t{{std::max(a.ul.x, b.ul.x), std::max(a.ul.y, b.ul.y)},
                  {std::min(a.lr.x, b.lr.x), std::min(a.lr.y, b.lr.y)}};
}
// An empty side adds nothing, so a union can be built up from an empty rectangle. The result is
// the box round both, with any gap between them.
PhRect_t unite(const PhRect_t& a, const PhRect_t& b) {
  if (emptyRect(a)) return b;
  if (emptyRect(b)) return a;
  return PhRect_t{{std::min(a.ul.x, b.ul.x), std::min(a.ul.y, b.ul.y)},
                  {std::max(a.lr.x, b.lr.x), std::max(a.lr.y, b.lr.y)}};
}

void setCairoClip() {
  auto& d = ds();
  if (!d.cr) return;
  // Skips the work when this context already has the same clip and translation. Whoever makes a
  // new context must clear clip_cr, as it may get the address of one destroyed before and be taken
  // for it.
  if (d.clip_cr == d.cr && d.clip_tx == d.tx && d.clip_ty == d.ty && d.clip_set.ul.x == d.clip.ul.x &&
      d.clip_set.ul.y == d.clip.ul.y && d.clip_set.lr.x == d.clip.lr.x && d.clip_set.lr.y == d.clip.lr.y)
    return;
  d.clip_cr = d.cr;
  d.clip_set = d.clip;
  d.clip_tx = d.tx;
  d.clip_ty = d.ty;
  // The clip is in target pixels, so it is set with no translation in force; the translation for
  // drawing comes after it. An empty clip becomes a rectangle of size 0, which lets nothing
  // through.
  cairo_reset_clip(d.cr);
  cairo_identity_matrix(d.cr);
  cairo_rectangle(d.cr, d.clip.ul.x, d.clip.ul.y, std::max(0, d.clip.lr.x - d.clip.ul.x + 1),
                  std::max(0, d.clip.lr.y - d.clip.ul.y + 1));
  cairo_clip(d.cr);
  cairo_translate(d.cr, d.tx, d.ty);
}

// The clip is in target pixels, and origin is what absolute translations are later measured from.
// Font, text colour and palette carry over from the state before; the other colours and the stroke
// width start afresh. Pair each call with endDraw.
void beginDraw(cairo_surface_t* target, int tx, int ty, const PhRect_t& clip, PtWidget_t* window,
               PhPoint_t origin) {
  auto& d = ds();
  stack().push_back(Saved{d});
  d.target = target;
  d.cr = cairo_create(target);
  d.clip_cr = nullptr;
  cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_NONE);
  d.tx = tx;
  d.ty = ty;
  PhRect_t bounds{{0, 0},
                  {short(cairo_image_surface_get_width(target) - 1),
                   short(cairo_image_surface_get_height(target) - 1)}};
  // PgDrawImage writes pixels straight to memory with the clip as its only bound, so the clip must
  // not reach past the surface.
  d.clip = intersect(clip, bounds);
  d.window = window;
  d.target_origin = origin;
  d.direct = false;
  d.stroke = 0;
  d.width = 1;
  d.fill = 0xFFFFFF;
  d.base_x = d.base_y = 0;
  // A nested target (an off-screen container) keeps its texts in its pixels.
  d.text_out = nullptr;
  d.track = false;
  // Starts empty, so that the first area noted becomes the whole of it.
  d.painted = PhRect_t{{0, 0}, {-1, -1}};
  setCairoClip();
}

// Sends text to the print context, when there is one, in place of the pixels. False means that
// nothing was shown and the caller has to draw it itself.
bool textToPrint(const std::function<void(cairo_t*)>& show) {
  auto& d = ds();
  if (!d.text_out || !d.cr) return false;
  cairo_t* out = d.text_out;
  cairo_save(out);
  // The clip is in target pixels, so it is laid down under the base matrix alone, before the
  // drawing translation is added.
  cairo_set_matrix(out, &d.text_base);
  if (!emptyRect(d.clip)) {
    cairo_rectangle(out, d.clip.ul.x, d.clip.ul.y, d.clip.lr.x - d.clip.ul.x + 1, d.clip.lr.y - d.clip.ul.y + 1);
    cairo_clip(out);
  }
  cairo_matrix_t user, both;
  cairo_get_matrix(d.cr, &user);
  // The drawing matrix applies first and the base matrix after it, taking a point from drawing
  // coordinates to target pixels and on to the print.
  cairo_matrix_multiply(&both, &user, &d.text_base);
  cairo_set_matrix(out, &both);
  double x = 0, y = 0;
  // The point comes back in drawing coordinates, which mean the same place on the output now that
  // its matrix includes the drawing one.
  if (cairo_has_current_point(d.cr)) cairo_get_current_point(d.cr, &x, &y);
  cairo_move_to(out, x, y);
  show(out);
  cairo_restore(out);
  // The text was not drawn here, so its starting point is dropped; left in place it would still be
  // the current point of the next path.
  cairo_new_path(d.cr);
  return true;
}

void endDraw() {
  auto& d = ds();
  if (d.cr) {
    cairo_destroy(d.cr);
    // Pixels must be complete in memory before others read the surface. The surface itself remains
    // the caller's.
    cairo_surface_flush(d.target);
  }
  if (stack().empty()) return;
  // The outer state returns whole, with its record of the clip last set, so its context needs no
  // new clip.
  d = stack().back().st;
  stack().pop_back();
}

// Closes only a context opened by ensureTarget. Within a draw pass direct is false and nothing
// happens.
void endDirectDraw() {
  auto& d = ds();
  if (d.direct && d.cr) {
    cairo_destroy(d.cr);
    d.cr = nullptr;
    d.clip_cr = nullptr;
    d.target = nullptr;
    d.direct = false;
    // The saved clips are in pixels of the target just closed and mean nothing for the next one.
    clipStack().clear();
  }
}

namespace {

// Drawing outside a draw pass goes to the window that the program made the
// current parent (or the front window), straight into its surface.
bool ensureTarget() {
  // Within a pass, or after an earlier direct call, the open context is used again.
  auto& d = ds();
  if (d.cr) return true;
  PtWidget_t* win = nullptr;
  // The current parent is learnt by setting none and then put back, so the program's setting is
  // unchanged.
  if (auto* p = PtSetParentWidget(nullptr)) {
    PtSetParentWidget(p);
    win = windowOf(p);
  }
  if (!win || !visible(win)) {
    auto& wins = topWindows();
    if (wins.empty()) return false;
    win = wins.back();
  }
  auto* surf = windowSurface(win);
  if (!surf) return false;
  d.target = surf;
  d.cr = cairo_create(surf);
  d.clip_cr = nullptr;
  cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_NONE);
  d.window = win;
  d.target_origin = PhPoint_t{0, 0};
  // Direct drawing is held to the window's own area, counted from its corner. Colours, font and
  // translation stay as the program last set them.
  d.clip = PhRect_t{{0, 0}, {short(win->area.size.w - 1), short(win->area.size.h - 1)}};
  d.direct = true;
  setCairoClip();
  return true;
}

// Takes drawing coordinates in either order and adds the translation to get target pixels. The
// margin is at least 3: width 1 widens the area by 3 on each side, width 9 by 9.
void noteDevice(double x1, double y1, double x2, double y2) {
  auto& d = ds();
  if (!d.direct && !d.track) return;
  // Wide strokes and square caps reach past the end points.
  const int m = std::max(3, d.width);
  PhRect_t r{{short(std::min(x1, x2) + d.tx - m), short(std::min(y1, y2) + d.ty - m)},
             {short(std::max(x1, x2) + d.tx + m), short(std::max(y1, y2) + d.ty + m)}};
  notePainted(r);
}

void setSource(PgColor_t c) {
  cairo_set_source_rgb(ds().cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
}

uint32_t argb(PgColor_t c) { return 0xFF000000u | (c & 0xFFFFFF); }

}  // namespace

// Expects target pixels. Only the part inside the clip counts, as nothing outside it was changed.
void notePainted(const PhRect_t& r) {
  auto& d = ds();
  const PhRect_t v = intersect(r, d.clip);
  if (emptyRect(v)) return;
  if (d.direct) directDamage(v);
  if (d.track) d.painted = unite(d.painted, v);
}

// Moves the area from window to screen coordinates by adding the window's position.
void directDamage(const PhRect_t& r) {
  auto& d = ds();
  if (emptyRect(r) || !d.window) return;
  PhPoint_t wp = d.window->area.pos;
  screenDamage(PhRect_t{{short(r.ul.x + wp.x), short(r.ul.y + wp.y)},
                        {short(r.lr.x + wp.x), short(r.lr.y + wp.y)}});
}

}  // namespace gui

using namespace gui;

// Like the other setters here, returns the old value so that the caller can put it back.
PgColor_t PgSetStrokeColor(PgColor_t c) {
  PgColor_t o = ds().stroke;
  ds().stroke = c;
  return o;
}
PgColor_t PgSetFillColor(PgColor_t c) {
  PgColor_t o = ds().fill;
  ds().fill = c;
  return o;
}
PgColor_t PgSetTextColor(PgColor_t c) {
  PgColor_t o = ds().text;
  ds().text = c;
  return o;
}
int PgSetStrokeWidth(int w) {
  int o = ds().width;
  // A width of 0 is kept as such but drawn as one pixel.
  ds().width = std::max(0, w);
  return o;
}

int PgDrawLine(const PhPoint_t* p1, const PhPoint_t* p2) {
  if (!p1 || !p2) return -1;
  return PgDrawILine(p1->x, p1->y, p2->x, p2->y);
}

int PgDrawILine(int x1, int y1, int x2, int y2) {
  if (!ensureTarget()) return -1;
  auto& d = ds();
  if (d.stroke == Pg_TRANSPARENT) return 0;
  int w = std::max(1, d.width);
  // Pixel centres: odd widths sit on the pixel, even ones between two.
  double off = (w % 2) ? 0.5 : 0.0;
  cairo_set_line_width(d.cr, w);
  // Square caps make both end points part of the line: width 1 from 10 to 19 runs from 10.5 to
  // 19.5, and the caps carry it from 10 to 20, ten full pixels.
  cairo_set_line_cap(d.cr, CAIRO_LINE_CAP_SQUARE);
  setSource(d.stroke);
  cairo_move_to(d.cr, x1 + off, y1 + off);
  cairo_line_to(d.cr, x2 + off, y2 + off);
  cairo_stroke(d.cr);
  noteDevice(x1, y1, x2, y2);
  return 0;
}

int PgDrawRect(const PhRect_t* r, unsigned flags) {
  if (!r) return -1;
  return PgDrawIRect(r->ul.x, r->ul.y, r->lr.x, r->lr.y, flags);
}

// The corners may come in any order and both belong to the rectangle. With neither flag given, the
// outline is drawn.
int PgDrawIRect(int x1, int y1, int x2, int y2, unsigned flags) {
  if (!ensureTarget()) return -1;
  auto& d = ds();
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if ((flags & Pg_DRAW_FILL) && d.fill != Pg_TRANSPARENT) {
    setSource(d.fill);
    // The 1 added takes in the last row and column; the fill comes first so that the outline lies
    // over it.
    cairo_rectangle(d.cr, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    cairo_fill(d.cr);
  }
  if ((flags & Pg_DRAW_STROKE) || !(flags & Pg_DRAW_FILL)) {
    if (d.stroke != Pg_TRANSPARENT) {
      int w = std::max(1, d.width);
      double off = (w % 2) ? 0.5 : 0.0;
      cairo_set_line_width(d.cr, w);
      cairo_set_line_join(d.cr, CAIRO_LINE_JOIN_MITER);
      setSource(d.stroke);
      // No 1 is added here: from 10 to 19 the line runs between 10.5 and 19.5, and half its width
      // on each side covers the same pixels as the fill.
      cairo_rectangle(d.cr, x1 + off, y1 + off, x2 - x1, y2 - y1);
      cairo_stroke(d.cr);
    }
  }
  noteDevice(x1, y1, x2, y2);
  return 0;
}

int PgDrawPolygon(const PhPoint_t* pts, int n, const PhPoint_t* pos, int flags) {
  if (!pts || n <= 0 || !ensureTarget()) return -1;
  auto& d = ds();
  int ox = pos ? pos->x : 0, oy = pos ? pos->y : 0;
  // Filling and stroking each use up the path, and their offsets can differ, so it is built anew
  // for each.
  auto path = [&](double off) {
    cairo_new_path(d.cr);
    for (int i = 0; i < n; ++i) {
      if (i == 0) cairo_move_to(d.cr, pts[i].x + ox + off, pts[i].y + oy + off);
      else cairo_line_to(d.cr, pts[i].x + ox + off, pts[i].y + oy + off);
    }
    // The fill flag also closes the outline; with neither flag the points form an open line.
    if (flags & (Pg_CLOSED | Pg_DRAW_FILL)) cairo_close_path(d.cr);
  };
  if ((flags & Pg_DRAW_FILL) && d.fill != Pg_TRANSPARENT) {
    path(0.5);
    setSource(d.fill);
    cairo_fill(d.cr);
  }
  if (((flags & Pg_DRAW_STROKE) || !(flags & Pg_DRAW_FILL)) && d.stroke != Pg_TRANSPARENT) {
    int w = std::max(1, d.width);
    path((w % 2) ? 0.5 : 0.0);
    cairo_set_line_width(d.cr, w);
    setSource(d.stroke);
    cairo_stroke(d.cr);
  }
  // The box is taken from the points alone, and the position is added once when it is noted.
  int minx = pts[0].x, maxx = pts[0].x, miny = pts[0].y, maxy = pts[0].y;
  for (int i = 1; i < n; ++i) {
    minx = std::min<int>(minx, pts[i].x);
    maxx = std::max<int>(maxx, pts[i].x);
    miny = std::min<int>(miny, pts[i].y);
    maxy = std::max<int>(maxy, pts[i].y);
  }
  noteDevice(minx + ox, miny + oy, maxx + ox, maxy + oy);
  return 0;
}

// A pixel takes the stroke colour, lent to the fill for one call and then put back.
int PgDrawPixel(int x, int y) {
  PgColor_t f = PgSetFillColor(ds().stroke);
  int rc = PgDrawIRect(x, y, x, y, Pg_DRAW_FILL);
  PgSetFillColor(f);
  return rc;
}

int PgSetFont(const char* font) {
  ds().font = font ? font : "helv12";
  return 0;
}

int PgDrawText(const char* text, int len, const PhPoint_t* pos, int flags) {
  if (!text || !pos || !ensureTarget()) return -1;
  auto& d = ds();
  // A length of 0 or less means the whole string; otherwise at most len bytes are drawn, fewer if
  // a zero comes first.
  std::string s = len > 0 ? std::string(text, strnlen(text, size_t(len))) : std::string(text);
  PhRect_t ext = textExtent(s, d.font);
  int w = ext.lr.x - ext.ul.x + 1, h = ext.lr.y - ext.ul.y + 1;
  double x = pos->x, y = pos->y;
  // Right wins over centre if both flags are set. A centred text 41 wide starts 20.5 left of the
  // position.
  if (flags & Pg_TEXT_RIGHT) x -= w;
  else if (flags & Pg_TEXT_CENTER) x -= w / 2.0;
  // Without a vertical flag the position is the base line.
  if (flags & Pg_TEXT_TOP) {
  } else if (flags & Pg_TEXT_BOTTOM) {
    y -= h;
  } else if (flags & Pg_TEXT_MIDDLE) {
    y -= h / 2.0;
  } else {
    // drawText wants the top edge: with an ascent of 13, a base line at 50 gives 37.
    y += ext.ul.y;  // ext.ul.y is minus the ascent
  }
  drawText(s, d.font, d.text, x, y);
  noteDevice(x, y, x + w, y + h);
  return 0;
}

int PgDrawString(const char* text, const PhPoint_t* pos) { return PgDrawText(text, 0, pos, 0); }

int PgSetPalette(const PgColor_t* palette, long, short first, short num, int, long) {
  if (!palette || first < 0) return -1;
  auto& d = ds();
  // Entries outside the given range keep their colours, and those past 255 are dropped: 10 colours
  // from entry 250 set 250 to 255.
  for (int i = 0; i < num && first + i < 256; ++i) d.palette[first + i] = argb(palette[i]);
  return 0;
}

// Copies pixels straight into the surface's memory. Cairo's matrix and clip have no effect on
// that, so both are applied by hand. An image wholly outside the clip is no error and returns 0.
int PgDrawImage(const void* ptr, int type, const PhPoint_t* pos, const PhDim_t* size, int bpl, long) {
  if (!ptr || !pos || !size || !ensureTarget()) return -1;
  auto& d = ds();
  PhRect_t dst{{short(pos->x + d.tx), short(pos->y + d.ty)},
               {short(pos->x + d.tx + size->w - 1), short(pos->y + d.ty + size->h - 1)}};
  PhRect_t vis = intersect(dst, d.clip);
  if (emptyRect(vis)) return 0;
  // Cairo must finish its own drawing before the memory is touched, and be told afterwards which
  // part changed.
  cairo_surface_flush(d.target);
  unsigned char* base = cairo_image_surface_get_data(d.target);
  int stride = cairo_image_surface_get_stride(d.target);
  auto* src = static_cast<const unsigned char*>(ptr);
  for (int y = vis.ul.y; y <= vis.lr.y; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(stride));
    // Rows are bpl bytes apart in the source, which may be more than the pixels need.
    const unsigned char* s = src + size_t(y - dst.ul.y) * size_t(bpl);
    // Skips the columns cut off on the left: an image at -5 with the clip from 0 starts at its
    // column 5.
    int sx = vis.ul.x - dst.ul.x;
    switch (type) {
      case Pg_IMAGE_PALETTE_BYTE:
        for (int x = vis.ul.x; x <= vis.lr.x; ++x) row[x] = d.palette[s[sx++]];
        break;
      case Pg_IMAGE_DIRECT_8888: {
        auto* p = reinterpret_cast<const uint32_t*>(s);
        for (int x = vis.ul.x; x <= vis.lr.x; ++x) row[x] = argb(p[sx++]);
        break;
      }
      case Pg_IMAGE_DIRECT_888:
        for (int x = vis.ul.x; x <= vis.lr.x; ++x, ++sx)
          row[x] = 0xFF000000u | (uint32_t(s[3 * sx + 2]) << 16) | (uint32_t(s[3 * sx + 1]) << 8) |
                   s[3 * sx];
        break;
      default:
        // An unknown type ends at the first row, before a pixel has been written.
        return -1;
    }
  }
  cairo_surface_mark_dirty_rectangle(d.target, vis.ul.x, vis.ul.y, vis.lr.x - vis.ul.x + 1,
                                     vis.lr.y - vis.ul.y + 1);
  notePainted(vis);
  return 0;
}

int PgDrawImagemx(const void* ptr, int type, const PhPoint_t* pos, const PhDim_t* size, int bpl, long tag) {
  return PgDrawImage(ptr, type, pos, size, bpl, tag);
}

int PgDrawPhImage(const PhPoint_t* pos, const PhImage_t* img, int) {
  if (!img || !pos) return -1;
  if (img->palette && img->colors > 0) {
    // The image's colours replace the shared table for this one draw only, so all of it is saved
    // and put back, even when the draw fails.
    uint32_t saved[256];
    std::copy(ds().palette, ds().palette + 256, saved);
    PgSetPalette(img->palette, 0, 0, short(std::min(img->colors, 256)), 0, 0);
    int rc = PgDrawImage(img->image, img->type, pos, &img->size, img->bpl, 0);
    std::copy(saved, saved + 256, ds().palette);
    return rc;
  }
  return PgDrawImage(img->image, img->type, pos, &img->size, img->bpl, 0);
}
int PgDrawPhImagemx(const PhPoint_t* pos, const PhImage_t* img, int flags) {
  return PgDrawPhImage(pos, img, flags);
}

// A relative move adds to the present translation. An absolute one is taken from the window's
// origin: 50 with an origin of 30 gives 20. The clip stays where it is, being in target pixels.
int PgSetTranslation(const PhPoint_t* t, int flags) {
  if (!t) return -1;
  auto& d = ds();
  if (flags & Pg_RELATIVE) {
    d.tx += t->x;
    d.ty += t->y;
  } else {
    // Absolute translations are relative to the target's window origin.
    d.tx = t->x - d.target_origin.x;
    d.ty = t->y - d.target_origin.y;
  }
  setCairoClip();
  return 0;
}

// A new rectangle replaces the last one rather than narrowing it, because it is cut against the
// bottom of the stack, the clip from before the first change. Null brings that clip back and drops
// the entries PtClipAdd has pushed as well.
int PgSetUserClip(const PhRect_t* r) {
  auto& d = ds();
  if (!d.cr && !ensureTarget()) return -1;
  auto& st = clipStack();
  if (!r) {
    if (!st.empty()) {
      d.clip = st.front();
      st.clear();
    }
  } else {
    if (st.empty()) st.push_back(d.clip);
    // The rectangle is fixed in target pixels with the translation of this moment; a later
    // translation does not move it.
    PhRect_t dev{{short(r->ul.x + d.tx), short(r->ul.y + d.ty)}, {short(r->lr.x + d.tx), short(r->lr.y + d.ty)}};
    d.clip = intersect(st.front(), dev);
  }
  setCairoClip();
  return 0;
}

int PgSetClipping(unsigned short n, const PhRect_t* rects) {
  if (n == 0 || !rects) return PgSetUserClip(nullptr);
  PhRect_t u{{0, 0}, {-1, -1}};
  // The clip becomes one box round all the rectangles.
  for (unsigned i = 0; i < n; ++i) u = unite(u, rects[i]);
  return PgSetUserClip(&u);
}

int PtClipAdd(PtWidget_t*, const PhRect_t* r) {
  auto& d = ds();
  if (!d.cr && !ensureTarget()) return -1;
  // Pushed even when there is no rectangle, so that each add has its matching PtClipRemove. The
  // new clip narrows the present one.
  clipStack().push_back(d.clip);
  if (r) {
    PhRect_t dev{{short(r->ul.x + d.tx), short(r->ul.y + d.ty)}, {short(r->lr.x + d.tx), short(r->lr.y + d.ty)}};
    d.clip = intersect(d.clip, dev);
  }
  setCairoClip();
  return 0;
}

int PtClipRemove() {
  auto& st = clipStack();
  if (st.empty()) return -1;
  ds().clip = st.back();
  st.pop_back();
  setCairoClip();
  return 0;
}

// Pending drawing must reach the surface before the screen is composed from it. Within a draw pass
// the context stays open.
int PgFlush() {
  auto& d = ds();
  if (d.cr) cairo_surface_flush(d.target);
  endDirectDraw();
  composeScreen();
  return 0;
}
int PgFlushCx(void*) { return PgFlush(); }

void* PhDCGetCurrent() { return &ds(); }
void* PgSetRegionCx(void* dc, long) { return dc; }
void* PgDefaultGC(void* gc) { return gc; }
int PgSetRegion(long) { return 0; }
long PtWidgetRid(PtWidget_t* w) { return w ? long(w->serial) : 0; }

// The memory is ordinary zeroed heap memory, to be given back through PgShmemDestroy; a size of 0
// gives null.
void* PgShmemCreate(size_t size, const char*) { return size ? calloc(1, size) : nullptr; }
int PgShmemDestroy(void* addr) {
  free(addr);
  return 0;
}

namespace {
// Rounded up to a multiple of 16, so that the pixels start on an even boundary: a size of 100
// would become 112.
constexpr size_t kHeader = (sizeof(PhImage_t) + 15) & ~size_t(15);
}

// Bytes the caller must provide for PgReadScreen: the header and 4 for each pixel, so 10 by 10
// needs 400 beyond the header.
size_t PgReadScreenSize(const PhRect_t* r) {
  if (!r || emptyRect(*r)) return 0;
  return kHeader + size_t(r->lr.x - r->ul.x + 1) * size_t(r->lr.y - r->ul.y + 1) * 4;
}

// Header and pixels both lie in the caller's buffer, which must hold PgReadScreenSize bytes. The
// image points into that buffer, so its pixels must not be freed by themselves.
PhImage_t* PgReadScreen(const PhRect_t* r, void* buffer) {
  if (!r || !buffer || emptyRect(*r)) return nullptr;
  // Brings the windows up to date before their pixels are read.
  renderWindows();
  auto* img = static_cast<PhImage_t*>(buffer);
  *img = PhImage_t{};
  int w = r->lr.x - r->ul.x + 1, h = r->lr.y - r->ul.y + 1;
  img->type = Pg_IMAGE_DIRECT_8888;
  img->bpl = w * 4;
  img->size = PhDim_t{static_cast<unsigned short>(w), static_cast<unsigned short>(h)};
  img->image = static_cast<char*>(buffer) + kHeader;
  cairo_surface_t* scr = screenSurface();
  cairo_surface_flush(scr);
  int sw = cairo_image_surface_get_width(scr), sh = cairo_image_surface_get_height(scr);
  int stride = cairo_image_surface_get_stride(scr);
  const unsigned char* base = cairo_image_surface_get_data(scr);
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(img->image + size_t(y) * size_t(img->bpl));
    int sy = r->ul.y + y;
    for (int x = 0; x < w; ++x) {
      int sx = r->ul.x + x;
      // Parts of the rectangle beyond the screen read as black, and the top byte is cleared.
      out[x] = (sx >= 0 && sy >= 0 && sx < sw && sy < sh)
                   ? reinterpret_cast<const uint32_t*>(base + size_t(sy) * size_t(stride))[sx] & 0xFFFFFF
                   : 0;
    }
  }
  return img;
}

// Fills the caller's structure, or a new one if none is given. PhReleaseImage frees the pixels and
// palette but not the structure.
PhImage_t* PhCreateImage(PhImage_t* buf, short w, short h, int type, const PgColor_t* palette, int ncolors,
                         int) {
  PhImage_t* img = buf ? buf : static_cast<PhImage_t*>(calloc(1, sizeof(PhImage_t)));
  if (!img) return nullptr;
  *img = PhImage_t{};
  img->type = type;
  int bpp = type == Pg_IMAGE_PALETTE_BYTE ? 1 : type == Pg_IMAGE_DIRECT_888 ? 3 : 4;
  img->bpl = w * bpp;
  img->size = PhDim_t{static_cast<unsigned short>(w), static_cast<unsigned short>(h)};
  // The extra byte keeps the request above zero for an image without pixels.
  img->image = static_cast<char*>(calloc(size_t(img->bpl) * size_t(h) + 1, 1));
  if (palette && ncolors > 0) {
    // The colours are copied, so the caller's array need not outlive the image.
    img->palette = static_cast<PgColor_t*>(malloc(sizeof(PgColor_t) * size_t(ncolors)));
    std::copy(palette, palette + ncolors, img->palette);
    img->colors = ncolors;
  }
  img->flags = Ph_RELEASE_IMAGE_ALL;
  return img;
}

PhImage_t* PiDuplicateImage(const PhImage_t* src, unsigned short) {
  if (!src) return nullptr;
  auto* img = static_cast<PhImage_t*>(calloc(1, sizeof(PhImage_t)));
  if (!img) return nullptr;
  *img = *src;
  size_t n = size_t(src->bpl) * src->size.h;
  img->image = static_cast<char*>(malloc(n + 1));
  if (src->image) memcpy(img->image, src->image, n);
  if (src->palette && src->colors > 0) {
    img->palette = static_cast<PgColor_t*>(malloc(sizeof(PgColor_t) * size_t(src->colors)));
    memcpy(img->palette, src->palette, sizeof(PgColor_t) * size_t(src->colors));
  } else {
    img->palette = nullptr;
  }
  // These pointers came over with the structure and still belong to the source, so the copy lets
  // go of them.
  img->ghost_bitmap = nullptr;
  img->mask_bm = nullptr;
  img->alpha = nullptr;
  img->flags = Ph_RELEASE_IMAGE_ALL;
  return img;
}

// Returns -1 and leaves value alone when the point is outside the image or the type is unknown. A
// palette index with no colour of its own is read as that level of grey.
int PiGetPixelRGB(const PhImage_t* img, unsigned short x, unsigned short y, PgColor_t* value) {
  if (!img || !value || !img->image || x >= img->size.w || y >= img->size.h) return -1;
  const unsigned char* row = reinterpret_cast<const unsigned char*>(img->image) + size_t(y) * size_t(img->bpl);
  switch (img->type) {
    case Pg_IMAGE_PALETTE_BYTE:
      *value = (img->palette && row[x] < img->colors) ? img->palette[row[x]] : PgRGB(row[x], row[x], row[x]);
      return 0;
    case Pg_IMAGE_DIRECT_8888:
      *value = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
      return 0;
    case Pg_IMAGE_DIRECT_888:
      *value = PgRGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      return 0;
  }
  return -1;
}

// Frees only what the flags give to the image. The pointers are cleared, so a second call does no
// harm; the structure stays with the caller.
void PhReleaseImage(PhImage_t* img) {
  if (!img) return;
  if (img->flags & Ph_RELEASE_IMAGE) {
    free(img->image);
    img->image = nullptr;
  }
  if (img->flags & Ph_RELEASE_PALETTE) {
    free(img->palette);
    img->palette = nullptr;
  }
}

int PiWritePng(const PhImage_t* img, const char* path) {
  if (!img || !path) return -1;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img->size.w, img->size.h);
  unsigned char* base = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img->size.h; ++y)
    for (int x = 0; x < img->size.w; ++x) {
      // A pixel that cannot be read is written as black.
      PgColor_t c = 0;
      PiGetPixelRGB(img, static_cast<unsigned short>(x), static_cast<unsigned short>(y), &c);
      reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(stride))[x] = 0xFF000000u | c;
    }
  // The pixels were written behind cairo's back, so it must be told before it saves them.
  cairo_surface_mark_dirty(s);
  int rc = cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS ? 0 : -1;
  cairo_surface_destroy(s);
  return rc;
}
