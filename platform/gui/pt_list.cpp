/*
 * Keeps and draws the rows of lists, combo boxes and file selectors, and places and closes popup
 * menus. Positions are 1-based throughout, with 0 for "none"; only the file selector's current
 * index is stored 0-based, with -1 for none. Pointer and key events are turned into a row, the
 * selection is stored and the widget marked for redraw, and then the program's callbacks run.
 * Callbacks may destroy the widget, so code that goes on after one tests `destroyed` first. Menus
 * are tied to the widget they open from by `anchor`, which placing and closing both follow.
 */
#include "platform/gui/pt_list.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/devroot.h"
#include "platform/gui/display.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"

using namespace gui;

namespace {

std::vector<std::string>& items(PtWidget_t* w) { return res(w, Pt_ARG_ITEMS).items; }
bool isCombo(PtWidget_t* w) { return PtWidgetIsClass(w, PtComboBox); }

std::string fontOf(PtWidget_t* w) {
  auto* s = findRes(w, Pt_ARG_TEXT_FONT);
  return (s && !s->s.empty()) ? s->s : std::string("TextFont09");
}
// Drawing, hit testing and scrolling all take the row height from here, so a clicked row matches
// the drawn one.
int rowHeight(PtWidget_t* w) { return fontHeight(fontOf(w)) + 2; }

// Stores the selection without calling any callback. A position outside 1..n clears it. A combo
// box also copies the item's text into its own text string, so position and text must be set
// together; a list holds at most one index.
void select(PtWidget_t* w, int pos) {
  int n = int(items(w).size());
  if (isCombo(w)) {
    res(w, Pt_ARG_CBOX_SEL_ITEM).l = (pos >= 1 && pos <= n) ? pos : 0;
    res(w, Pt_ARG_TEXT_STRING).s = (pos >= 1 && pos <= n) ? items(w)[size_t(pos - 1)] : "";
  } else {
    auto& sel = res(w, Pt_ARG_SELECTION_INDEXES).sel;
    sel.clear();
    if (pos >= 1 && pos <= n) sel.push_back(static_cast<unsigned short>(pos));
  }
  damageWidget(w);
}

// Draws from row `top` down to the widget's bottom edge; `selected` and `top` are 1-based, and a
// `selected` of 0 highlights nothing.
void drawRows(PtWidget_t* w, const std::vector<std::string>& rows, int selected, int top) {
  PtSuperClassDraw(PtBasic, w, nullptr);
  int b = int(resLong(w, Pt_ARG_BEVEL_WIDTH, 1));
  int rh = rowHeight(w);
  int y = w->area.pos.y + b + 1;
  std::string font = fontOf(w);
  PgColor_t color = PgColor_t(resLong(w, Pt_ARG_COLOR, 0));
  for (int i = std::max(1, top); i <= int(rows.size()); ++i) {
    if (y > w->area.pos.y + w->area.size.h) break;
    if (i == selected) {
      PgSetFillColor(0x3060C0);
      PgDrawIRect(w->area.pos.x + b, y, w->area.pos.x + w->area.size.w - b - 1, y + rh - 1, Pg_DRAW_FILL);
    }
    drawText(rows[size_t(i - 1)], font, i == selected ? Pg_WHITE : color, w->area.pos.x + b + 3, y + 1);
    y += rh;
  }
}

// Inverse of the layout in drawRows: the same bevel and one-pixel gap are taken off before
// dividing. With top row 3, rows 16 high and a pointer 20 below the first row's top, the result is
// 3 + 20/16 = 4. Above the rows it gives 0, and below the last one a number past the end, so
// callers must check the range.
int rowAt(PtWidget_t* w, PhEvent_t* ev) {
  PhPoint_t o = absOrigin(w);
  int b = int(resLong(w, Pt_ARG_BEVEL_WIDTH, 1));
  int ly = ev->data.ptr.pos.y - o.y - b - 1;
  if (ly < 0) return 0;
  return int(resLong(w, Pt_ARG_TOP_ITEM_POS, 1)) + ly / rowHeight(w);
}

}  // namespace

