/*
 * Builds pop-up menus, places them by their button and takes them down again. createMenuPopup has
 * the caller fill a new menu, paints and positions it, then registers its close action and key
 * filter in maps keyed by the menu. Closing and destruction both lead to functions that clear
 * those maps, so an entry does not outlive its menu. addMenuItems can serve as the filling step,
 * turning a tree of items into buttons and submenus.
 */
#include "common/menu/popup_menu.h"

#include <map>

#include <vector>

namespace {

// What runs once each open menu closes.
std::map<PtWidget_t*, std::function<void()>>& closeActions() {
  static std::map<PtWidget_t*, std::function<void()>> actions;
  return actions;
}

// The window each open menu takes the keys of.
std::map<PtWidget_t*, PtWidget_t*>& keyWindows() {
  static std::map<PtWidget_t*, PtWidget_t*> windows;
  return windows;
}

// While a menu is open, Escape closes it and goes no further: the window
// under it would otherwise take the key as its own (a quit, a return).
int escapeClosesMenu(PtWidget_t*, void* data, PtCallbackInfo_t* cbinfo) {
  auto* menu = static_cast<PtWidget_t*>(data);
  const auto* key = cbinfo && cbinfo->event ? static_cast<const PhKeyEvent_t*>(PhGetData(cbinfo->event)) : nullptr;
  if (!key || key->key_sym != Pk_Escape || keyWindows().find(menu) == keyWindows().end()) return Pt_CONTINUE;
  // Only the press closes the menu, but a release is swallowed as well while the filter is in
  // place.
  if (PkIsKeyDown(key->key_flags)) PtMenuClose(menu);
  return Pt_END;
}

// A window that goes first takes its filter with it.
int forgetKeyWindow(PtWidget_t*, void* menu, PtCallbackInfo_t*) {
  keyWindows().erase(static_cast<PtWidget_t*>(menu));
  return Pt_CONTINUE;
}

// Runs from both onMenuClosed and forgetMenu; the second call finds no entry and returns.
void releaseKeys(PtWidget_t* menu) {
  auto it = keyWindows().find(menu);
  if (it == keyWindows().end()) return;
  PtRemoveCallback(it->second, Pt_CB_FILTER, escapeClosesMenu, menu);
  PtRemoveCallback(it->second, Pt_CB_DESTROYED, forgetKeyWindow, menu);
  keyWindows().erase(it);
}

int onMenuClosed(PtWidget_t* menu, void*, PtCallbackInfo_t*) {
  releaseKeys(menu);
  auto it = closeActions().find(menu);
  std::function<void()> action;
  if (it != closeActions().end()) {
    // Moved out before the menu is destroyed, because forgetMenu erases the entry on destruction.
    // The action runs last, after the menu has been given up.
    action = std::move(it->second);
    closeActions().erase(it);
  }
  // A menu is built anew at each opening: the closed one is not kept.
  PtDestroyWidget(menu);
  if (action) action();
  return Pt_CONTINUE;
}

// The callback's data is the item's function pointer itself, put there by createMenuButton.
int runItem(PtWidget_t* item, void* data, PtCallbackInfo_t* cbinfo) {
  auto action = reinterpret_cast<MenuAction>(data);
  return action ? action(item, nullptr, cbinfo) : Pt_CONTINUE;
}

// The submenus opened from the items of each menu, to paint them alike.
std::map<PtWidget_t*, std::vector<PtWidget_t*>>& submenus() {
  static std::map<PtWidget_t*, std::vector<PtWidget_t*>> subs;
  return subs;
}

// Covers a menu destroyed without being closed. It may run twice for a popup with submenus, which
// does no harm, as erasing a missing key does nothing.
int forgetMenu(PtWidget_t* menu, void*, PtCallbackInfo_t*) {
  releaseKeys(menu);
  submenus().erase(menu);
  closeActions().erase(menu);
  return Pt_CONTINUE;
}

}  // namespace

PtWidget_t* createMenuButton(const char* text, const char* font, MenuAction callback, PtWidget_t* parent) {
  PtWidget_t* item = PtCreateWidget(PtMenuButton, parent, 0, nullptr);
  PtSetResource(item, Pt_ARG_TEXT_STRING, text ? text : "", 0);
  PtSetResource(item, Pt_ARG_TEXT_FONT, font ? font : kMenuFont, 0);
  if (callback) PtAddCallback(item, Pt_CB_ACTIVATE, runItem, reinterpret_cast<void*>(callback));
  return item;
}

