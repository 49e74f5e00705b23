// The entries of the set-up menu under PtMenuButton_setup, in their order,
// with the conditions of the media entries: what the menu is built from.
#pragma once
#include <vector>

#include "platform/gui/photon.h"

struct SetupMenuEntry {
  const char* label;     // label of the picture database labels_dialog_menu
  const char* callback;  // operation in the name table; "" for a submenu
  std::vector<SetupMenuEntry> submenu;
};

// The entries for a device with (1) or without a DVD-RAM drive and its
// board variant: "Format DVD-RAM" only with the drive, "Format ZIP" only
// without it and with type_doppler 0.
std::vector<SetupMenuEntry> setupMenuEntries(int cdBurnerOk, int typeDoppler);

// The set-up menu button (also Ctrl+C): opens the menu of these entries
// upwards over PtMenuButton_setup.
int on_openMenuDialog(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