namespace gui {

// After the items change, a combo box whose selected position is now past the end loses its
// selection and text.
void listChanged(PtWidget_t* w) {
  if (isCombo(w)) {
    long sel = resLong(w, Pt_ARG_CBOX_SEL_ITEM, 0);
    if (sel > long(items(w).size())) select(w, 0);
  }
  damageWidget(w);
}

void comboSelect(PtWidget_t* w, long pos) {
  // Clamping happens before the narrowing to int, so a huge value cannot wrap into a valid
  // position. The upper bound n + 1 is deliberately out of range: with 3 items, 9 becomes 4, which
  // select treats as "none".
  if (isCombo(w)) select(w, int(std::clamp(pos, 0L, long(items(w).size()) + 1)));
}

void listDraw(PtWidget_t* w) {
  int sel = PtListSelectedPos(w);
  drawRows(w, items(w), sel, int(resLong(w, Pt_ARG_TOP_ITEM_POS, 1)));
}

// A press only takes the focus; the item is chosen on release, with the click count passed on.
// Returning false leaves the event to the parents.
bool listEvent(PtWidget_t* w, PhEvent_t* ev) {
  if (ev->type == Ph_EV_BUT_PRESS) {
    PtContainerGiveFocus(w, ev);
    return true;
  }
  if (ev->type == Ph_EV_BUT_RELEASE) {
    int pos = rowAt(w, ev);
    if (pos >= 1 && pos <= int(items(w).size())) PtListChooseItem(w, pos, ev->data.ptr.click_count);
    return true;
  }
  if (ev->type == Ph_EV_KEY) {
    auto& k = ev->data.key;
    if (!PkIsKeyDown(k.key_flags) || (k.key_mods & Pk_KM_FrontPanel)) return false;
    int sel = PtListSelectedPos(w), n = int(items(w).size());
    if (k.key_sym == Pk_Down || k.key_sym == Pk_Up) {
      // With nothing selected, Down gives 1 and Up gives -1, clamped to 1; at either end the
      // position stays put. The upper bound is at least 1 because std::clamp needs low <= high
      // even for an empty list.
      int pos = std::clamp(sel + (k.key_sym == Pk_Down ? 1 : -1), 1, std::max(1, n));
      if (n == 0) return true;
      select(w, pos);
      PtListShowPos(w, pos);
      PtListCallback_t cb{};
      cb.item = items(w)[size_t(pos - 1)].data();
      cb.item_pos = static_cast<unsigned short>(pos);
      // Arrow keys report a BROWSE selection and never activate the item, unlike a double click.
      invoke(w, Pt_CB_SELECTION, Pt_LIST_SELECTION_BROWSE, ev, &cb);
      return true;
    }
  }
  return false;
}

bool menuButtonEvent(PtWidget_t* w, PhEvent_t* ev) {
  if (ev->type == Ph_EV_BUT_PRESS) {
    w->armed = true;
    damageWidget(w);
    return true;
  }
  if (ev->type != Ph_EV_BUT_RELEASE) return false;
  w->armed = false;
  damageWidget(w);
  PtWidget_t* sub = nullptr;
  // A button with a menu anchored to it opens that menu instead of firing its own callbacks.
  gui::forEachWidget([&](PtWidget_t* m) {
    if (m->anchor == w && PtWidgetIsClass(m, PtMenu)) sub = m;
  });
  if (sub) {
    PtPositionMenu(sub, ev);
    return true;
  }
  PtBasicCallback_t cb{0};
  invoke(w, Pt_CB_ARM, 0, ev, nullptr);
  invoke(w, Pt_CB_ACTIVATE, 0, ev, &cb);
  // An item chosen in a menu closes the whole menu chain.
  PtWidget_t* top = windowOf(w);
  if (!w->destroyed && top && PtWidgetIsClass(top, PtMenu)) PtMenuClose(top);
  return true;
}

void fsDraw(PtWidget_t* w) {
  std::vector<std::string> rows;
  for (auto& it : w->fs_items) rows.push_back((it.type == Pt_FS_FILE ? "  " : "+ ") + it.name);
  drawRows(w, rows, w->fs_current + 1, 1);
}

bool fsEvent(PtWidget_t* w, PhEvent_t* ev) {
  if (ev->type == Ph_EV_BUT_PRESS) {
    PtContainerGiveFocus(w, ev);
    return true;
  }
  if (ev->type == Ph_EV_BUT_RELEASE) {
    PtFSSelectPos(w, rowAt(w, ev));
    return true;
  }
  return false;
}

// Rebuilds the entries from the root directory. A root that is empty or cannot be opened leaves an
// empty list.
void fsRefresh(PtWidget_t* w) {
  if (!PtWidgetIsClass(w, PtFileSel)) return;
  std::string root = resString(w, Pt_ARG_FS_ROOT_DIR);
  std::string pattern_list = resString(w, Pt_ARG_FS_FILE_PATTERN);
  if (pattern_list.empty()) pattern_list = "*";
  std::vector<PtWidget_t::FsItem> found;
  std::vector<std::string> names;
  if (!root.empty()) {
    std::string dir = platform::devicePath(root);
    if (DIR* d = opendir(dir.c_str())) {
      // Only "." is dropped; ".." stays and is treated as a directory.
      while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0) names.push_back(e->d_name);
      closedir(d);
    }
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> patterns;
  std::istringstream ps(pattern_list);
  // Patterns are separated by white space, so "*.a *.b" accepts files matching either one.
  for (std::string p; ps >> p;) patterns.push_back(p);
  // "/a/" becomes "/a", so that joining a name gives "/a/n" with a single slash.
  std::string base = root.size() > 1 && root.back() == '/' ? root.substr(0, root.size() - 1) : root;
  for (auto& n : names) {
    struct stat st{};
    std::string full = base + "/" + n;
    // An entry whose stat fails counts as a file. Directories skip the pattern test, so they stay
    // reachable under any pattern.
    bool is_dir = stat(platform::devicePath(full).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!is_dir) {
      bool match = false;
      for (auto& p : patterns) match |= fnmatch(p.c_str(), n.c_str(), 0) == 0;
      if (!match) continue;
    }
    PtFileSelBkgdCallback_t cb{};
    // The struct is zeroed and one byte is held back, so a name that is too long is cut but still
    // terminated.
    strncpy(cb.name, n.c_str(), sizeof cb.name - 1);
    // The program's handler can veto an entry by returning Pt_END.
    if (invoke(w, Pt_CB_FS_BKGD_HANDLER, Pt_FS_NEW_ITEM, nullptr, &cb) == Pt_END) continue;
    if (w->destroyed) return;
    found.push_back(PtWidget_t::FsItem{full, n, is_dir ? Pt_FS_DIR_OP : Pt_FS_FILE});
  }
  // Directories first, like the device's tree.
  std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.type < b.type; });
  // Entries are swapped in only after the scan, so handlers called during it still see the
  // previous list. The old index would point at an unrelated entry, hence -1.
  w->fs_items = std::move(found);
  w->fs_current = -1;
  damageWidget(w);
}

}  // namespace gui

