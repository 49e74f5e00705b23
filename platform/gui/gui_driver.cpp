/*
 * Lets a script or a socket client operate a running GUI program: it finds widgets by name, sends
 * them key and pointer events, reads and sets their resources, saves images and waits for counters
 * to rise. startFromEnvironment starts a detached thread that hands its text lines one by one to
 * command, which parses the line and calls the matching td function. Functions that touch widgets
 * pass their work to onGui, which runs it on the GUI side and waits until it is done or has opened
 * a modal dialog. The wait functions poll on the calling thread, so the GUI keeps running between
 * two looks.
 */
#include "platform/gui/gui_driver.h"

#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/gui/ap_runtime.h"
#include "platform/gui/contrast.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_list.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/pt_text.h"
#include "platform/gui/pt_trend.h"
#include "platform/gui/typed_keys.h"

namespace gui {
// Fills id, color and text for a resource name. readResource and set read the three only after it
// has returned true.
bool resourceByName(const std::string& name, long& id, bool& color, bool& text);
}

using namespace gui;

namespace {

// Runs fn on the GUI side; see the header for when it returns.
bool onGui(const std::function<bool()>& fn) {
  // A caller that already holds the GUI lock runs the action in place and gets its real result,
  // even when a modal dialog ran inside it.
  if (lockHeld()) return fn();
  // Shared between the waiting thread and the posted action, and owned by both: when the wait ends
  // early for a modal, the action still has to write done and result here later.
  struct State {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool result = false;
    // Set on the GUI side as the action starts: only a modal entered after
    // that is the action's own. A modal that another piece of the program
    // opened first (an alert while the window opens) runs the queued action
    // inside its loop; returning then would leave the action writing into a
    // caller that has gone.
    std::atomic<bool> started{false};
    // Written before started is set. The waiting thread looks at started first, so once that is
    // true the count it compares with is the one taken at the start of the action.
    std::atomic<uint64_t> modal_at_start{0};
  };
  auto st = std::make_shared<State>();
  // fn is copied into the posted lambda because the action may outlive this call. For the same
  // reason most actions in td capture their arguments by value.
  post([st, fn] {
    st->modal_at_start = modalEntries();
    st->started = true;
    bool r = fn();
    std::lock_guard<std::mutex> g(st->m);
    st->done = true;
    st->result = r;
    st->cv.notify_all();
  });
  std::unique_lock<std::mutex> l(st->m);
  for (;;) {
    // The 5 ms bound is there to look at the modal count regularly; nobody signals cv when a modal
    // opens. A true returned on that path says only that the action is under way, not that it
    // succeeded.
    if (st->cv.wait_for(l, std::chrono::milliseconds(5), [&] { return st->done; })) return st->result;
    // The action opened a modal dialog: it goes on once answered.
    if (st->started && modalEntries() != st->modal_at_start) return true;
  }
}

// A wait without its own bound: generous, since a program starting on a busy
// machine may take seconds to open its window; a wait that is met returns at once.
constexpr int kDefaultWaitMs = 30000;

// The condition is tested before the clock, so a timeout of 0 still gives it one try. A caller
// holding the GUI lock must keep the event loop turning through processOnce, or what it waits for
// could not happen; another thread just sleeps between tries.
bool waitUntil(const std::function<bool()>& cond, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    if (lockHeld()) processOnce(5);
    else std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// True when `outer` holds `w`, or is the item that opens a menu holding it.
bool underWidget(PtWidget_t* w, PtWidget_t* outer) {
  // A widget without a parent continues at its anchor, which leads from a menu to the item that
  // opened it. The walk starts at w itself, so a widget counts as lying under itself.
  for (PtWidget_t* x = w; x; x = x->parent ? x->parent : x->anchor)
    if (x == outer) return true;
  return false;
}

// A name, or "outer/inner" for a widget named `inner` under the one named
// `outer` (the items of two submenus may share their names).
PtWidget_t* liveWidget(const std::string& name) {
  const size_t slash = name.find('/');
  // Without a slash, substr(0, npos) is the whole name. Only the first slash splits: "a/b/c" looks
  // for a widget named "b/c" under "a".
  PtWidget_t* w = PtFindWidgetByName(name.substr(0, slash).c_str());
  if (w && slash != std::string::npos) {
    PtWidget_t* outer = w;
    const std::string inner = name.substr(slash + 1);
    w = nullptr;
    // The first match in the order of forEachWidget wins; destroyed widgets are passed over, so an
    // older instance awaiting removal does not hide the live one.
    forEachWidget([&](PtWidget_t* x) {
      if (!w && !x->destroyed && x->name == inner && underWidget(x, outer)) w = x;
    });
  }
  return (w && !w->destroyed) ? w : nullptr;
}

// Sends one button event to the window of w, at the given point in window coordinates or at the
// middle of w. A widget spanning x 0 to 99 is hit at 49. What receives the event is decided by
// deliverPointer from the position, not by this function. False when w is not visible or the event
// was not taken.
bool pointerAt(PtWidget_t* w, unsigned long type, int clicks, PhPoint_t* at = nullptr,
               unsigned buttons = Ph_BUTTON_SELECT) {
  PtWidget_t* win = windowOf(w);
  if (!visible(w)) return false;
  // A window's own area position is not in its own coordinates, so its rectangle is built from
  // 0,0. Corners are inclusive, hence the size minus one.
  PhRect_t r = w->parent ? absRect(w) : PhRect_t{{0, 0}, {short(w->area.size.w - 1), short(w->area.size.h - 1)}};
  PhEvent_t ev{};
  ev.type = type;
  ev.data.ptr.pos = at ? *at : PhPoint_t{short((r.ul.x + r.lr.x) / 2), short((r.ul.y + r.lr.y) / 2)};
  ev.data.ptr.buttons = buttons;
  ev.data.ptr.click_count = static_cast<uint8_t>(clicks);
  return deliverPointer(win, &ev);
}

std::string hex(PgColor_t c) {
  // Tested before the mask below, which would turn the transparent value into an ordinary
  // six-digit colour.
  if (c == Pg_TRANSPARENT) return "transparent";
  char b[16];
  snprintf(b, sizeof b, "#%06X", c & 0xFFFFFF);
  return b;
}

// Whether a later sibling of w, or of one of its ancestors, covers w's
// rectangle whole with its own paint: w is not seen there.
bool hiddenUnderSibling(PtWidget_t* w, const PhRect_t& r) {
  // Climbs from w to the window, since a sibling of any ancestor can cover w too. Only siblings
  // later in the child list are looked at, and one of them must contain the whole rectangle: two
  // that cover half each do not count.
  for (PtWidget_t* x = w; x->parent; x = x->parent) {
    const auto& kids = x->parent->children;
    const auto at = std::find(kids.begin(), kids.end(), x);
    for (auto it = at == kids.end() ? at : at + 1; it != kids.end(); ++it) {
      PtWidget_t* c = *it;
      if (!c->realized || c->destroyed || !paintsWholeArea(c)) continue;
      const PhRect_t cr = absRect(c);
      if (cr.ul.x <= r.ul.x && cr.ul.y <= r.ul.y && cr.lr.x >= r.lr.x && cr.lr.y >= r.lr.y) return true;
    }
  }
  return false;
}

// The text a widget shows and the rows it shows it in; "" when none.
std::string shownText(PtWidget_t* w, PhRect_t& r) {
  // A pane shows its title in its top row only, so r is cut to bevel, one pixel and font height.
  // With the top at 10, a bevel of 2 and a font height of 12 the bottom becomes 25, unless the
  // pane ends sooner.
  if (PtWidgetIsClass(w, PtPane)) {
    const long b = resLong(w, Pt_ARG_BEVEL_WIDTH, 0);
    const auto* font = findRes(w, Pt_ARG_TEXT_FONT);
    r.lr.y = std::min<short>(r.lr.y, short(r.ul.y + b + 1 + fontHeight(font && !font->s.empty() ? font->s : "TextFont09")));
    return resString(w, Pt_ARG_TITLE);
  }
  // Any non-blank text will do here: lowContrastTexts only asks whether there is something to
  // read, not what it says.
  if (PtWidgetIsClass(w, PtNumericInteger) || PtWidgetIsClass(w, PtNumericFloat)) return "0";
  for (auto* cls : {PtLabel, PtButton, PtToggleButton, PtMenuButton, PtText, PtComboBox})
    if (PtWidgetIsClass(w, cls)) return resString(w, Pt_ARG_TEXT_STRING);
  return "";
}

// Mixes two RGB colours channel by channel, rounding to the nearest value. An alpha of 1 gives
// over, 0 gives under; at 0.5 a channel of 192 over 0 becomes 96. Bits above the lowest 24 are
// dropped.
uint32_t blend(uint32_t over, uint32_t under, double alpha) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double v = alpha * ((over >> shift) & 255) + (1 - alpha) * ((under >> shift) & 255);
    out |= uint32_t(std::lround(v)) << shift;
  }
  return out;
}

