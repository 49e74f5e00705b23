#include "home/setup_menu.h"

#include "common/menu/popup_menu.h"
#include "common/records/device_options.h"

std::vector<SetupMenuEntry> setupMenuEntries(int cdBurnerOk, int typeDoppler) {
  const std::vector<SetupMenuEntry> saveLoadProtocol = {{"PtLabelMenuDialogSave", "on_saveProtocol", {}},
                                                        {"PtLabelMenuDialogLoad", "on_loadProtocol", {}}};
  const std::vector<SetupMenuEntry> saveLoadConfiguration = {{"PtLabelMenuDialogSave", "on_saveConfiguration", {}},
                                                             {"PtLabelMenuDialogLoad", "on_loadConfiguration", {}}};
  std::vector<SetupMenuEntry> entries = {
      {"PtLabelMenuDialogDateTime", "on_launchDateTime", {}},
      {"PtLabelMenuDialogLanguage", "on_launchLanguage", {}},
      {"PtLabelMenuDialogNetwork", "on_launchNetConfig", {}},
      {"PtLabelMenuDialogNetPrinter", "on_launchNetPrinter", {}},
      {"PtLabelMenuDialogTrackball", "on_launchMouse", {}},
      {"PtLabelMenuDialogProtocols", "", saveLoadProtocol},
      {"PtLabelMenuDialogConfiguration", "", saveLoadConfiguration},
  };
  if (cdBurnerOk == 1) entries.push_back({"PtLabelMenuDialogFormatDvdRam", "launchFormatDvdRam", {}});
  if (cdBurnerOk != 1 && typeDoppler == 0) entries.push_back({"PtLabelMenuDialogFormatZip", "launchFormatZip", {}});
  entries.push_back({"PtLabelMenuDialogFormatUsb", "launchFormatUsb", {}});
  entries.push_back({"PtLabelMenuDialogRestoreExam", "restoreLastExam", {}});
  entries.push_back({"PtLabelMenuDialogAboutSoftware", "openDialogAboutSoftware", {}});
  return entries;
}

namespace {

// The set-up menu reads at the size of the home screen's other menus (the
// export dialog's Config menu) and lists.
constexpr const char* kSetupMenuFont = "helv12";

// The entries with their operations from the program's name table.
std::vector<PopupMenuItem> menuItems(const std::vector<SetupMenuEntry>& entries) {
  std::vector<PopupMenuItem> items;
  for (const SetupMenuEntry& e : entries)
    items.push_back({e.label, e.submenu.empty() ? ApFindCallback(e.callback) : nullptr, menuItems(e.submenu)});
  return items;
}

}  // namespace

int on_openMenuDialog(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* button = ApWidget("PtMenuButton_setup");
  if (!button) return Pt_CONSUME;
  createMenuPopup(button, [](PtWidget_t* menu) {
    addMenuItems(menu, "labels_dialog_menu", menuItems(setupMenuEntries(flag_CD_burner_ok, type_doppler)),
                 kSetupMenuFont);
  });
  return Pt_CONSUME;
}