// Inserts before position `pos`; 0 or a position past the end appends. Null texts become empty
// items.
int PtListAddItems(PtWidget_t* w, const char** list, int count, unsigned pos) {
  if (!w || (!list && count > 0)) return -1;
  auto& v = items(w);
  size_t at = (pos == 0 || pos > v.size()) ? v.size() : pos - 1;
  for (int i = 0; i < count; ++i) v.insert(v.begin() + long(at) + i, list[i] ? list[i] : "");
  damageWidget(w);
  return 0;
}

int PtListDeleteAllItems(PtWidget_t* w) {
  if (!w) return -1;
  items(w).clear();
  select(w, 0);
  res(w, Pt_ARG_TOP_ITEM_POS).l = 1;
  damageWidget(w);
  return 0;
}

// Removes up to `count` items from `pos`, stopping at the end of the list.
int PtListDeleteItemPos(PtWidget_t* w, int count, unsigned pos) {
  if (!w || pos == 0) return -1;
  auto& v = items(w);
  if (pos > v.size()) return -1;
  size_t end = std::min(v.size(), size_t(pos - 1 + unsigned(std::max(0, count))));
  int sel = PtListSelectedPos(w);
  v.erase(v.begin() + long(pos - 1), v.begin() + long(end));
  // A selected item that was removed clears the selection; one further down moves up with its
  // item. Deleting 2 items at position 2 gives end = 3: selection 3 becomes 0, selection 4 becomes
  // 4 - 2 = 2.
  if (sel >= int(pos)) select(w, sel < int(end) + 1 ? 0 : sel - int(end - (pos - 1)));
  damageWidget(w);
  return 0;
}

// Overwrites in place and never grows the list: 5 texts at position 2 of a 3-item list replace
// items 2 and 3 and the rest are ignored.
int PtListReplaceItemPos(PtWidget_t* w, const char** list, int count, unsigned pos) {
  if (!w || !list || pos == 0) return -1;
  auto& v = items(w);
  for (int i = 0; i < count && pos - 1 + unsigned(i) < v.size(); ++i) v[pos - 1 + unsigned(i)] = list[i] ? list[i] : "";
  // Selecting the same position again refreshes the combo box's copy of the text.
  if (isCombo(w)) select(w, int(resLong(w, Pt_ARG_CBOX_SEL_ITEM, 0)));
  damageWidget(w);
  return 0;
}

// Position 0 is accepted and clears the selection. No callback runs.
int PtListSelectPos(PtWidget_t* w, int pos) {
  if (!w || pos < 0 || pos > int(items(w).size())) return -1;
  select(w, pos);
  return 0;
}

