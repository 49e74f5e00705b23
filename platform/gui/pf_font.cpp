// Fonts: the device's font names ("helv14", "TextFont9", "times12b",
// "Helvetica") mapped to the installed DejaVu families and drawn with pango.
// The name a program stores is kept as given; only drawing maps it.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"

namespace gui {

// The name is read as a family part, the first run of digits and a style tail: "helv14b" gives
// "helv", 14 and "b". A name with no digits is all family part, so "Helvetica Bold" takes its
// weight from the words tested further down.
FontDesc parseFont(const std::string& name) {
  FontDesc f{"DejaVu Sans", 12, false, false};
  std::string s;
  for (char c : name) s += char(std::tolower(static_cast<unsigned char>(c)));
  size_t i = 0;
  while (i < s.size() && !std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  std::string family = s.substr(0, i);
  size_t j = i;
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
  // Sizes below 4 are drawn as 4 and those above 200 as 200; without digits the default of 12
  // stays.
  if (j > i) f.size = std::clamp(std::stoi(s.substr(i, j - i)), 4, 200);
  std::string style = s.substr(j);
  // Single letters count as style only after the digits. Otherwise the "i" in "times12" would make
  // it italic.
  f.bold = style.find('b') != std::string::npos;
  f.italic = style.find('i') != std::string::npos;
  // Trim spaces and style words in long names ("Helvetica Bold").
  auto has = [&](const char* k) { return family.find(k) != std::string::npos; };
  if (has("bold")) f.bold = true;
  if (has("italic") || has("oblique")) f.italic = true;
  if (has("time") || has("serif") || has("dutch") || has("roman"))
    f.family = "DejaVu Serif";
  else if (has("cour") || has("mono") || has("term") || has("fixed"))
    f.family = "DejaVu Sans Mono";
  else
    f.family = "DejaVu Sans";
  // "sans serif" also contains "serif" and was given the serif family by the first test; this puts
  // it back. A "sans mono" name keeps the monospaced family.
  if (has("sans") && !has("mono")) f.family = "DejaVu Sans";
  return f;
}

// Guards the description cache and the shared measuring context. drawText and textExtent hold it;
// the helpers they call take no lock themselves.
std::mutex& fontMutex() {
  static std::mutex m;
  return m;
}

// Call with fontMutex held. The cache owns the description and keeps it, so callers must not free
// or change it. The key is the name as given, so "Helv12" and "helv12" get an entry each.
PangoFontDescription* fontDescription(const std::string& font) {
  static std::map<std::string, PangoFontDescription*> cache;
  auto it = cache.find(font);
  if (it != cache.end()) return it->second;
  FontDesc f = parseFont(font);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, f.family.c_str());
  // An absolute size is in device units rather than points, so "helv14" is 14 pixels high in the
  // font's own measure whatever the resolution.
  pango_font_description_set_absolute_size(d, f.size * PANGO_SCALE);
  if (f.bold) pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
  if (f.italic) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
  cache[font] = d;
  return d;
}

// A measuring context independent of any draw target.
cairo_t* measureCairo() {
  // Nothing is drawn here, so a tiny surface is enough to give pango a context to measure with.
  static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
  static cairo_t* cr = cairo_create(s);
  return cr;
}

namespace {

// The caller gets a reference to release with g_object_unref, and must hold fontMutex for the
// lookup of the description.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const std::string& font) {
  PangoLayout* l = pango_cairo_create_layout(cr);
  pango_layout_set_font_description(l, fontDescription(font));
  pango_layout_set_text(l, text.c_str(), int(text.size()));
  return l;
}

}  // namespace