PtWidget_t* createSubMenuButton(const char* text, const char* font, PtWidget_t* parent) {
  PtWidget_t* item = createMenuButton(text, font, nullptr, parent);
  PtWidget_t* sub = PtCreateWidget(PtMenu, item, 0, nullptr);
  // Added with the parent's first submenu only; later ones find the entry.
  if (submenus().find(parent) == submenus().end()) PtAddCallback(parent, Pt_CB_DESTROYED, forgetMenu, nullptr);
  submenus()[parent].push_back(sub);
  return sub;
}

// Recurses into the submenus recorded so far, so it must run after the menu is filled.
void set_mb_color(PtWidget_t* menu) {
  if (!menu) return;
  PtSetResource(menu, Pt_ARG_FILL_COLOR, kMenuColor, 0);
  for (PtWidget_t* item = PtWidgetChildFront(menu); item; item = PtWidgetBrotherBehind(item))
    PtSetResource(item, Pt_ARG_FILL_COLOR, kMenuColor, 0);
  auto it = submenus().find(menu);
  if (it != submenus().end())
    for (PtWidget_t* sub : it->second) set_mb_color(sub);
}

PtWidget_t* createMenuPopup(PtWidget_t* button, const std::function<void(PtWidget_t*)>& fill,
                            std::function<void()> onClose) {
  if (!button) return nullptr;
  PtWidget_t* menu = PtCreateWidget(PtMenu, button, 0, nullptr);
  if (fill) fill(menu);
  set_mb_color(menu);
  // Sized and shown first: the height places it.
  PtPositionMenu(menu, nullptr);
  // The button's position within its window plus the window's own: 30 in a window at 100 gives
  // 130.
  short bx = 0, by = 0;
  PtGetAbsPosition(button, &bx, &by);
  PtWidget_t* win = PtFindDisjoint(button);
  if (win && win != button) {
    PhPoint_t wp{};
    PtWidgetPos(win, &wp);
    bx = short(bx + wp.x);
    by = short(by + wp.y);
  }
  PhDim_t dim{};
  PtWidgetDim(menu, &dim);
  // The menu ends 20 below the button's top: a top at 250 and a height of 120 give y = 150.
  PhPoint_t pos{bx, short(by - dim.h + 20)};
  PtSetResource(menu, Pt_ARG_POS, &pos, 0);
  closeActions()[menu] = std::move(onClose);
  PtAddCallback(menu, Pt_CB_UNREALIZED, onMenuClosed, nullptr);
  PtAddCallback(menu, Pt_CB_DESTROYED, forgetMenu, nullptr);
  if (win) {
    keyWindows()[menu] = win;
    PtAddFilterCallback(win, Ph_EV_KEY, escapeClosesMenu, menu);
    PtAddCallback(win, Pt_CB_DESTROYED, forgetKeyWindow, menu);
  }
  PtContainerGiveFocus(menu, nullptr);
  return menu;
}

namespace {

void addItems(PtWidget_t* menu, ApDBase_t* db, const std::vector<PopupMenuItem>& items, const char* font) {
  for (const PopupMenuItem& item : items) {
    const char* text = db ? ApGetTextRes(db, item.label) : nullptr;
    // The label does three jobs: database key, text when nothing is found there, and widget name.
    if (!text || !*text) text = item.label;
    if (item.submenu.empty()) {
      PtSetWidgetName(createMenuButton(text, font, item.action, menu), item.label);
      continue;
    }
    PtWidget_t* sub = createSubMenuButton(text, font, menu);
    PtSetWidgetName(PtWidgetChildFront(menu), item.label);  // the item just made
    addItems(sub, db, item.submenu, font);
  }
}

}  // namespace

void addMenuItems(PtWidget_t* menu, const char* dbName, const std::vector<PopupMenuItem>& items, const char* font) {
  ApDBase_t* db = dbName ? ApOpenDBase(dbName) : nullptr;
  addItems(menu, db, items, font ? font : kMenuFont);
  // Closed only after the items are made, whose text pointers come from it.
  if (db) ApCloseDBase(db);
}
