/*
 * Holds the widget tree of the gui layer: creation, realizing, restacking, focus, naming and
 * destruction, plus the typed resource store through which programs set and read widget
 * properties. One Registry is shared by all of it. Setting a resource sorts its type into a Kind,
 * stores the value in the widget or in a resource slot, then damages what changed on screen.
 * Events and state changes reach the program through invoke, which runs the matching callbacks.
 * Destruction has two stages: killTree marks widgets and queues them, and reapDestroyed frees them
 * once no callback is running.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/gui/gui_internal.h"

namespace {

// Tells how the value and len of a resource are to be read, since both arrive as plain longs: as a
// number, a mask, or the address of a structure, text or array. PtSetResourceRaw and PtGetResource
// each switch on it, so a new kind needs a case in both.
enum class Kind { Pos, Dim, Area, Flags, FlagRes, Scalar, Color, String, Numeric, Blob, Pointer,
                  Point, Items, Sel, Points, Trend, Image, ReadOnly };

// A type not listed here falls to Scalar, which stores the value as a bare number. A resource
// passed by address must therefore be listed, or only its address would be kept and nothing
// copied.
Kind kindOf(long type) {
  switch (type) {
    case Pt_ARG_POS: return Kind::Pos;
    case Pt_ARG_DIM: return Kind::Dim;
    case Pt_ARG_AREA: return Kind::Area;
    case Pt_ARG_FLAGS: return Kind::Flags;
    case Pt_ARG_RESIZE_FLAGS: case Pt_ARG_EFLAGS: case Pt_ARG_BASIC_FLAGS: case Pt_ARG_TEXT_FLAGS:
    case Pt_ARG_GROUP_FLAGS: case Pt_ARG_CONTAINER_FLAGS: case Pt_ARG_GAUGE_FLAGS:
    case Pt_ARG_NUMERIC_FLAGS: case Pt_ARG_LIST_FLAGS: case Pt_ARG_TREND_FLAGS: case Pt_ARG_CLOCK_FLAGS:
    case Pt_ARG_FS_FLAGS: case Pt_ARG_MENU_FLAGS: case Pt_ARG_WINDOW_RENDER_FLAGS:
    case Pt_ARG_WINDOW_MANAGED_FLAGS: case Pt_ARG_WINDOW_NOTIFY_FLAGS: case Pt_ARG_GRAPHIC_FLAGS:
    case Pt_ARG_CBOX_FLAGS: case Pt_ARG_SCROLLCONT_FLAGS: case Pt_ARG_MULTITEXT_WRAP_FLAGS:
      return Kind::FlagRes;
    case Pt_ARG_FILL_COLOR: case Pt_ARG_COLOR: case Pt_ARG_CURSOR_COLOR: case Pt_ARG_OUTLINE_COLOR:
    case Pt_ARG_INLINE_COLOR: case Pt_ARG_LIGHT_BEVEL_COLOR: case Pt_ARG_DARK_BEVEL_COLOR:
    case Pt_ARG_ARM_COLOR: case Pt_ARG_SET_COLOR: case Pt_ARG_PROGRESS_BAR_COLOR:
    case Pt_ARG_TREND_COLOR: case Pt_ARG_GRID_COLOR:
      return Kind::Color;
    case Pt_ARG_TEXT_STRING: case Pt_ARG_TEXT_FONT: case Pt_ARG_WINDOW_TITLE: case Pt_ARG_TITLE:
    case Pt_ARG_HELP_TOPIC: case Pt_ARG_NUMERIC_PREFIX: case Pt_ARG_NUMERIC_SUFFIX:
    case Pt_ARG_FS_ROOT_DIR: case Pt_ARG_FS_FILE_PATTERN: case Pt_ARG_FS_FORMAT: case Pt_ARG_CLOCK_FONT:
      return Kind::String;
    case Pt_ARG_NUMERIC_VALUE: case Pt_ARG_NUMERIC_MIN: case Pt_ARG_NUMERIC_MAX:
    case Pt_ARG_NUMERIC_INCREMENT:
      return Kind::Numeric;
    case Pt_ARG_USER_DATA: return Kind::Blob;
    case Pt_ARG_POINTER: case Pt_ARG_RAW_DRAW_F: return Kind::Pointer;
    case Pt_ARG_SCROLL_AREA_POS: case Pt_ARG_ORIGIN: return Kind::Point;
    case Pt_ARG_ITEMS: return Kind::Items;
    case Pt_ARG_SELECTION_INDEXES: return Kind::Sel;
    case Pt_ARG_POINTS: return Kind::Points;
    case Pt_ARG_TREND_DATA: return Kind::Trend;
    case Pt_ARG_LABEL_IMAGE: case Pt_ARG_IMAGEAREA_IMAGE: return Kind::Image;
    case Pt_ARG_MULTITEXT_NUM_LINES: case Pt_ARG_LIST_SEL_COUNT: case Pt_ARG_LIST_ITEM_COUNT:
      return Kind::ReadOnly;
    default: return Kind::Scalar;
  }
}

struct Registry {
  // Several widgets may carry one name. The list keeps them in the order they were named, and
  // PtFindWidgetByName answers with the last.
  std::unordered_map<std::string, std::vector<PtWidget_t*>> by_name;
  std::vector<PtWidget_t*> windows;  // realized top-level widgets, back to front
  // Widgets already marked destroyed but not yet freed. Their memory stays readable until
  // reapDestroyed deletes them.
  std::vector<PtWidget_t*> graveyard;
  // Holds destroyed widgets too until they are reaped, so a walk over it has to test the destroyed
  // flag.
  std::vector<PtWidget_t*> all;
  std::vector<PtWidget_t*> raws;  // the raw widgets of all
  PtWidget_t* default_parent = nullptr;
  uint64_t serial = 0;
  std::vector<PhRect_t> clip_stack;
};
// The static local is built on first use, so it is ready even for a caller that runs during static
// initialization.
Registry& reg() {
  static Registry r;
  return r;
}

// Makes the slot own its picture: pixels and palette are copied into the slot's vectors and the
// copied header is pointed at them. The caller may then free its image. A null image empties the
// slot.
void copyImage(ResSlot& slot, const PhImage_t* img) {
  if (!img) {
    slot.img = PhImage_t{};
    slot.blob.clear();
    slot.pal.clear();
    return;
  }
  slot.img = *img;
  // Rows are bpl bytes apart, padding included: 12 bytes per line and a height of 5 copy 60 bytes.
  size_t n = size_t(img->bpl) * img->size.h;
  slot.blob.assign(img->image, img->image ? img->image + n : img->image);
  slot.img.image = slot.blob.empty() ? nullptr : slot.blob.data();
  if (img->palette && img->colors > 0) {
    slot.pal.assign(img->palette, img->palette + img->colors);
    slot.img.palette = slot.pal.data();
  } else {
    slot.pal.clear();
    slot.img.palette = nullptr;
  }
  // These pointers came over with the structure copy and still refer to the caller's memory.
  // Nothing duplicates their data, so they are cleared rather than left to dangle.
  slot.img.ghost_bitmap = nullptr;
  slot.img.mask_bm = nullptr;
  slot.img.alpha = nullptr;
}

// Builds the null-terminated array of C strings handed out for the item list. The pointers lead
// into the strings of slot.items, so it must be built again after the items change.
void rebuildItemPtrs(ResSlot& slot) {
  slot.item_ptrs.clear();
  for (auto& s : slot.items) slot.item_ptrs.push_back(s.data());
  slot.item_ptrs.push_back(nullptr);
}

bool isNumericFloat(PtWidget_t* w) { return PtWidgetIsClass(w, PtNumericFloat); }

// Children come before their parent's callback, so a Pt_CB_REALIZED handler finds the subtree
// already realized. A child with Pt_DELAY_REALIZE is passed over with all below it; only the
// widget asked for by name of the call (top) ignores that flag. A widget already realized gets no
// second callback.
void realizeTree(PtWidget_t* w, bool top) {
  if (!top && (w->flags & Pt_DELAY_REALIZE)) return;
  bool was = w->realized;
  w->realized = true;
  for (auto* c : w->children) realizeTree(c, false);
  if (!was) gui::invoke(w, Pt_CB_REALIZED, 0, nullptr, nullptr);
}

// The flag is cleared on the way down and the callback runs on the way up, so a handler already
// sees its widget as not visible.
void unrealizeTree(PtWidget_t* w) {
  bool was = w->realized;
  w->realized = false;
  for (auto* c : w->children) unrealizeTree(c);
  if (was) gui::invoke(w, Pt_CB_UNREALIZED, 0, nullptr, nullptr);
}

void forgetName(PtWidget_t* w) {
  if (w->name.empty()) return;
  auto it = reg().by_name.find(w->name);
  if (it == reg().by_name.end()) return;
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), w), v.end());
  // Drops the key with its last widget, so names no longer in use do not pile up in the map.
  if (v.empty()) reg().by_name.erase(it);
}

// Destroys a subtree, children first, along with menus anchored to its widgets. It only marks and
// unregisters: the widgets stay allocated in the graveyard because callers further up may still
// read them. The caller has to unlink the root from its parent's children itself.
void killTree(PtWidget_t* w) {
  for (auto* c : w->children) killTree(c);
  for (auto* m : reg().all)
    if (m->anchor == w && !m->destroyed) {
      // A menu still open from the widget goes with it: the screen it
      // covered is composed again, or its pixels would stay there.
      if (m->realized) gui::screenDamage(gui::screenRect(m));
      // The anchor is cleared first, since the widget it names is going away and PtWidgetParent
      // would still report it.
      m->anchor = nullptr;
      m->realized = false;
      killTree(m);
    }
  // The callback has to run before the mark is set, because invoke ignores a destroyed widget.
  if (!w->destroyed) gui::invoke(w, Pt_CB_DESTROYED, 0, nullptr, nullptr);
  w->destroyed = true;
  if (!w->parent) gui::releaseModal(w);
  forgetName(w);
  auto& wins = reg().windows;
  wins.erase(std::remove(wins.begin(), wins.end(), w), wins.end());
  if (reg().default_parent == w) reg().default_parent = nullptr;
  reg().graveyard.push_back(w);
}

}  // namespace

// The widget owns both cairo surfaces and gives up its reference to each here.
PtWidget_t::~PtWidget_t() {
  if (backing) cairo_surface_destroy(backing);
  if (surface) cairo_surface_destroy(surface);
}

namespace gui {

const std::vector<PtWidget_t*>& topWindows() { return reg().windows; }
const std::vector<PtWidget_t*>& rawWidgets() { return reg().raws; }

// Walks a copy of the list, so f may create or destroy widgets: new ones are not visited and
// destroyed ones are skipped by their flag. f must not reap, as the copy would then hold freed
// pointers.
void forEachWidget(const std::function<void(PtWidget_t*)>& f) {
  for (auto* w : std::vector<PtWidget_t*>(reg().all))
    if (!w->destroyed) f(w);
}

namespace {
// Callbacks running on the stack: a widget they destroyed is still read by
// the callers below them (its flags, its next callback), so it is freed only
// once none runs.
int invokeDepth = 0;
}  // namespace

// Frees what killTree queued. When called while a callback runs it does nothing and leaves the
// queue as it is, so a later call has to pick it up.
void reapDestroyed() {
  if (invokeDepth > 0) return;
  auto dead = std::move(reg().graveyard);
  reg().graveyard.clear();
  if (dead.empty()) return;
  auto& all = reg().all;
  // The lists are purged before the deletes below, because the test reads the destroyed flag out
  // of each widget.
  all.erase(std::remove_if(all.begin(), all.end(), [](PtWidget_t* w) { return w->destroyed; }),
            all.end());
  auto& raws = reg().raws;
  raws.erase(std::remove_if(raws.begin(), raws.end(), [](PtWidget_t* w) { return w->destroyed; }),
             raws.end());
  for (auto* w : dead) {
    w->children.clear();
    delete w;
  }
}

// Climbs to the widget without a parent. A null widget gives null. A menu has no parent, only an
// anchor, so it counts as its own window.
PtWidget_t* windowOf(PtWidget_t* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

// Gives the point, in window coordinates, from which the children of w are placed. A container at
// (10,20) directly in a window, scrolled by (0,15), yields (10,5). The position of the window
// itself is never added, as the recursion stops there.
PhPoint_t childOrigin(PtWidget_t* w) {
  // A window's children are placed from its top-left corner; a scroll
  // container shifts them by its scroll offset.
  PhPoint_t o{0, 0};
  if (w->parent) {
    PhPoint_t po = childOrigin(w->parent);
    o.x = short(po.x + w->area.pos.x);
    o.y = short(po.y + w->area.pos.y);
  }
  if (PtWidgetIsClass(w, PtScrollContainer)) {
    const PhPoint_t off = scrollOffset(w);
    o.x = short(o.x - off.x);
    o.y = short(o.y - off.y);
  }
  return o;
}

// The result is relative to the window and not to the screen, so a window answers (0,0) wherever
// it stands.
PhPoint_t absOrigin(PtWidget_t* w) {
  if (!w->parent) return PhPoint_t{0, 0};
  PhPoint_t po = childOrigin(w->parent);
  return PhPoint_t{short(po.x + w->area.pos.x), short(po.y + w->area.pos.y)};
}

// The lower right corner is inclusive, hence the -1: a widget at x 5 with width 10 covers 5 to 14.
PhRect_t absRect(PtWidget_t* w) {
  PhPoint_t o = absOrigin(w);
  return PhRect_t{o, {short(o.x + w->area.size.w - 1), short(o.y + w->area.size.h - 1)}};
}

// A widget shows only if it and all its ancestors are realized, so a realized child of an
// unrealized parent is not visible. Null passes as visible because the loop never runs; callers
// check for it first.
bool visible(PtWidget_t* w) {
  for (; w; w = w->parent)
    if (!w->realized || w->destroyed) return false;
  return true;
}

// Blocking is inherited: a blocked or ghosted ancestor blocks the whole subtree. The block count
// is read on the top-level widget alone.
bool isEffectivelyBlocked(PtWidget_t* w) {
  for (auto* p = w; p; p = p->parent) {
    if (p->flags & (Pt_BLOCKED | Pt_GHOST)) return true;
    if (!p->parent && p->block_count > 0) return true;
  }
  return false;
}

// Looks up without creating, so null tells a resource never stored from one stored as zero.
ResSlot* findRes(PtWidget_t* w, long type) {
  auto it = w->res.find(type);
  return it == w->res.end() ? nullptr : &it->second;
}
// Creates the slot when it is absent. From then on resLong and resDouble return the slot's field
// and no longer the default their caller passes, so use findRes where a mere look must leave no
// trace.
ResSlot& res(PtWidget_t* w, long type) { return w->res[type]; }
long resLong(PtWidget_t* w, long type, long def) {
  auto* s = findRes(w, type);
  return s ? s->l : def;
}
// Returns a reference, so a missing resource needs a string that outlives the call; the static
// empty one serves.
const std::string& resString(PtWidget_t* w, long type) {
  static const std::string empty;
  auto* s = findRes(w, type);
  return s ? s->s : empty;
}
double resDouble(PtWidget_t* w, long type, double def) {
  auto* s = findRes(w, type);
  return s ? s->d : def;
}

// Only the bits in mask change. Flags 0110 with bits 0001 and mask 0011 become 0101. The widget is
// damaged only if the result differs.
void setFlags(PtWidget_t* w, long bits, long mask) {
  long old = w->flags;
  w->flags = (w->flags & ~mask) | (bits & mask);
  if (old != w->flags) damageWidget(w);
}

// Runs the callbacks of one kind in the order they were added and returns the result of the last
// one run, or Pt_CONTINUE if none ran.
int invoke(PtWidget_t* w, long kind, unsigned long subtype, PhEvent_t* ev, void* cbdata) {
  if (!w || w->destroyed) return Pt_CONTINUE;
  // Counts this call for as long as it lasts, on every way out. While the count is above zero
  // reapDestroyed frees nothing, which keeps w readable after a callback destroys it.
  struct Depth {
    Depth() { ++invokeDepth; }
    ~Depth() { --invokeDepth; }
  } depth;
  // The matching entries are copied, because a callback may add or remove callbacks on this same
  // widget. One added meanwhile waits for the next invoke; one removed meanwhile still runs in
  // this pass.
  std::vector<CallbackEntry> list;
  for (auto& c : w->callbacks)
    if (c.kind == kind && !c.removed) list.push_back(c);
  int result = Pt_CONTINUE;
  for (auto& c : list) {
    // Raw and filter callbacks need an event whose type is in their mask; without an event they
    // are skipped.
    if (kind == Pt_CB_RAW || kind == Pt_CB_FILTER) {
      if (!ev || !(ev->type & c.event_mask)) continue;
    }
    // The key may match by symbol or by cap, and the modifiers asked for must all be held while
    // extra ones are allowed. An entry with key_sym 0 skips these tests and runs for each key.
    if (kind == Pt_CB_HOTKEY && ev && c.key_sym) {
      auto* k = static_cast<PhKeyEvent_t*>(PhGetData(ev));
      if (k->key_sym != c.key_sym && k->key_cap != c.key_sym) continue;
      if ((k->key_mods & c.key_mods) != c.key_mods) continue;
    }
    PtCallbackInfo_t info{static_cast<unsigned long>(kind), subtype, ev, cbdata};
    result = c.fn(w, c.data, &info);
    if (w->destroyed) break;
    // Pt_END cuts the list short only for these three kinds. For the others the remaining
    // callbacks still run.
    if (result == Pt_END && (kind == Pt_CB_RAW || kind == Pt_CB_FILTER || kind == Pt_CB_HOTKEY))
      break;
  }
  return result;
}

}  // namespace gui

using namespace gui;

PtWidget_t* PtCreateWidget(PtWidgetClassRef_t* cls, PtWidget_t* parent, unsigned n_args,
                           const PtArg_t* args) {
  if (!cls) return nullptr;
  auto* w = new PtWidget_t;
  w->cls = cls;
  w->serial = ++reg().serial;
  w->flags = cls->default_flags;
  std::vector<const PtWidgetClass_t*> chain;
  // Inserting at the front puts the root class first, so a subclass init runs after its bases and
  // can override what they set.
  for (auto* c = cls; c; c = c->super) chain.insert(chain.begin(), c);
  for (auto* c : chain)
    if (c->init) c->init(w);
  // The default parent is resolved first. If none is set, the widget is made without a parent.
  if (parent == Pt_DEFAULT_PARENT) parent = reg().default_parent;
  if (parent == Pt_NO_PARENT) parent = nullptr;
  // A menu becomes a top-level widget of its own and remembers the requested parent as its anchor.
  // PtWidgetParent reports that anchor, and killTree takes the menu along when the anchor dies.
  if (PtWidgetIsClass(w, PtMenu)) {
    w->anchor = parent;
    parent = nullptr;
  }
  if (PtWidgetIsClass(w, PtWindow)) parent = nullptr;
  if (parent && !parent->destroyed) {
    w->parent = parent;
    parent->children.push_back(w);
  }
  reg().all.push_back(w);
  if (PtWidgetIsClass(w, PtRaw)) reg().raws.push_back(w);
  // Resources go in after the widget is linked, since setting some of them looks at the parent, as
  // the exclusive toggle group does. A resource that fails does not stop the creation.
  PtSetResources(w, int(n_args), args);
  // The newest window becomes the parent for later widgets made with Pt_DEFAULT_PARENT, until
  // PtSetParentWidget or another window changes it.
  if (!w->parent && PtWidgetIsClass(w, PtWindow)) reg().default_parent = w;
  return w;
}

// Returns -1 for null or for a widget already destroyed. The pointer stays readable only until the
// next reap.
int PtDestroyWidget(PtWidget_t* w) {
  if (!w || w->destroyed) return -1;
  // The area must be damaged while the widget still counts as visible; the next step clears that.
  if (visible(w)) {
    if (w->parent) damageRect(windowOf(w), absRect(w));
    else screenDamage(screenRect(w));
  }
  unrealizeTree(w);
  if (w->parent) {
    auto& v = w->parent->children;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
    auto* win = windowOf(w->parent);
    // Climbs from the focused widget, so the focus is also dropped when it lies somewhere below w.
    for (auto* p = win->focus; p; p = p->parent)
      if (p == w) { win->focus = nullptr; break; }
  }
  killTree(w);
  return 0;
}

// A child's realized flag can be set under an unrealized parent, but the child shows only when its
// ancestors are realized as well.
int PtRealizeWidget(PtWidget_t* w) {
  if (!w || w->destroyed) return -1;
  realizeTree(w, true);
  if (!w->parent) {
    auto& wins = reg().windows;
    // A window not yet listed enters at the end, which is the front. One already listed keeps its
    // place in the stack.
    if (std::find(wins.begin(), wins.end(), w) == wins.end()) wins.push_back(w);
    damageRect(w, PhRect_t{{0, 0}, {short(w->area.size.w - 1), short(w->area.size.h - 1)}});
  } else {
    damageWidget(w);
  }
  wakeLoop();
  return 0;
}

// Hides the widget without destroying it: it keeps its parent, children and resources and can be
// realized again.
int PtUnrealizeWidget(PtWidget_t* w) {
  if (!w || w->destroyed) return -1;
  if (visible(w)) {
    if (w->parent) damageRect(windowOf(w), absRect(w));
  }
  unrealizeTree(w);
  if (!w->parent) {
    releaseModal(w);
    auto& wins = reg().windows;
    wins.erase(std::remove(wins.begin(), wins.end(), w), wins.end());
    // Comes after the window has left the stack, so what is composed for this area no longer
    // includes it.
    screenDamage(screenRect(w));
  }
  return 0;
}

int PtWidgetIsRealized(PtWidget_t* w) { return w && visible(w) ? 1 : 0; }

// Returns the previous default so the caller can put it back. Null means that later widgets get no
// default parent.
PtWidget_t* PtSetParentWidget(PtWidget_t* w) {
  auto* old = reg().default_parent;
  reg().default_parent = w;
  return old;
}

// The widget joins as the last child and so stands in front of its new brothers. A null parent
// leaves it without one, but does not enter it in the window stack.
int PtReparentWidget(PtWidget_t* w, PtWidget_t* np) {
  if (!w || w->destroyed || (np && np->destroyed)) return -1;
  // Climbs from the new parent and refuses if it meets w, which would close the tree into a loop.
  // This also covers a widget given to itself.
  for (auto* p = np; p; p = p->parent)
    if (p == w) return -1;
  if (visible(w) && w->parent) damageRect(windowOf(w), absRect(w));
  if (w->parent) {
    auto& v = w->parent->children;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
  } else {
    auto& wins = reg().windows;
    // A window taken into another leaves the screen where it stood.
    if (visible(w)) screenDamage(screenRect(w));
    wins.erase(std::remove(wins.begin(), wins.end(), w), wins.end());
  }
  w->parent = np;
  if (np) np->children.push_back(w);
  if (visible(w)) damageWidget(w);
  return 0;
}

// --- resources ----------------------------------------------------------------

int PtSetResourceRaw(PtWidget_t* w, long type, long value, long len) {
  // Works in three steps: note the old geometry and value, store by kind, then damage the old and
  // new areas. A failing case returns early, before the damage step.
  if (!w || w->destroyed) return -1;
  Kind k = kindOf(type);
  bool geometry = false;
  PhRect_t before{};
  bool was_visible = visible(w) && w->parent;
  if (was_visible) before = absRect(w);
  // A window shown on the screen leaves its old place when moved or resized:
  // what it uncovers there is composed again from the windows under it.
  const bool window_shown = !w->parent && visible(w);
  const PhRect_t screen_before = screenRect(w);
  // A value set again as it stands changes nothing on screen: the widget is
  // not drawn again (a live column relabels the same titles and colours).
  bool same = false;
  // Looked up before a case below creates the slot. Null means the resource was never stored, and
  // then the set counts as a change even if the value equals the default.
  const ResSlot* was = findRes(w, type);
  switch (k) {
    case Kind::Pos:
      if (!value) return -1;
      w->area.pos = *reinterpret_cast<const PhPoint_t*>(value);
      geometry = true;
      break;
    case Kind::Dim:
      if (!value) return -1;
      w->area.size = *reinterpret_cast<const PhDim_t*>(value);
      geometry = true;
      break;
    case Kind::Area:
      if (!value) return -1;
      w->area = *reinterpret_cast<const PhArea_t*>(value);
      geometry = true;
      break;
    case Kind::Flags: {
      // For flags len is the mask of bits to change. A len of 0 stands for all bits, so the value
      // then replaces the flags whole.
      long mask = len ? len : ~0L;
      long old = w->flags;
      w->flags = (w->flags & ~mask) | (value & mask);
      same = old == w->flags;
      // Setting one toggle of an exclusive group clears the others.
      if (!(old & Pt_SET) && (w->flags & Pt_SET) && w->parent &&
          (resLong(w->parent, Pt_ARG_GROUP_FLAGS, 0) & Pt_GROUP_EXCLUSIVE))
        for (auto* s : w->parent->children)
          if (s != w && (s->flags & Pt_SET) && PtWidgetIsClass(s, PtToggleButton))
            setFlags(s, 0, Pt_SET);
      break;
    }
    case Kind::FlagRes: {
      long mask = len ? len : ~0L;
      const long old = was ? was->l : 0;
      auto& s = res(w, type);
      s.l = (s.l & ~mask) | (value & mask);
      same = was && old == s.l;
      break;
    }
    case Kind::Scalar:
    case Kind::Color: {
      const long old = was ? was->l : 0;
      res(w, type).l = value;
      // The cursor is held between 0 and the text length in bytes: 10 in "abc" becomes 3. Setting
      // the text moves the cursor to its end, so in one argument list the text has to come before
      // the cursor.
      if (type == Pt_ARG_CURSOR_POSITION) {
        long n = long(resString(w, Pt_ARG_TEXT_STRING).size());
        auto& s = res(w, type);
        s.l = std::clamp(s.l, 0L, n);
      }
      // Clamps against the limits known now. With the default limits 0 and 100 a value of 150
      // becomes 100, and raising the maximum later does not bring it back, so set the limits
      // first.
      if (type == Pt_ARG_GAUGE_VALUE) {
        long lo = resLong(w, Pt_ARG_GAUGE_MINIMUM, 0), hi = resLong(w, Pt_ARG_GAUGE_MAXIMUM, 100);
        auto& s = res(w, type);
        // std::clamp is undefined when the upper bound lies below the lower, so crossed limits
        // leave the value as given.
        if (hi >= lo) s.l = std::clamp(s.l, lo, hi);
      }
      // A combo box's field shows the item chosen, whoever chose it.
      if (type == Pt_ARG_CBOX_SEL_ITEM) comboSelect(w, value);
      else same = was && old == res(w, type).l;
      break;
    }
    case Kind::String: {
      auto& s = res(w, type);
      std::string_view text = value ? reinterpret_cast<const char*>(value) : "";
      // A positive len shortens the text: "abcdef" with 3 gives "abc". A len of 0 or beyond the
      // end takes all of it. The text must end in a null byte in either case, as its full length
      // is measured first.
      if (len > 0 && size_t(len) < text.size()) text = text.substr(0, size_t(len));
      same = was && s.s == text;
      s.s.assign(text);
      if (type == Pt_ARG_TEXT_STRING) {
        // A field's cursor, selection and attribute runs go back to their
        // start too: only a plain text set as it stands changes nothing.
        same = same && w->runs.empty() && w->sel_start == w->sel_end &&
               resLong(w, Pt_ARG_CURSOR_POSITION, long(s.s.size())) == long(s.s.size());
        // The field's length limit holds what is typed; a text the program
        // sets is shown whole, never cut where a reader would lose part of it.
        w->runs.clear();
        res(w, Pt_ARG_CURSOR_POSITION).l = long(s.s.size());
        w->sel_start = w->sel_end = 0;
      }
      // fsRefresh runs even when the same directory or pattern is set again, so the widget is
      // redrawn regardless of the comparison above.
      if (type == Pt_ARG_FS_ROOT_DIR || type == Pt_ARG_FS_FILE_PATTERN) {
        same = false;
        fsRefresh(w);
      }
      break;
    }
    case Kind::Numeric: {
      auto& s = res(w, type);
      // A float widget is given the address of a double, the others the integer itself. The
      // integer form fills both fields, because the limits below are read as doubles.
      if (isNumericFloat(w)) {
        if (!value) return -1;
        s.d = *reinterpret_cast<const double*>(value);
      } else {
        s.l = value;
        s.d = double(value);
      }
      // The clamped value is copied back into l, cutting off the fraction: an integer 120 with a
      // maximum of 100 ends as 100 in both fields, and a float 2.75 keeps 2.75 in d with 2 in l.
      if (type == Pt_ARG_NUMERIC_VALUE) {
        double lo = resDouble(w, Pt_ARG_NUMERIC_MIN, isNumericFloat(w) ? -1e300 : -2147483648.0);
        double hi = resDouble(w, Pt_ARG_NUMERIC_MAX, isNumericFloat(w) ? 1e300 : 2147483647.0);
        if (hi >= lo) s.d = std::clamp(s.d, lo, hi);
        s.l = long(s.d);
      }
      break;
    }
    case Kind::Blob: {
      auto& s = res(w, type);
      const char* p = reinterpret_cast<const char*>(value);
      // Copies len bytes into the slot. A null value gives an empty range, whatever len says.
      s.blob.assign(p, p ? p + len : p);
      break;
    }
    case Kind::Pointer:
      // Only the address is kept, not what it points to, which must stay alive for as long as it
      // is used.
      res(w, type).ptr = reinterpret_cast<void*>(value);
      break;
    case Kind::Point:
      if (!value) return -1;
      res(w, type).pt = *reinterpret_cast<const PhPoint_t*>(value);
      if (type == Pt_ARG_SCROLL_AREA_POS) damageWidget(w);
      break;
    case Kind::Items: {
      auto& s = res(w, type);
      s.items.clear();
      auto items = reinterpret_cast<const char* const*>(value);
      // Each string is copied, and a null entry becomes an empty one so that the later indexes
      // keep their places.
      for (long i = 0; items && i < len; ++i) s.items.push_back(items[i] ? items[i] : "");
      rebuildItemPtrs(s);
      // The stored selection refers to positions in the old list, so it cannot outlive it.
      res(w, Pt_ARG_SELECTION_INDEXES).sel.clear();
      listChanged(w);
      break;
    }
    case Kind::Sel: {
      auto& s = res(w, type);
      auto* p = reinterpret_cast<const unsigned short*>(value);
      s.sel.assign(p, p ? p + len : p);
      break;
    }
    case Kind::Points: {
      auto& s = res(w, type);
      auto* p = reinterpret_cast<const PhPoint_t*>(value);
      s.pts.assign(p, p ? p + len : p);
      break;
    }
    case Kind::Trend:
      // Data is handed to trendAppend rather than replacing the samples; a null value or a len of
      // 0 or less is the way to clear them.
      if (!value || len <= 0) w->trend.clear();
      else trendAppend(w, reinterpret_cast<const short*>(value), int(len));
      break;
    case Kind::Image:
      copyImage(res(w, type), reinterpret_cast<const PhImage_t*>(value));
      break;
    case Kind::ReadOnly:
      return -1;
  }
  if (geometry) {
    if (!w->parent) {
      // The surface holds the window in its own coordinates: only a new
      // size needs a new one.
      if (w->surface && (cairo_image_surface_get_width(w->surface) != std::max<int>(1, w->area.size.w) ||
                         cairo_image_surface_get_height(w->surface) != std::max<int>(1, w->area.size.h))) {
        cairo_surface_destroy(w->surface);
        w->surface = nullptr;
      }
      // Both places are damaged, the old one here and the new one below, since a move uncovers the
      // first and covers the second.
      if (window_shown) screenDamage(screen_before);
      if (w->realized) {
        damageRect(w, PhRect_t{{0, 0}, {short(w->area.size.w - 1), short(w->area.size.h - 1)}});
        screenDamage(screenRect(w));
        composeScreen();
      }
    } else if (w->backing) {
      int bw = cairo_image_surface_get_width(w->backing), bh = cairo_image_surface_get_height(w->backing);
      if (bw != w->area.size.w || bh != w->area.size.h) {
        cairo_surface_destroy(w->backing);
        w->backing = nullptr;
        // The new backing would start without the program's drawing, so the widget is marked to be
        // drawn again.
        w->raw_dirty = true;
      }
    }
    // This covers the place a child widget left; its new place is damaged at the end of the
    // function.
    if (was_visible) damageRect(windowOf(w), before);
  }
  // A raw widget's picture is the program's: a resource set is its cue to draw.
  if (!same || geometry || PtWidgetIsClass(w, PtRaw)) damageWidget(w);
  return 0;
}

// Applies the arguments in order and goes on after a failure. A result of -1 means at least one
// failed; the others remain set.
int PtSetResources(PtWidget_t* w, int n, const PtArg_t* args) {
  int rc = 0;
  for (int i = 0; i < n; ++i)
    if (PtSetResourceRaw(w, args[i].type, args[i].value, args[i].len) != 0) rc = -1;
  return rc;
}

// Writes into *value_ptr an address inside the widget's own storage, not a copy. The caller must
// not free it, and it should be read before the resource is set again or the widget is reaped.
int PtGetResource(PtWidget_t* w, long type, void* value_ptr, long) {
  if (!w || w->destroyed || !value_ptr) return -1;
  void** out = static_cast<void**>(value_ptr);
  Kind k = kindOf(type);
  switch (k) {
    case Kind::Pos: *out = &w->area.pos; return 0;
    case Kind::Dim: *out = &w->area.size; return 0;
    case Kind::Area: *out = &w->area; return 0;
    case Kind::Flags: {
      auto& s = res(w, type);
      // The result is put together in a slot so that Pt_REALIZED can be added without touching
      // w->flags. It shows the state at this call and does not follow later changes.
      s.l = w->flags | (visible(w) ? Pt_REALIZED : 0);
      *out = &s.l;
      return 0;
    }
    case Kind::FlagRes: case Kind::Scalar: case Kind::Color:
      *out = &res(w, type).l;
      return 0;
    // The slot is created if needed, so an unset text reads as an empty string and not as null.
    case Kind::String:
      *out = res(w, type).s.data();
      return 0;
    case Kind::Numeric: {
      auto& s = res(w, type);
      if (isNumericFloat(w)) *out = &s.d;
      else *out = &s.l;
      return 0;
    }
    case Kind::Blob: {
      auto& s = res(w, type);
      *out = s.blob.empty() ? nullptr : s.blob.data();
      return 0;
    }
    case Kind::Pointer: *out = res(w, type).ptr; return 0;
    case Kind::Point: *out = &res(w, type).pt; return 0;
    case Kind::Items: {
      auto& s = res(w, type);
      // The array is rebuilt on each call, so one fetched earlier should not be used after this.
      rebuildItemPtrs(s);
      *out = s.item_ptrs.data();
      return 0;
    }
    case Kind::Sel: *out = res(w, type).sel.data(); return 0;
    case Kind::Points: *out = res(w, type).pts.data(); return 0;
    case Kind::Trend: *out = w->trend.data(); return 0;
    case Kind::Image: {
      // Uses findRes, so asking leaves no empty slot behind. A missing picture yields null but
      // still returns 0.
      auto* s = findRes(w, type);
      *out = (s && s->img.image) ? &s->img : nullptr;
      return 0;
    }
    case Kind::ReadOnly: {
      // The slot is only a place to point at: the two list counts are worked out anew from the
      // items and the selection on each call.
      auto& s = res(w, type);
      if (type == Pt_ARG_LIST_ITEM_COUNT) s.l = long(res(w, Pt_ARG_ITEMS).items.size());
      if (type == Pt_ARG_LIST_SEL_COUNT) s.l = long(res(w, Pt_ARG_SELECTION_INDEXES).sel.size());
      if (type == Pt_ARG_MULTITEXT_NUM_LINES) s.l = 0;  // filled by the text code on demand
      *out = &s.l;
      return 0;
    }
  }
  return -1;
}

// Here each argument's value is the address of the pointer to fill in. A failed entry does not
// stop the rest.
int PtGetResources(PtWidget_t* w, int n, PtArg_t* args) {
  int rc = 0;
  for (int i = 0; i < n; ++i)
    if (PtGetResource(w, args[i].type, reinterpret_cast<void*>(args[i].value), args[i].len) != 0) rc = -1;
  return rc;
}

// Returns 0 both for a stored zero and for a failed read. It suits only kinds that PtGetResource
// answers with the address of a long.
long PtGetLong(PtWidget_t* w, long type) {
  long* p = nullptr;
  if (PtGetResource(w, type, &p, 0) != 0 || !p) return 0;
  return *p;
}
double PtGetDouble(PtWidget_t* w, long type) {
  if (!w) return 0;
  // Numeric resources are read from their double field directly. Through PtGetLong the bits of a
  // float widget's double would be taken for an integer.
  if (kindOf(type) == Kind::Numeric) return resDouble(w, type, 0);
  return double(PtGetLong(w, type));
}
// Never returns null. A stored text is the widget's own buffer, so copy it if it has to outlast
// the next change.
const char* PtGetString(PtWidget_t* w, long type) {
  char* p = nullptr;
  if (PtGetResource(w, type, &p, 0) != 0 || !p) return "";
  return p;
}

// --- callbacks ------------------------------------------------------------------

int PtAddCallback(PtWidget_t* w, long kind, PtCallbackF_t fn, void* data) {
  if (!w || !fn) return -1;
  // The mask has all bits set, so a raw or filter callback added this way is not narrowed by event
  // type.
  w->callbacks.push_back(CallbackEntry{kind, fn, data, ~0UL, 0, 0});
  return 0;
}
// Removes only the first entry that matches in kind, function and data, so a callback added twice
// needs two removals. Event handlers are found under Pt_CB_RAW; their mask is not compared.
int PtRemoveCallback(PtWidget_t* w, long kind, PtCallbackF_t fn, void* data) {
  if (!w) return -1;
  auto& v = w->callbacks;
  auto it = std::find_if(v.begin(), v.end(), [&](const CallbackEntry& c) {
    return c.kind == kind && c.fn == fn && c.data == data;
  });
  if (it == v.end()) return -1;
  v.erase(it);
  return 0;
}
int PtAddEventHandler(PtWidget_t* w, unsigned long mask, PtCallbackF_t fn, void* data) {
  if (!w || !fn) return -1;
  w->callbacks.push_back(CallbackEntry{Pt_CB_RAW, fn, data, mask, 0, 0});
  return 0;
}
int PtAddFilterCallback(PtWidget_t* w, unsigned long mask, PtCallbackF_t fn, void* data) {
  if (!w || !fn) return -1;
  w->callbacks.push_back(CallbackEntry{Pt_CB_FILTER, fn, data, mask, 0, 0});
  return 0;
}
// Takes data before the function, the reverse of the other calls here, and ignores the short.
// invoke compares sym and mods with the key event.
int PtAddHotkeyHandler(PtWidget_t* w, uint32_t sym, uint32_t mods, short, void* data, PtCallbackF_t fn) {
  if (!w || !fn) return -1;
  w->callbacks.push_back(CallbackEntry{Pt_CB_HOTKEY, fn, data, Ph_EV_KEY, sym, mods});
  return 0;
}
// Lets the program fire a list itself. Without info the callbacks get subtype 0 and null event and
// data.
int PtInvokeCallbackList(PtWidget_t* w, long kind, PtCallbackInfo_t* info) {
  return invoke(w, kind, info ? info->reason_subtype : 0, info ? info->event : nullptr,
                info ? info->cbdata : nullptr);
}

// --- tree and geometry --------------------------------------------------------------

PtWidget_t* PtWidgetParent(PtWidget_t* w) { return w ? (w->parent ? w->parent : w->anchor) : nullptr; }
// The search starts above w, so w itself is never the answer. It follows real parents only, and a
// menu's anchor is not considered.
PtWidget_t* PtGetParent(PtWidget_t* w, PtWidgetClassRef_t* cls) {
  for (auto* p = w ? w->parent : nullptr; p; p = p->parent)
    if (PtWidgetIsClass(p, cls)) return p;
  return nullptr;
}
PtWidget_t* PtFindDisjoint(PtWidget_t* w) { return windowOf(w); }
PtWidget_t* PtWidgetChildFront(PtWidget_t* w) {
  return (w && !w->children.empty()) ? w->children.back() : nullptr;
}
// Children are stored back to front, so step -1 is the brother behind and 1 the one in front. Past
// either end the result is null.
static PtWidget_t* brother(PtWidget_t* w, int step) {
  if (!w || !w->parent) return nullptr;
  auto& v = w->parent->children;
  auto it = std::find(v.begin(), v.end(), w);
  long i = long(it - v.begin()) + step;
  return (i >= 0 && i < long(v.size())) ? v[size_t(i)] : nullptr;
}
PtWidget_t* PtWidgetBrotherBehind(PtWidget_t* w) { return brother(w, -1); }
PtWidget_t* PtWidgetBrotherInFront(PtWidget_t* w) { return brother(w, 1); }
PtWidgetClassRef_t* PtWidgetClass(PtWidget_t* w) { return w ? w->cls : nullptr; }
// Follows the super chain, so a widget also counts as each of its base classes.
int PtWidgetIsClass(PtWidget_t* w, PtWidgetClassRef_t* cls) {
  if (!w) return 0;
  for (auto* c = w->cls; c; c = c->super)
    if (c == cls) return 1;
  return 0;
}
// Pt_REALIZED is worked out from visible, so it is absent while an ancestor is unrealized.
long PtWidgetFlags(PtWidget_t* w) { return w ? (w->flags | (visible(w) ? Pt_REALIZED : 0)) : 0; }
PhArea_t* PtWidgetArea(PtWidget_t* w, PhArea_t* a) {
  if (!w || !a) return nullptr;
  *a = w->area;
  return a;
}
PhDim_t* PtWidgetDim(PtWidget_t* w, PhDim_t* d) {
  if (!w || !d) return nullptr;
  *d = w->area.size;
  return d;
}
PhPoint_t* PtWidgetPos(PtWidget_t* w, PhPoint_t* p) {
  if (!w || !p) return nullptr;
  *p = w->area.pos;
  return p;
}
// The rectangle is in the parent's coordinates and its lower right corner is inclusive.
PhRect_t* PtWidgetExtent(PtWidget_t* w, PhRect_t* r) {
  if (!w || !r) return nullptr;
  r->ul = w->area.pos;
  r->lr = PhPoint_t{short(w->area.pos.x + w->area.size.w - 1), short(w->area.pos.y + w->area.size.h - 1)};
  return r;
}
// Takes the bevel off all four sides: an extent of 5 to 14 with a bevel of 2 leaves 7 to 12.
PhRect_t* PtCalcCanvas(PtWidget_t* w, PhRect_t* r) {
  if (!PtWidgetExtent(w, r)) return nullptr;
  long b = resLong(w, Pt_ARG_BEVEL_WIDTH, 0);
  r->ul.x = short(r->ul.x + b);
  r->ul.y = short(r->ul.y + b);
  r->lr.x = short(r->lr.x - b);
  r->lr.y = short(r->lr.y - b);
  return r;
}
PhRect_t* PtBasicWidgetCanvas(PtWidget_t* w, PhRect_t* r) { return PtCalcCanvas(w, r); }
PhPoint_t* PtGetAbsPosition(PtWidget_t* w, short* x, short* y) {
  // The returned pointer refers to this one shared point, which the next call overwrites. Pass x
  // and y to keep the values.
  static PhPoint_t p;
  if (!w) return nullptr;
  p = absOrigin(w);
  if (x) *x = p.x;
  if (y) *y = p.y;
  return &p;
}
// The last child is the front one, so the widget is taken out and put back at the end.
int PtWidgetToFront(PtWidget_t* w) {
  if (!w) return -1;
  if (!w->parent) return PtWindowToFront(w);
  auto& v = w->parent->children;
  v.erase(std::remove(v.begin(), v.end(), w), v.end());
  v.push_back(w);
  damageWidget(w);
  return 0;
}
int PtWidgetToBack(PtWidget_t* w) {
  if (!w) return -1;
  if (!w->parent) return PtWindowToBack(w);
  auto& v = w->parent->children;
  v.erase(std::remove(v.begin(), v.end(), w), v.end());
  v.insert(v.begin(), w);
  damageWidget(w);
  return 0;
}
namespace {

// Moves a window to the top (front) or the bottom of the window stack.
int restackWindow(PtWidget_t* w, bool front) {
  // A widget inside a window stands for that window. One that is not in the stack, such as an
  // unrealized window, gives -1.
  w = windowOf(w);
  if (!w) return -1;
  auto& wins = reg().windows;
  auto it = std::find(wins.begin(), wins.end(), w);
  if (it == wins.end()) return -1;
  wins.erase(it);
  wins.insert(front ? wins.end() : wins.begin(), w);
  // What the window covers or uncovers changes on the screen.
  screenDamage(screenRect(w));
  composeScreen();
  return 0;
}

}  // namespace

int PtWindowToFront(PtWidget_t* w) { return restackWindow(w, true); }
int PtWindowToBack(PtWidget_t* w) { return restackWindow(w, false); }
// PtWidgetFocused reads the focus from the front visible window, so raising a window is what moves
// the focus to it.
int PtWindowFocus(PtWidget_t* w) { return PtWindowToFront(w); }

PtWidget_t* PtWidgetFocused() {
  auto& wins = reg().windows;
  for (auto it = wins.rbegin(); it != wins.rend(); ++it)
    if (visible(*it)) return (*it)->focus ? (*it)->focus : *it;
  return nullptr;
}

// The new focus is recorded before the callbacks run, so a handler that asks already gets the new
// widget. The old widget has its number committed and hears of its loss before the new one hears
// of its gain. Giving focus to its present holder does nothing.
int PtContainerGiveFocus(PtWidget_t* w, PhEvent_t*) {
  if (!w || w->destroyed) return -1;
  auto* win = windowOf(w);
  auto* old = win->focus;
  if (old == w) return 0;
  win->focus = w;
  textTookFocus(w);
  if (old && !old->destroyed) {
    numericCommit(old, nullptr);
    invoke(old, Pt_CB_LOST_FOCUS, 0, nullptr, nullptr);
    damageWidget(old);
  }
  invoke(w, Pt_CB_GOT_FOCUS, 0, nullptr, nullptr);
  damageWidget(w);
  return 0;
}

// Gathers depth first, each widget before its children and brothers from back to front; this is
// the order in which focus travels. An unrealized widget is left out with its subtree.
static void collectFocusable(PtWidget_t* w, std::vector<PtWidget_t*>& out) {
  for (auto* c : w->children) {
    if (!c->realized) continue;
    if ((c->flags & Pt_GETS_FOCUS) && !(c->flags & (Pt_BLOCKED | Pt_GHOST))) out.push_back(c);
    collectFocusable(c, out);
  }
}

PtWidget_t* PtContainerFocusNext(PtWidget_t* w, PhEvent_t* ev) {
  auto* win = windowOf(w);
  if (!win) return nullptr;
  std::vector<PtWidget_t*> list;
  collectFocusable(win, list);
  if (list.empty()) return nullptr;
  auto it = std::find(list.begin(), list.end(), win->focus);
  // Wraps around: with A, B and C the one after C is A. If nothing in the list has the focus, A is
  // chosen too.
  PtWidget_t* next = (it == list.end() || it + 1 == list.end()) ? list.front() : *(it + 1);
  PtContainerGiveFocus(next, ev);
  return next;
}

PtWidget_t* PtIsFocused(PtWidget_t* w) {
  if (!w) return nullptr;
  auto* win = windowOf(w);
  return win->focus == w ? w : nullptr;
}

int PtDamageWidget(PtWidget_t* w) {
  if (!w || w->destroyed) return -1;
  // A raw widget's pixels are its backing's: drawn again, it shows what its
  // draw function paints over them, nothing more.
  if (PtWidgetIsClass(w, PtRaw) && w->backing) {
    // The mark is set even while the widget is hidden, so the request is not lost; the loop is
    // woken only when there is something to show.
    w->raw_dirty = true;
    if (visible(w)) wakeLoop();
    return 0;
  }
  damageWidget(w);
  return 0;
}

// r is in the parent's coordinates, as PtWidgetExtent gives it, and is shifted to the window's:
// with a parent origin of (10,5) the corner (3,4) becomes (13,9). A window's own rectangle is
// taken as it stands.
int PtDamageExtent(PtWidget_t* w, const PhRect_t* r) {
  if (!w || !r) return -1;
  if (!visible(w)) return 0;
  if (w->backing) w->raw_dirty = true;
  PhPoint_t o = w->parent ? childOrigin(w->parent) : PhPoint_t{0, 0};
  damageRect(windowOf(w), PhRect_t{{short(r->ul.x + o.x), short(r->ul.y + o.y)},
                                   {short(r->lr.x + o.x), short(r->lr.y + o.y)}});
  return 0;
}

const char* PtWidgetName(PtWidget_t* w) { return w ? w->name.c_str() : ""; }

PtWidget_t* PtFindWidgetByName(const char* name) {
  if (!name) return nullptr;
  auto it = reg().by_name.find(name);
  if (it == reg().by_name.end() || it->second.empty()) return nullptr;
  return it->second.back();
}

// Searches only the subtree of root, root included, and returns the first match with a parent
// tried before its children. Unlike PtFindWidgetByName it does not consult the name registry.
PtWidget_t* PtFindChildByName(PtWidget_t* root, const char* name) {
  if (!root || !name) return nullptr;
  if (root->name == name) return root;
  for (auto* c : root->children)
    if (auto* f = PtFindChildByName(c, name)) return f;
  return nullptr;
}

namespace gui {
void setWidgetName(PtWidget_t* w, const std::string& name) {
  // Must come before the new name is stored, because the old entry is looked up by w->name.
  forgetName(w);
  w->name = name;
  if (!name.empty()) reg().by_name[name].push_back(w);
}
std::vector<PhRect_t>& clipStack() { return reg().clip_stack; }
}  // namespace gui

int PtSetWidgetName(PtWidget_t* w, const char* name) {
  if (!w || w->destroyed) return -1;
  // A null name counts as empty, which takes the widget out of the name registry.
  gui::setWidgetName(w, name ? name : "");
  return 0;
}