// Here x and y are the top left corner of the text, not its base line; PgDrawText does the
// conversion.
void drawText(const std::string& text, const std::string& font, PgColor_t color, double x, double y) {
  auto& d = ds();
  if (!d.cr || color == Pg_TRANSPARENT || text.empty()) return;
  std::lock_guard<std::mutex> lock(fontMutex());
  cairo_save(d.cr);
  cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_GRAY);
  PangoLayout* l = makeLayout(d.cr, text, font);
  cairo_set_source_rgb(d.cr, ((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0,
                       (color & 255) / 255.0);
  // The point must be set before textToPrint, which reads it from this context to place the
  // printed text.
  cairo_move_to(d.cr, x, y);
  // The printed text needs a layout made for its own context. The callback runs with fontMutex
  // held, so it must not call textExtent, which would lock it again.
  const bool printed = textToPrint([&](cairo_t* out) {
    cairo_set_source_rgb(out, ((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0, (color & 255) / 255.0);
    PangoLayout* pl = makeLayout(out, text, font);
    pango_cairo_show_layout(out, pl);
    g_object_unref(pl);
  });
  if (!printed) pango_cairo_show_layout(d.cr, l);
  g_object_unref(l);
  cairo_restore(d.cr);
}

// Extent relative to the base line of the first line: ul.y = -ascent.
PhRect_t textExtent(const std::string& text, const std::string& font) {
  std::lock_guard<std::mutex> lock(fontMutex());
  // Empty text is measured as a space, which keeps the height of a line; its width is then set to
  // 0, making lr.x -1.
  PangoLayout* l = makeLayout(measureCairo(), text.empty() ? " " : text, font);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(l, nullptr, &logical);
  int baseline = pango_layout_get_baseline(l) / PANGO_SCALE;
  g_object_unref(l);
  int w = text.empty() ? 0 : logical.width;
  // Corners are inclusive: 40 wide and 17 high with the base line at 13 gives (0, -13) to (39, 3).
  return PhRect_t{{0, short(-baseline)}, {short(w - 1), short(logical.height - baseline - 1)}};
}

// A font's line height never changes, and panes ask for it at every redraw
// (each column of a live trace): measured once per font name.
int fontHeight(const std::string& font) {
  // A lock of its own, since textExtent takes fontMutex. It is let go while measuring, so two
  // threads may measure the same name; both find the same height and emplace keeps the first.
  static std::mutex m;
  static std::map<std::string, int> heights;
  {
    std::lock_guard<std::mutex> lock(m);
    auto it = heights.find(font);
    if (it != heights.end()) return it->second;
  }
  PhRect_t r = textExtent("Ag", font);
  const int h = r.lr.y - r.ul.y + 1;
  std::lock_guard<std::mutex> lock(m);
  heights.emplace(font, h);
  return h;
}

}  // namespace gui

// Builds a name that parseFont can read back: "Helvetica" at 14 in bold becomes "helv14b". A
// family other than the known three keeps its whole name in lower case.
char* PfGenerateFontName(const char* desc, uint32_t flags, uint32_t size, char* buf) {
  if (!desc || !buf) return nullptr;
  std::string d;
  for (const char* p = desc; *p; ++p) d += char(std::tolower(static_cast<unsigned char>(*p)));
  std::string stem = d.find("helv") == 0 ? "helv" : d.find("time") == 0 ? "time"
                   : d.find("cour") == 0 ? "cour" : d;
  std::string out = stem + std::to_string(size);
  if (flags & PF_STYLE_BOLD) out += "b";
  if (flags & PF_STYLE_ITALIC) out += "i";
  // The caller's buffer holds MAX_FONT_TAG bytes; only the name and its zero are written.
  const size_t n = std::min(out.size(), size_t(MAX_FONT_TAG - 1));
  std::memcpy(buf, out.data(), n);
  buf[n] = 0;
  return buf;
}

PhRect_t* PfExtentText(PhRect_t* ext, const PhPoint_t* pos, const char* font, const char* str, unsigned len) {
  if (!ext || !font || !str) return nullptr;
  // A length of 0 means the whole string; otherwise at most len bytes are measured, fewer if a
  // zero comes first.
  std::string s = len ? std::string(str, strnlen(str, len)) : std::string(str);
  PhRect_t r = gui::textExtent(s, font);
  // The position is the start of the base line, so the upper edge of the result lies above it.
  int dx = pos ? pos->x : 0, dy = pos ? pos->y : 0;
  *ext = PhRect_t{{short(r.ul.x + dx), short(r.ul.y + dy)}, {short(r.lr.x + dx), short(r.lr.y + dy)}};
  return ext;
}
