// The items of the Doppler window's set-up menu. The shared pop-up builder
// creates the menu and asks this program for its items (create_file_items).
#pragma once
#include <string>
#include <vector>

#include "common/menu/popup_menu.h"
#include "platform/gui/pt_types.h"

struct DopplerMenuItem {
  const char* label;  // its text in the message database labels_dialog_menu
  std::string text;
  void (*action)();
  MenuAction callback;  // the action as the item's callback
};

// The six items in menu order; building them also clears
// flag_add_vessel_real. "Wave Recorder" is read but offered by no item.
std::vector<DopplerMenuItem> dopplerMenuItems();
// The items as menu buttons of `menu` in the font "TextFont9".
void create_file_items(PtWidget_t* menu);
// The menu opened upwards from PtMenuButtonDialog; closing it makes the next
// live draw repaint the panes. Nothing during a replay (nullptr).
PtWidget_t* openMenuDialog();

void openDialogProbe();
void openDialogSpectrum();