// The texts of a window that read below the legibility rule on what the
// window shows under them (the commonest colour of their rectangle): 4.5:1,
// or 3:1 for a ghosted one, whose grey says it cannot be used. Each as
// "name ratio #text #ground", joined with '|'.
// ok=false when the window is not drawn.
std::string lowContrastTexts(PtWidget_t* win, bool& ok) {
  // The check reads finished pixels, so the windows are drawn first; otherwise it would judge the
  // previous frame.
  renderWindows();
  cairo_surface_t* s = win->parent ? nullptr : windowSurface(win);
  ok = s != nullptr;
  if (!s) return "";
  // Cairo requires a flush before the pixels of a surface are read directly.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  std::string out;
  forEachWidget([&](PtWidget_t* w) {
    if (w == win || w->destroyed || windowOf(w) != win || !visible(w)) return;
    PhRect_t r = absRect(w);
    std::string text = shownText(w, r);
    if (text.find_first_not_of(" \n") == std::string::npos) return;
    const PgColor_t colour = PgColor_t(resLong(w, Pt_ARG_COLOR, 0));
    if (colour == Pg_TRANSPARENT) return;
    // Clipped to the surface so that the pixel loop stays inside its memory. The empty check after
    // it also ensures that seen holds at least one colour when ground is taken from it.
    r = intersect(r, PhRect_t{{0, 0}, {short(sw - 1), short(sh - 1)}});
    if (emptyRect(r) || hiddenUnderSibling(w, r)) return;
    int ghosts = 0;
    for (PtWidget_t* x = w; x; x = x->parent) ghosts += (x->flags & Pt_GHOST) != 0;
    std::map<uint32_t, int> seen;
    for (int y = r.ul.y; y <= r.lr.y; ++y) {
      // The stride counts bytes and may exceed the width times four, so the row is found by bytes
      // and only then read as 32-bit pixels. The mask drops the top byte, which is not part of the
      // colour.
      const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
      for (int x = r.ul.x; x <= r.lr.x; ++x) ++seen[row[x] & 0xFFFFFF];
    }
    // Takes the most frequent colour as the ground, on the assumption that letters cover less of
    // the rectangle than what lies behind them. On a tie the numerically lowest colour wins, as
    // the map is ordered.
    const auto ground = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; });
    // Ghosting lays a light grey over the text as over its ground, once for
    // each ghosted widget it lies in.
    const uint32_t grey = uint32_t(std::lround(kGhostGrey * 255)) * 0x010101u;
    // The ground was read from pixels and already includes the ghosting, while the text colour
    // comes from the resource and does not. The same grey is therefore laid over the ink, once for
    // each ghosted level, before the two are compared.
    uint32_t ink = colour & 0xFFFFFF;
    for (int i = 0; i < ghosts; ++i) ink = blend(grey, ink, kGhostAlpha);
    const double ratio = contrastRatio(ink, ground->first);
    if (ratio >= (ghosts > 0 ? 3.0 : 4.5)) return;
    char line[160];
    snprintf(line, sizeof line, "%s %.2f %s %s", w->name.c_str(), ratio, hex(ink).c_str(), hex(ground->first).c_str());
    out += (out.empty() ? "" : "|") + std::string(line);
  });
  return out;
}