int PtListUnselectPos(PtWidget_t* w, int pos) {
  if (!w) return -1;
  if (PtListSelectedPos(w) == pos) select(w, 0);
  return 0;
}

int PtListGotoPos(PtWidget_t* w, int pos) {
  if (!w) return -1;
  select(w, pos);
  return PtListShowPos(w, pos);
}

// Scrolls no further than needed. With 5 visible rows and top 1, showing position 8 sets top to 8
// - 5 + 1 = 4, so rows 4 to 8 appear.
int PtListShowPos(PtWidget_t* w, int pos) {
  if (!w) return -1;
  int rh = rowHeight(w);
  int visible_rows = std::max(1, (w->area.size.h - 4) / rh);
  long top = resLong(w, Pt_ARG_TOP_ITEM_POS, 1);
  if (pos < top) top = pos;
  else if (pos >= top + visible_rows) top = pos - visible_rows + 1;
  res(w, Pt_ARG_TOP_ITEM_POS).l = std::max(1L, top);
  damageWidget(w);
  return 0;
}

// Duplicates resolve to the first match; 0 means not found.
unsigned PtListItemPos(PtWidget_t* w, const char* item) {
  if (!w || !item) return 0;
  auto& v = items(w);
  auto it = std::find(v.begin(), v.end(), item);
  return it == v.end() ? 0 : unsigned(it - v.begin() + 1);
}

int PtListSelectedPos(PtWidget_t* w) {
  if (!w) return 0;
  if (isCombo(w)) return int(resLong(w, Pt_ARG_CBOX_SEL_ITEM, 0));
  auto* s = findRes(w, Pt_ARG_SELECTION_INDEXES);
  return (s && !s->sel.empty()) ? s->sel.front() : 0;
}

// The pointer refers to the stored string, so it must not be kept across changes to the list.
const char* PtListItemText(PtWidget_t* w, int pos) {
  if (!w || pos < 1 || pos > int(items(w).size())) return nullptr;
  return items(w)[size_t(pos - 1)].c_str();
}

int PtListItemCount(PtWidget_t* w) { return w ? int(items(w).size()) : 0; }

// Selects an item as a click would, with a made-up release event, so the callbacks run without
// real pointer input. Two or more clicks also activate it, after the selection callback.
int PtListChooseItem(PtWidget_t* w, int pos, int clicks) {
  if (!w || pos < 1 || pos > int(items(w).size())) return -1;
  select(w, pos);
  PtListCallback_t cb{};
  // A copy, so the text handed to both callbacks survives a handler that changes the list.
  std::string item = items(w)[size_t(pos - 1)];
  cb.item = item.data();
  cb.item_len = static_cast<unsigned short>(item.size());
  cb.item_pos = static_cast<unsigned short>(pos);
  cb.sel_item_count = 1;
  unsigned short sel = static_cast<unsigned short>(pos);
  // Points at a local, valid only while the callbacks run.
  cb.sel_array = &sel;
  PhEvent_t ev{};
  ev.type = Ph_EV_BUT_RELEASE;
  ev.data.ptr.click_count = static_cast<uint8_t>(clicks);
  ev.data.ptr.buttons = Ph_BUTTON_SELECT;
  invoke(w, Pt_CB_SELECTION, Pt_LIST_SELECTION_FINAL, &ev, &cb);
  if (clicks >= 2 && !w->destroyed) invoke(w, Pt_CB_ACTIVATE, 0, &ev, &cb);
  return 0;
}

// --- menus -------------------------------------------------------------------------

