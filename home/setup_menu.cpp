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

// Adds the entries to `menu`, each item named after its label so that it can
// be found like a widget of the resource files.
void addEntries(PtWidget_t* menu, ApDBase_t* db, const std::vector<SetupMenuEntry>& entries) {
  for (const SetupMenuEntry& e : entries) {
    const char* text = db ? ApGetTextRes(db, e.label) : nullptr;
    if (!text || !*text) text = e.label;
    if (e.submenu.empty()) {
      PtSetWidgetName(createMenuButton(text, kMenuFont, ApFindCallback(e.callback), menu), e.label);
      continue;
    }
    PtWidget_t* sub = createSubMenuButton(text, kMenuFont, menu);
    PtSetWidgetName(PtWidgetChildFront(menu), e.label);  // the item just made
    addEntries(sub, db, e.submenu);
  }
}

}  // namespace

int on_openMenuDialog(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* button = ApWidget("PtMenuButton_setup");
  if (!button) return Pt_CONSUME;
  createMenuPopup(button, [](PtWidget_t* menu) {
    ApDBase_t* db = ApOpenDBase("labels_dialog_menu");
    addEntries(menu, db, setupMenuEntries(flag_CD_burner_ok, type_doppler));
    if (db) ApCloseDBase(db);
  });
  return Pt_CONSUME;
}