// Answers names that are states or computed values first, and passes the rest to resourceByName.
// ok turns false for an unknown name, which tells it apart from a resource that is empty;
// low_contrast sets ok by itself, false when the window has no surface.
std::string readResource(PtWidget_t* w, const std::string& r, bool& ok) {
  ok = true;
  if (r == "realized") return visible(w) ? "1" : "0";
  if (r == "blocked") return isEffectivelyBlocked(w) ? "1" : "0";
  if (r == "block_cursor") return std::to_string(windowOf(w) ? windowOf(w)->cursor : 0);
  if (r == "set") return (w->flags & Pt_SET) ? "1" : "0";
  // The file selector keeps a zero-based index, so one is added: its first entry reads as 1.
  if (r == "selected") return std::to_string(PtWidgetIsClass(w, PtFileSel) ? w->fs_current + 1 : PtListSelectedPos(w));
  if (r == "selected_text") {
    const char* t = PtListItemText(w, PtListSelectedPos(w));
    return t ? t : "";
  }
  if (r == "class") return PtClassName(w->cls);
  if (r == "area") {
    return std::to_string(w->area.pos.x) + "," + std::to_string(w->area.pos.y) + "," +
           std::to_string(w->area.size.w) + "," + std::to_string(w->area.size.h);
  }
  if (r == "trend_points") {
    std::string out;
    for (short v : w->trend) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
  }
  if (r == "trend_count") return std::to_string(PtTrendCount(w));
  if (r == "low_contrast") return lowContrastTexts(w, ok);
  if (r == "count") {
    // Widgets alive under this name: a pane built again over its older self shows here.
    int n = 0;
    forEachWidget([&](PtWidget_t* x) { n += !x->destroyed && x->name == w->name; });
    return std::to_string(n);
  }
  if (r == "text_height") return std::to_string(PtMultiTextHeight(w));
  long id;
  bool color, text;
  if (!resourceByName(r, id, color, text)) {
    ok = false;
    return "";
  }
  if (text) return PtGetString(w, id);
  if (id == Pt_ARG_ITEMS) {
    std::string out;
    for (auto& s : res(w, Pt_ARG_ITEMS).items) out += (out.empty() ? "" : "|") + s;
    return out;
  }
  // The class decides how the number is fetched. %g keeps six significant digits, so 0.25 reads
  // "0.25" but 1234567 reads "1.23457e+06"; an expected value has to be written the same way.
  if (id == Pt_ARG_NUMERIC_VALUE || id == Pt_ARG_NUMERIC_MIN || id == Pt_ARG_NUMERIC_MAX) {
    char b[64];
    if (PtWidgetIsClass(w, PtNumericFloat)) snprintf(b, sizeof b, "%g", resDouble(w, id, 0));
    else snprintf(b, sizeof b, "%ld", resLong(w, id, 0));
    return b;
  }
  if (id == Pt_ARG_POS) return std::to_string(w->area.pos.x) + "," + std::to_string(w->area.pos.y);
  if (id == Pt_ARG_SCROLL_AREA_POS) {
    const PhPoint_t at = findRes(w, id) ? findRes(w, id)->pt : PhPoint_t{0, 0};
    return std::to_string(at.x) + "," + std::to_string(at.y);
  }
  if (id == Pt_ARG_DIM) return std::to_string(w->area.size.w) + "," + std::to_string(w->area.size.h);
  long v = PtGetLong(w, id);
  return color ? hex(PgColor_t(v)) : std::to_string(v);
}

