#include "home/setup_menu.h"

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
