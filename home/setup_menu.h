// The entries of the set-up menu under PtMenuButton_setup, in their order,
// with the conditions of the media entries: what the menu is built from.
#pragma once
#include <vector>

struct SetupMenuEntry {
  const char* label;     // label of the picture database labels_dialog_menu
  const char* callback;  // operation in the name table; "" for a submenu
  std::vector<SetupMenuEntry> submenu;
};

// The entries for a device with (1) or without a DVD-RAM drive and its
// board variant: "Format DVD-RAM" only with the drive, "Format ZIP" only
// without it and with type_doppler 0.
std::vector<SetupMenuEntry> setupMenuEntries(int cdBurnerOk, int typeDoppler);