// Copies an inclusive rectangle of src into an image of its own and writes it as PNG. Corners 10
// and 19 give a width of 10. The negative offset moves the upper left corner of r to 0,0 of the
// new image. False for an empty rectangle or when writing fails.
bool writeSurfaceRect(cairo_surface_t* src, PhRect_t r, const std::string& path) {
  int w = r.lr.x - r.ul.x + 1, h = r.lr.y - r.ul.y + 1;
  if (w <= 0 || h <= 0) return false;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, src, -r.ul.x, -r.ul.y);
  cairo_paint(cr);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

// Tries named keys, then function keys, then a single character, then a number. "F3" is Pk_F1 + 2,
// and "5" is the character 5, not key code 5. A longer word is read by strtoul, so "0x41" gives 65
// and an unknown name gives 0.
uint32_t parseKey(const std::string& s) {
  static const std::pair<const char*, uint32_t> names[] = {
      {"Return", Pk_Return}, {"Enter", Pk_Return}, {"Escape", Pk_Escape}, {"Tab", Pk_Tab},
      {"BackSpace", Pk_BackSpace}, {"Delete", Pk_Delete}, {"Home", Pk_Home}, {"End", Pk_End}, {"Left", Pk_Left},
      {"Right", Pk_Right}, {"Up", Pk_Up}, {"Down", Pk_Down}, {"Pg_Up", Pk_Pg_Up}, {"Pg_Down", Pk_Pg_Down},
      {"space", ' '}};
  for (auto& [n, v] : names)
    if (s == n) return v;
  if (s.size() >= 2 && s[0] == 'F' && isdigit(static_cast<unsigned char>(s[1]))) return Pk_F1 + uint32_t(atoi(s.c_str() + 1) - 1);
  if (s.size() == 1) return uint32_t(static_cast<unsigned char>(s[0]));
  return uint32_t(strtoul(s.c_str(), nullptr, 0));
}

}  // namespace

