// Pop-up menus built at run time under a menu button, shared by the
// programs: each program gives its own item-filling function; the builder
// places the menu so that it opens upwards over the button and paints it.
#pragma once
#include <functional>
#include <vector>

#include "platform/gui/photon.h"

// Background of a menu and of every item in it.
constexpr long kMenuColor = 0xC0C0C0;
// Font of the items.
constexpr const char* kMenuFont = "TextFont9";

// An item's action: the program's callback, as its name table holds them.
using MenuAction = int (*)(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);

// Creates a menu under `button`, lets `fill` add its items, shows it with its
// lower edge 20 pixels below the button's top (it opens upwards), paints it
// and gives it the focus. `onClose` runs once the menu has closed (whether an
// item was chosen or not); the menu is then destroyed. Returns the menu.
PtWidget_t* createMenuPopup(PtWidget_t* button, const std::function<void(PtWidget_t* menu)>& fill,
                            std::function<void()> onClose = {});

// One item of `parent` (a menu) showing `text` in `font`; choosing it runs
// `callback` (none: the item does nothing).
PtWidget_t* createMenuButton(const char* text, const char* font, MenuAction callback, PtWidget_t* parent);

// One item of `parent` that opens a submenu; returns the submenu, for the
// caller to fill with createMenuButton.
PtWidget_t* createSubMenuButton(const char* text, const char* font, PtWidget_t* parent);

// Paints `menu`, its items and its submenus light grey.
void set_mb_color(PtWidget_t* menu);

// An item of a menu described as data: its label in a picture or message
// database, its action, or the items of its submenu.
struct PopupMenuItem {
  const char* label;
  MenuAction action;  // nullptr for a submenu
  std::vector<PopupMenuItem> submenu;
};

// Adds `items` to `menu` with their texts from the database `dbName` (the
// label itself when it has none) in `font`, each item named after its label
// so that it is found like a widget of the resource files.
void addMenuItems(PtWidget_t* menu, const char* dbName, const std::vector<PopupMenuItem>& items,
                  const char* font = kMenuFont);