int PtPositionMenu(PtWidget_t* menu, PhEvent_t*) {
  if (!menu) return -1;
  // Items stack from the top in creation order.
  int width = 60, y = 1;
  // First pass: the widest text plus 24 sets a common width, at least 60. Submenus among the
  // children are not items and are skipped.
  for (auto* c : menu->children) {
    if (PtWidgetIsClass(c, PtMenu)) continue;
    PhRect_t e = textExtent(resString(c, Pt_ARG_TEXT_STRING), [&] {
      auto* s = findRes(c, Pt_ARG_TEXT_FONT);
      return (s && !s->s.empty()) ? s->s : std::string("TextFont09");
    }());
    width = std::max(width, e.lr.x - e.ul.x + 24);
  }
  // Second pass, once the width is known. Two items 20 high go to y = 1 and 21, leaving y = 41 and
  // a menu height of 42.
  for (auto* c : menu->children) {
    if (PtWidgetIsClass(c, PtMenu)) continue;
    int h = std::max<int>(20, c->area.size.h);
    c->area.pos = PhPoint_t{1, short(y)};
    c->area.size = PhDim_t{static_cast<unsigned short>(width), static_cast<unsigned short>(h)};
    c->realized = true;
    y += h;
  }
  menu->area.size = PhDim_t{static_cast<unsigned short>(width + 2), static_cast<unsigned short>(y + 1)};
  // A menu whose parent is a widget opens beside it unless the program placed it.
  if (menu->anchor && menu->area.pos.x == 0 && menu->area.pos.y == 0) {
    PtWidget_t* anchor = menu->anchor;
    PtWidget_t* win = windowOf(anchor);
    PhPoint_t o = absOrigin(anchor);
    bool in_menu = PtWidgetIsClass(win, PtMenu);
    // absOrigin is relative to the window, so the window's own position is added to get screen
    // coordinates. Inside a menu the submenu opens at the item's right edge; elsewhere it drops
    // below the anchor.
    menu->area.pos = in_menu ? PhPoint_t{short(win->area.pos.x + o.x + anchor->area.size.w), short(win->area.pos.y + o.y)}
                             : PhPoint_t{short(win->area.pos.x + o.x), short(win->area.pos.y + o.y + anchor->area.size.h)};
    // A submenu with no room on the right of its menu opens on its left.
    if (in_menu && menu->area.pos.x + menu->area.size.w > kScreenW)
      menu->area.pos.x = short(win->area.pos.x - menu->area.size.w);
  }
  // Whatever placed it, a menu stays on the screen.
  menu->area.pos.x = short(std::clamp<int>(menu->area.pos.x, 0, std::max(0, kScreenW - menu->area.size.w)));
  // The inner max keeps the range valid for a menu larger than the screen, which then starts at 0.
  menu->area.pos.y = short(std::clamp<int>(menu->area.pos.y, 0, std::max(0, kScreenH - menu->area.size.h)));
  // The old surface may not fit the new size, so it is released before the menu is realized again.
  if (menu->surface) {
    cairo_surface_destroy(menu->surface);
    menu->surface = nullptr;
  }
  return PtRealizeWidget(menu);
}

int PtMenuClose(PtWidget_t* menu) {
  if (!menu) return -1;
  if (!menu->realized) return 0;
  // Must come before the calls below: they go both down to submenus and up to the parent menu, and
  // the `realized` test stops them when they come back here.
  PtUnrealizeWidget(menu);
  gui::forEachWidget([&](PtWidget_t* m) {
    if (m->realized && PtWidgetIsClass(m, PtMenu) && m->anchor && windowOf(m->anchor) == menu) PtMenuClose(m);
  });
  // Closing a submenu closes the menu it was opened from too.
  if (menu->anchor) {
    PtWidget_t* pm = windowOf(menu->anchor);
    if (pm && pm != menu && PtWidgetIsClass(pm, PtMenu) && pm->realized) PtMenuClose(pm);
  }
  return 0;
}

// --- file selector ------------------------------------------------------------------

PtFileSelItem_t* PtFSGetCurrent(PtWidget_t* w) {
  // One item and one path are shared by all file selectors, so the result holds only until the
  // next call.
  static PtFileSelItem_t item;
  static std::string path;
  if (!w || w->fs_current < 0 || w->fs_current >= int(w->fs_items.size())) return nullptr;
  path = w->fs_items[size_t(w->fs_current)].fullpath;
  item = PtFileSelItem_t{path.data(), short(w->fs_items[size_t(w->fs_current)].type), 0, 0};
  return &item;
}

// Removes the entry from the list only, not from the disk. It is matched by full path, and the
// current entry is cleared because later indexes shift.
int PtFSRemoveItem(PtWidget_t* w, PtFileSelItem_t* item) {
  if (!w || !item || !item->fullpath) return -1;
  std::string path = item->fullpath;
  auto& v = w->fs_items;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& e) { return e.fullpath == path; });
  if (it == v.end()) return -1;
  v.erase(it);
  w->fs_current = -1;
  damageWidget(w);
  return 0;
}

int PtFSRefresh(PtWidget_t* w) {
  fsRefresh(w);
  return 0;
}

// An out-of-range position, such as a click below the last row, is refused without a callback.
int PtFSSelectPos(PtWidget_t* w, int pos) {
  if (!w || pos < 1 || pos > int(w->fs_items.size())) return -1;
  w->fs_current = pos - 1;
  damageWidget(w);
  PtFileSelCallback_t cb{0, PtFSGetCurrent(w)};
  invoke(w, Pt_CB_SELECTION, 0, nullptr, &cb);
  return 0;
}