namespace td {

// Sends the key down and then up. The release no longer carries the Key_Down and Sym_Valid flags,
// and only the result of the press is returned.
bool pressKey(uint32_t sym, uint32_t mods) {
  return onGui([=] {
    PhEvent_t ev{};
    ev.type = Ph_EV_KEY;
    ev.data.key.key_mods = mods;
    ev.data.key.key_sym = ev.data.key.key_cap = sym;
    ev.data.key.key_flags = Pk_KF_Key_Down | Pk_KF_Sym_Valid | Pk_KF_Cap_Valid;
    bool ok = deliverKey(&ev);
    PhEvent_t up = ev;
    up.data.key.key_flags = Pk_KF_Cap_Valid;
    deliverKey(&up);
    return ok;
  });
}

bool typeText(const std::string& text) {
  // Each character as the keyboard layout types it (UTF-8 text, one key
  // event a character); a line end is the Return key.
  size_t from = 0;
  // The bound includes text.size(), so an empty text or one ending in a line feed makes a last
  // pass with an empty piece and then stops. "ab\ncd" is typed as "ab", Return, "cd", and the
  // first piece that is refused ends the typing.
  while (from <= text.size()) {
    const size_t end = std::min(text.find('\n', from), text.size());
    gui::TypedKeys keys;
    keys.text(std::string_view(text).substr(from, end - from));
    const bool ok = onGui([&] {
      bool delivered = true;
      PhEvent_t ev;
      while (keys.next(ev)) delivered = deliverKey(&ev) && delivered;
      return delivered;
    });
    if (!ok) return false;
    if (end < text.size() && !pressKey(Pk_Return)) return false;
    from = end + 1;
  }
  return true;
}

// Runs a registered callback without a widget or event: all three arguments are null, so it suits
// callbacks that do not use them. True says that the callback was found and started; its own
// return value is dropped.
bool call(const std::string& name) {
  ApCallbackF_t fn = ApFindCallback(name.c_str());
  if (!fn) return false;
  return onGui([=] {
    fn(nullptr, nullptr, nullptr);
    return true;
  });
}

bool click(const std::string& name, int clicks, bool menuButton) {
  const unsigned buttons = menuButton ? Ph_BUTTON_MENU : Ph_BUTTON_SELECT;
  return onGui([=] {
    PtWidget_t* w = liveWidget(name);
    if (!w) return false;
    bool ok = true;
    // The click count rises with each pair: a double click is press 1, release 1, press 2, release
    // 2. A press that is not taken ends the sequence and makes the result false.
    for (int i = 1; i <= clicks && ok; ++i) {
      ok = pointerAt(w, Ph_EV_BUT_PRESS, i, nullptr, buttons);
      if (!ok) break;
      // The press or the release may close the widget, for instance when its callback ends a
      // dialog. The name is looked up again after each, and a widget that has gone counts as a
      // successful click.
      w = liveWidget(name) ? w : nullptr;
      if (!w) return true;
      pointerAt(w, Ph_EV_BUT_RELEASE, i, nullptr, buttons);
      if (!liveWidget(name)) return true;
    }
    return ok;
  });
}

// x and y count from the widget's upper left corner and are moved into window coordinates here. A
// window itself is refused, as it has no parent.
bool clickAt(const std::string& name, int x, int y) {
  return onGui([=] {
    PtWidget_t* w = liveWidget(name);
    if (!w || !w->parent) return false;
    const PhPoint_t o = absOrigin(w);
    PhPoint_t at{short(o.x + x), short(o.y + y)};
    if (!pointerAt(w, Ph_EV_BUT_PRESS, 1, &at)) return false;
    if (liveWidget(name)) pointerAt(w, Ph_EV_BUT_RELEASE, 1, &at);
    return true;
  });
}

bool select(const std::string& name, int pos) {
  return onGui([=] {
    PtWidget_t* w = liveWidget(name);
    // The entry is chosen by a direct call, not by a click, so whether the widget is blocked is
    // checked here first.
    if (!w || isEffectivelyBlocked(w)) return false;
    if (PtWidgetIsClass(w, PtFileSel)) return PtFSSelectPos(w, pos) == 0;
    return PtListChooseItem(w, pos, 1) == 0;
  });
}

// Moves the pointer to the middle of the widget with no button held. True means that the widget
// was visible; whether anything reacted to the motion is not reported.
bool point(const std::string& name) {
  return onGui([=] {
    PtWidget_t* w = liveWidget(name);
    if (!w || !visible(w)) return false;
    PtWidget_t* win = windowOf(w);
    PhRect_t r = w->parent ? absRect(w) : PhRect_t{{0, 0}, {short(w->area.size.w - 1), short(w->area.size.h - 1)}};
    PhEvent_t ev{};
    ev.type = Ph_EV_PTR_MOTION;
    ev.data.ptr.pos = PhPoint_t{short((r.ul.x + r.lr.x) / 2), short((r.ul.y + r.lr.y) / 2)};
    deliverPointer(win, &ev);
    return true;
  });
}

// dx and dy count from the middle of the widget: from 50,30 a drag by 20,0 ends at 70,30. The
// pointer goes there in one motion event without points between, and the release follows at the
// same place. Only a refused press makes the result false.
bool drag(const std::string& name, int dx, int dy) {
  return onGui([=] {
    PtWidget_t* w = liveWidget(name);
    if (!w || !visible(w)) return false;
    PhRect_t r = absRect(w);
    PhPoint_t c{short((r.ul.x + r.lr.x) / 2), short((r.ul.y + r.lr.y) / 2)};
    if (!pointerAt(w, Ph_EV_BUT_PRESS, 1, &c)) return false;
    PhPoint_t to{short(c.x + dx), short(c.y + dy)};
    PtWidget_t* win = windowOf(w);
    PhEvent_t mv{};
    mv.type = Ph_EV_PTR_MOTION_BUTTON;
    mv.data.ptr.pos = to;
    mv.data.ptr.buttons = Ph_BUTTON_SELECT;
    deliverPointer(win, &mv);
    PhEvent_t rel = mv;
    rel.type = Ph_EV_BUT_RELEASE;
    rel.data.ptr.click_count = 1;
    deliverPointer(win, &rel);
    return true;
  });
}

bool wheel(const std::string& name, int notches) {
  return onGui([=] {
    PtWidget_t* w = liveWidget(name);
    if (!w || !visible(w)) return false;
    PhEvent_t ev{};
    ev.type = Ph_EV_WHEEL;
    // Over the middle of what is seen of the widget: its ancestors cut it.
    PhRect_t r = absRect(w);
    // Stops below the window, whose limits are applied after the loop from its size. A list
    // spanning y 0 to 199 in a pane that shows 0 to 99 gets the wheel at 49; without the cut it
    // would be 99, and further down for a longer list, outside the pane.
    for (PtWidget_t* a = w->parent; a && a->parent; a = a->parent) {
      const PhRect_t c = absRect(a);
      r = PhRect_t{{std::max(r.ul.x, c.ul.x), std::max(r.ul.y, c.ul.y)}, {std::min(r.lr.x, c.lr.x), std::min(r.lr.y, c.lr.y)}};
    }
    const PtWidget_t* win = windowOf(w);
    r.lr.x = std::min<short>(r.lr.x, short(win->area.size.w - 1));
    r.lr.y = std::min<short>(r.lr.y, short(win->area.size.h - 1));
    if (r.lr.x < r.ul.x || r.lr.y < r.ul.y) return false;
    ev.data.ptr.pos = PhPoint_t{short((r.ul.x + r.lr.x) / 2), short((r.ul.y + r.lr.y) / 2)};
    // The field is unsigned 16 bits, so a negative number of notches wraps: -1 is sent as 65535.
    ev.data.ptr.z = static_cast<uint16_t>(notches);
    return deliverPointer(windowOf(w), &ev);
  });
}

void answer(const std::string& a) { pushAnswer(a); }
void dropAnswers() { clearAnswers(); }

// Returns an empty string both for an empty resource and for a failure; a caller that must tell
// them apart passes ok.
std::string get(const std::string& widget, const std::string& resource, bool* ok) {
  std::string out;
  bool good = false;
  onGui([&] {
    PtWidget_t* w = liveWidget(widget);
    if (!w) return false;
    out = readResource(w, resource, good);
    return good;
  });
  if (ok) *ok = good;
  return out;
}

bool set(const std::string& widget, const std::string& resource, const std::string& value) {
  return onGui([=] {
    PtWidget_t* w = liveWidget(widget);
    long id;
    bool color, text;
    if (!w || !resourceByName(resource, id, color, text)) return false;
    if (text) return PtSetResource(w, id, value.c_str(), 0) == 0;
    if (id == Pt_ARG_NUMERIC_VALUE && PtWidgetIsClass(w, PtNumericFloat)) {
      double d = atof(value.c_str());
      return PtSetResource(w, id, &d, 0) == 0;
    }
    // "#FF0000" is read as hexadecimal after the sign. Other values go through strtol with base 0,
    // so "0x10" is 16, "010" is 8, and text that is no number becomes 0.
    long v = color && value[0] == '#' ? long(strtoul(value.c_str() + 1, nullptr, 16)) : strtol(value.c_str(), nullptr, 0);
    return PtSetResource(w, id, v, 0) == 0;
  });
}

uint64_t pulses() { return pulseCount(); }
uint64_t ticks() { return tickCount(); }
uint64_t dialogs() { return dialogCount(); }
// The total is an absolute count, not a number of further pulses: take pulses() before the step
// that causes them and add to it, or one that comes early is missed.
bool waitPulses(uint64_t total, int timeout_ms) { return waitUntil([&] { return pulseCount() >= total; }, timeout_ms); }
bool waitTicks(uint64_t total, int timeout_ms) { return waitUntil([&] { return tickCount() >= total; }, timeout_ms); }
bool waitDialogs(uint64_t total, int timeout_ms) { return waitUntil([&] { return dialogCount() >= total; }, timeout_ms); }

bool waitWidget(const std::string& widget, const std::string& resource, const std::string& value, int timeout_ms) {
  return waitUntil([&] {
    bool ok = false;
    // get must come first, since it fills ok. Without ok, waiting for an empty value would succeed
    // while the widget does not exist yet.
    return get(widget, resource, &ok) == value && ok;
  }, timeout_ms);
}

bool saveScreen(const std::string& path) {
  return onGui([=] {
    renderWindows();
    // The corners are inclusive, which makes the image 1024 by 768.
    return writeSurfaceRect(screenSurface(), PhRect_t{{0, 0}, {1023, 767}}, path);
  });
}

bool saveWidget(const std::string& name, const std::string& path) {
  return onGui([=] {
    PtWidget_t* w = liveWidget(name);
    if (!w || !visible(w)) return false;
    renderWindows();
    PtWidget_t* win = windowOf(w);
    PhRect_t r = w->parent ? absRect(w) : PhRect_t{{0, 0}, {short(w->area.size.w - 1), short(w->area.size.h - 1)}};
    return writeSurfaceRect(windowSurface(win), r, path);
  });
}

void useVirtualClock(bool on) { setVirtualClock(on); }
void advance(int ms) {
  // Timers fire in small steps so that each tick sees the clock of its own time.
  for (int done = 0; done < ms;) {
    int step = std::min(1, ms - done);
    advanceClock(int64_t(step) * 1'000'000);
    done += step;
  }
}

// The qualifier is needed: the plain name would find this function again and recurse without end.
void failTimerCreations(int n) { gui::failTimerCreations(n); }

// Runs one command line and fills reply. The first word picks the command; the result is false
// when it fails, is unknown or an expectation is not met. The script reader ends the program on
// false, while the socket only passes the reply on.
bool command(const std::string& line, std::string& reply) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  // Takes what is left of the line without its leading spaces, so it must be called after the
  // single words are read. Inner and trailing spaces stay, which lets texts and file names contain
  // them.
  auto rest = [&] {
    std::string r;
    std::getline(in, r);
    size_t s = r.find_first_not_of(' ');
    return s == std::string::npos ? std::string() : r.substr(s);
  };
  // An error without a message of its own repeats the command line. An empty value replies a bare
  // "ok", the same as a command that has no value.
  auto result = [&](bool ok, const std::string& what = "") {
    reply = ok ? "ok" + (what.empty() ? "" : " " + what) : "error " + (what.empty() ? line : what);
    return ok;
  };
  if (cmd.empty() || cmd[0] == '#') return result(true);
  if (cmd == "key") {
    std::string k, m;
    in >> k;
    uint32_t mods = 0;
    while (in >> m)
      mods |= m == "ctrl" ? Pk_KM_Ctrl : m == "shift" ? Pk_KM_Shift : m == "alt" ? Pk_KM_Alt
            : m == "front" ? Pk_KM_FrontPanel : m == "caps" ? Pk_KM_Caps_Lock : 0;
    return result(pressKey(parseKey(k), mods));
  }
  if (cmd == "type") return result(typeText(rest()));
  if (cmd == "click" || cmd == "dclick") {
    std::string w, more;
    int x = 0, y = 0;
    in >> w >> more;
    // "menu": the pointer's menu (right) button.
    if (more == "menu") return result(click(w, cmd == "dclick" ? 2 : 1, true), "");
    // The second word may be the first coordinate, so it is put back in front of the rest: "click
    // list 5 7" clicks at 5,7 of list. If two numbers do not come out of it, the middle is
    // clicked.
    if (cmd == "click" && !more.empty()) {
      std::istringstream at(more + " " + rest());
      if (at >> x >> y) return result(clickAt(w, x, y));
    }
    return result(click(w, cmd == "dclick" ? 2 : 1), "");
  }
  if (cmd == "call") {
    std::string name;
    in >> name;
    const bool ok = call(name);
    return result(ok, ok ? "" : "no callback " + name);
  }
  if (cmd == "select") {
    std::string w;
    int pos = 0;
    in >> w >> pos;
    return result(select(w, pos));
  }
  if (cmd == "point") {
    std::string w;
    in >> w;
    return result(point(w));
  }
  if (cmd == "drag") {
    std::string w;
    int dx = 0, dy = 0;
    in >> w >> dx >> dy;
    return result(drag(w, dx, dy));
  }
  if (cmd == "wheel") {
    std::string w;
    int notches = 0;
    in >> w >> notches;
    return result(wheel(w, notches));
  }
  if (cmd == "answer") {
    answer(rest());
    return result(true);
  }
  if (cmd == "get" || cmd == "expect") {
    std::string w, r;
    in >> w >> r;
    bool ok = false;
    std::string v = get(w, r, &ok);
    if (!ok) return result(false, "no " + w + "." + r);
    if (cmd == "get") return result(true, v);
    // Read only now, so the expected text is the whole remaining line; with nothing left, the
    // resource is expected to be empty.
    std::string want = rest();
    return result(v == want, v == want ? v : w + "." + r + " is \"" + v + "\", expected \"" + want + "\"");
  }
  if (cmd == "set") {
    std::string w, r;
    in >> w >> r;
    return result(set(w, r, rest()));
  }
  if (cmd == "wait") {
    std::string what;
    in >> what;
    if (what == "pulse" || what == "tick" || what == "dialog") {
      // A number left out keeps its default, because reading at the end of the line does not
      // change the variable. "wait pulse 2" at a count of 40 waits for 42; pulses before the
      // command do not count.
      uint64_t n = 1;
      int timeout = kDefaultWaitMs;
      in >> n >> timeout;
      if (what == "pulse") return result(waitPulses(pulses() + n, timeout), std::to_string(pulses()));
      if (what == "tick") return result(waitTicks(ticks() + n, timeout), std::to_string(ticks()));
      return result(waitDialogs(dialogs() + n, timeout));
    }
    // Every queued answer taken: the alert it answered has run its course.
    if (what == "answered") {
      int timeout = kDefaultWaitMs;
      in >> timeout;
      return result(waitUntil([] { return pendingAnswers() == 0; }, timeout));
    }
    if (what == "widget") {
      // The value is a single word here, as the timeout follows it; a value with spaces cannot be
      // waited for this way.
      std::string w, r, v;
      int timeout = kDefaultWaitMs;
      in >> w >> r >> v >> timeout;
      return result(waitWidget(w, r, v, timeout));
    }
    return result(false);
  }
  if (cmd == "fail") {
    std::string what;
    int n = 1;
    in >> what >> n;
    if (what != "timer") return result(false, "unknown failure \"" + what + "\"");
    failTimerCreations(n);
    return result(true);
  }
  if (cmd == "screenshot") return result(saveScreen(rest()));
  if (cmd == "snapshot") {
    std::string w;
    in >> w;
    return result(saveWidget(w, rest()));
  }
  if (cmd == "sleep") {
    int ms = 0;
    in >> ms;
    // Holds only the thread that runs the commands; the GUI goes on. Compare stall, which sleeps
    // on the GUI side.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return result(true);
  }
  if (cmd == "stall") {
    // A loaded machine: the GUI thread is held while the program's other
    // threads go on, so pulses pile up for its next pass.
    int ms = 0;
    in >> ms;
    return result(onGui([ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return true;
    }));
  }
  if (cmd == "quit") {
    int status = 0;
    in >> status;
    // Buffered output is written before the program ends, so that it does not depend on how PtExit
    // leaves.
    fflush(nullptr);
    PtExit(status);
  }
  return result(false, "unknown command \"" + cmd + "\"");
}

bool startFromEnvironment(const char* program) {
  // A program started by another inherits its environment: its own
  // TCD_DRIVER_<program> comes first, and the common TCD_DRIVER is taken
  // out once read so that the programs this one starts do not run it too.
  std::string s;
  if (program && *program) {
    const char* slash = strrchr(program, '/');
    const char* own = getenv(("TCD_DRIVER_" + std::string(slash ? slash + 1 : program)).c_str());
    if (own && *own) s = own;
  }
  if (s.empty()) {
    const char* common = getenv("TCD_DRIVER");
    if (common) s = common;
  }
  // s already holds a copy: the pointer from getenv must not be used after this. It also runs when
  // the program's own variable was chosen, so the common one is gone in every case.
  unsetenv("TCD_DRIVER");
  if (s.empty()) return false;
  if (s.rfind("socket:", 0) == 0) {
    std::string path = s.substr(7);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    // bind fails when the path already exists, as it does after an earlier run that left its
    // socket file.
    unlink(path.c_str());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1) != 0) {
      fprintf(stderr, "driver: cannot listen on %s\n", path.c_str());
      return false;
    }
    // Listening has begun before the thread starts, so a client can connect as soon as this
    // function returns true. Clients are served one after the other; the next is accepted once the
    // current one has closed.
    std::thread([fd] {
      pthread_setname_np(pthread_self(), "test-driver");
      for (;;) {
        int c = accept(fd, nullptr, nullptr);
        if (c < 0) continue;
        std::string buf;
        char chunk[512];
        ssize_t n;
        while ((n = read(c, chunk, sizeof chunk)) > 0) {
          buf.append(chunk, size_t(n));
          size_t nl;
          // A read may end inside a line or bring several, so bytes gather in buf and only
          // complete lines are run. "get a cl" followed by "ass\nkey Tab\n" gives two commands; a
          // last line without a line feed is not run.
          while ((nl = buf.find('\n')) != std::string::npos) {
            std::string line = buf.substr(0, nl);
            buf.erase(0, nl + 1);
            std::string reply;
            command(line, reply);
            // One reply line: a line feed inside a value is sent as "\n".
            for (size_t at = reply.find('\n'); at != std::string::npos; at = reply.find('\n', at + 2))
              reply.replace(at, 1, "\\n");
            // Added after the escaping above, so it is the only line feed in the reply and marks
            // its end for the client.
            reply += "\n";
            if (write(c, reply.data(), reply.size()) < 0) break;
          }
        }
        close(c);
      }
    }).detach();
    return true;
  }
  // True is returned before the script is opened. A script that cannot be read, or whose first
  // failing line is reached, ends the whole program with status 70; after the last line the thread
  // ends and the program runs on.
  std::thread([s] {
    pthread_setname_np(pthread_self(), "test-driver");
    std::ifstream in(s);
    if (!in) {
      fprintf(stderr, "driver: cannot open script %s\n", s.c_str());
      fflush(nullptr);
      PtExit(70);
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      // Counts blank and comment lines too, so the number in the message matches the script as an
      // editor shows it.
      ++n;
      std::string reply;
      if (!command(line, reply)) {
        fprintf(stderr, "driver: %s:%d: %s\n", s.c_str(), n, reply.c_str());
        fflush(nullptr);
        PtExit(70);
      }
      if (reply != "ok") printf("driver: %s -> %s\n", line.c_str(), reply.c_str());
    }
  }).detach();
  return true;
}

}  // namespace td
