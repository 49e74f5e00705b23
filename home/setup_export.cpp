/*
 * Runs the one dialog that exports or imports a list entry and saves or restores the whole set-up.
 * A menu callback stores the operation in mode_export and opens the dialog, whose title, preset
 * name, file selection and OK button all act by that value. An export also fixes its source in
 * name_proto_local and pathname_proto_local before the dialog opens. OK joins the current folder
 * and the typed name into a target, runMode passes it to the matching operation, and the OkOutcome
 * decides whether the dialog closes and whether its folder is remembered.
 */
#include "home/setup_export.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/dialogs/widget_flags.h"
#include "common/dialogs/widget_text.h"
#include "common/export/export_dialog.h"
#include "common/export/export_names.h"
#include "home/base1.h"
#include "home/home_alerts.h"
#include "home/home_globals.h"
#include "home/launch.h"
#include "home/mode_lists.h"
#include "home/mode_settings.h"
#include "home/proto_import.h"
#include "home/proto_list.h"
#include "home/proto_manage.h"
#include "home/setup_backup.h"
#include "platform/devroot.h"

// Must be set before the dialog is created, because its set-up callback already reads it.
int mode_export = EXPORT_ENTRY;
// Holds 50 characters and the final zero; a longer name is cut.
char name_proto_local[51] = "";
char pathname_proto_local[1281] = "";

namespace {

// What OK did: the dialog closes after a completed or declined operation
// and stays open after a failure.
enum OkOutcome { OK_FAILED, OK_DONE, OK_DECLINED };

// Indexed by mode_export, so the order must follow ModeExport: RESTORE_SETUP, 3, takes the last
// title.
const char* const kTitles[4] = {"PtLabelExportProtocol", "PtLabelImportProtocol", "PtLabelExportConfig",
                                "PtLabelImportConfig"};

// "/a/b" gives "b", a path without a slash is returned whole, and "/a/" gives "".
std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The selected entry becomes the one to export; false when none is.
bool takeSelectedEntry() {
  int index = selectedEntry();
  if (index < 0) return false;
  std::string name, path;
  if (mode_ondix == MODE_DIAGNOSTIC) {
    ProtoLine entry;
    if (!protoEntryAt(index, entry)) return false;
    name = entry.name;
    path = entry.path;
  } else if (mode_ondix == MODE_MONITORING || mode_ondix == MODE_TESTS_PHYSIO) {
    name = PtListItemText(ApWidget("PtList_Protocol"), index + 1);
    // No separator is added here, so both directory constants must end with a slash.
    path = std::string(mode_ondix == MODE_MONITORING ? DIR_LIST_CONFIG : DIR_LIST_TESTS_PHYSIO) + name;
  } else {
    return false;
  }
  // Only the name offered in the dialog is cut at 50 characters; the copy reads from the path,
  // which is kept apart.
  std::snprintf(name_proto_local, sizeof name_proto_local, "%s", name.c_str());
  std::snprintf(pathname_proto_local, sizeof pathname_proto_local, "%s", path.c_str());
  return true;
}

void openDialog(int mode) {
  mode_export = mode;
  // on_ExportInit fills the dialog by mode_export, hence the assignment first. An open dialog is
  // not created a second time.
  if (!ApWidget("dialog_export")) ApCreateModule("dialog_export", ApWidget("base1"), nullptr, on_ExportInit);
}

OkOutcome exportEntry(const std::string& target) {
  // This refuses a target that is a symbolic link and a source that is no regular file; both end
  // in the same alert as a failed cp.
  if (copySetupFile(pathname_proto_local, target) == 0) return OK_DONE;
  homeAlert("PtLabelErrorCopyProto", "PtLabelMsgErrorCopyProto", {"PtButtonOK"});
  std::printf("error copy protocol!!\n");
  return OK_FAILED;
}

OkOutcome importEntry(const std::string& target) {
  switch (importProtocol(target.c_str())) {
    case IMPORT_DONE: return OK_DONE;
    case IMPORT_DECLINED: return OK_FAILED;  // another file may be chosen
    default: std::printf("error load protocol!!\n"); return OK_FAILED;
  }
}

OkOutcome saveSetup(const std::string& target) {
  // Asked before the save, since the save may create the folder; the alert can then say truthfully
  // that an earlier backup is kept.
  const bool earlier = platform::deviceFileExists(target);
  if (save_config(target) == 0) return OK_DONE;
  homeAlert("PtLabelMsgCopyAbortTitle", "PtLabelMsgCopyAbort", {"PtButtonOK"}, 1, 1,
            earlier ? homeText("PtLabelMsgBackupKept") : "");
  return OK_FAILED;
}

OkOutcome restoreSetup(const std::string& target) {
  // Any folder holding a whole backup will do, whatever name it was saved under.
  const std::string refusal = backupRefusal(target);
  // Checked before the question, so the user is not asked to confirm a restore that restoreConfig
  // would refuse; the alert carries the item or list line at fault.
  if (!refusal.empty()) {
    std::printf("this is not a valid configuration!!\n%s\n", refusal.c_str());
    homeAlert("PtLabelMsg4_title", "PtLabelMsgNotABackup", {"PtButtonOK"}, 1, 1, refusal);
    return OK_FAILED;
  }
  // Any answer but the first button declines: the dialog closes, and nothing on the device has
  // changed.
  if (homeAlert("PtLabelMsg4_title", "PtLabelRestoreConfig", {"PtButtonYes", "PtButtonNo"}, 1, 2) != 1)
    return OK_DECLINED;
  if (PtWidget_t* list = ApWidget("PtList_Protocol")) PtListDeleteAllItems(list);
  // The result is held until the screen is reloaded, because the list was emptied above and has to
  // be filled again after a failure too.
  const int result = restoreConfig(target);
  // The screen shows what the device holds: the restored set-up, or the
  // one it kept.
  readParamModeExplorerInFile();
  readUserInFileInit();
  fillComboBoxUser(&CurrentUser);
  showModeOndix();
  if (result == 0) return OK_DONE;
  homeAlert("PtLabelMsgRestoreAbortTitle", "PtLabelMsgRestoreAbort", {"PtButtonOK"});
  return OK_FAILED;
}

OkOutcome runMode(const std::string& target) {
  switch (mode_export) {
    case EXPORT_ENTRY: return exportEntry(target);
    case IMPORT_ENTRY: return importEntry(target);
    case SAVE_SETUP: return saveSetup(target);
    case RESTORE_SETUP: return restoreSetup(target);
    default: return OK_FAILED;
  }
}

void closeDialog() {
  if (PtWidget_t* dialog = ApWidget("dialog_export")) PtDestroyWidget(dialog);
  focusList();
  PtFlush();
}

}  // namespace

int on_saveProtocol(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // The entry is taken now, so the export keeps to it whatever happens to the list's selection
  // while the dialog is open.
  if (!takeSelectedEntry()) {
    sendMsgSelectExam();
    return Pt_CONSUME;
  }
  openDialog(EXPORT_ENTRY);
  return Pt_CONSUME;
}

int on_loadProtocol(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  openDialog(IMPORT_ENTRY);
  return Pt_CONSUME;
}

int on_saveConfiguration(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  openDialog(SAVE_SETUP);
  return Pt_CONSUME;
}

int on_loadConfiguration(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  openDialog(RESTORE_SETUP);
  return Pt_CONSUME;
}

int on_ExportInit(PtWidget_t* window, ApInfo_t* info, PtCallbackInfo_t*) {
  // Only the call before the window is realized sets it up; a call without info is treated the
  // same.
  if (info && info->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  PtMakeModal(window, Ph_CURSOR_INHERIT, 0);
  home::initDialogExport(ApWidget("base1"));
  return Pt_CONTINUE;
}

namespace home {

// Home's part runs first and then the shared function of the same name; the leading "::" there
// keeps this one from calling itself.
void initDialogExport(PtWidget_t* parent) {
  // OK acts by mode_export alone: the kinds have no place here.
  for (int kind = kExportKindFirst; kind <= kExportKindLast; ++kind)
    if (PtWidget_t* toggle = ApWidget(exportKindToggle(kind))) PtDestroyWidget(toggle);
  // The range test guards the kTitles index: only 0 to 3 have a title.
  if (mode_export >= EXPORT_ENTRY && mode_export <= RESTORE_SETUP)
    if (PtWidget_t* dialog = ApWidget("dialog_export"))
      PtSetResource(dialog, Pt_ARG_WINDOW_TITLE, homeText(kTitles[mode_export]).c_str(), 0);
  // An import or a restore starts with a blank name, which on_ExportselectFile fills from the
  // selection.
  setText("PtTextNameExport", mode_export == EXPORT_ENTRY ? name_proto_local
                              : mode_export == SAVE_SETUP ? SAVE_CONFIG_NAME
                                                          : "");
  // Last: connecting the medium may stop on an alert.
  ::initDialogExport(parent);
}

int on_ExportselectFile(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  PtFileSelItem_t* item = PtFSGetCurrent(widget ? widget : ApWidget("PtFileSelExport"));
  if (!item || !item->fullpath) return Pt_CONTINUE;
  setText("PtTextExportDir", item->fullpath);
  // An import takes a file, a restore a folder: its name is the one to use.
  bool named = (mode_export == IMPORT_ENTRY && item->type == Pt_FS_FILE) ||
               (mode_export == RESTORE_SETUP && item->type != Pt_FS_FILE);
  // In an import, picking the file "/m/p1" puts "p1" in the name field, while picking a folder
  // blanks it. In a restore it is the other way round.
  setText("PtTextNameExport", named ? baseName(item->fullpath).c_str() : "");
  return Pt_CONTINUE;
}

int on_ExportOk(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* ok = ApWidget("PtButtonExportOk");
  PtWidget_t* cancel = ApWidget("PtButtonExportCancel");
  if (widget == ok) {
    const char* typed = PtGetString(ApWidget("PtTextNameExport"), Pt_ARG_TEXT_STRING);
    // A missing text becomes "", so it takes the same refusal path as a name left blank.
    const std::string name = typed ? typed : "";
    // Every mode needs a name naming something inside the shown folder.
    if (!exportNameAllowed(name.c_str())) {
      // A blank name, or a character no name may hold, is said in an alert.
      if (exportNameBlank(name.c_str())) std::printf("name = EOF!!!\n");
      refuseExportName(name.c_str(), ApWidget("dialog_export"));
      return Pt_CONTINUE;
    }
    char dir[kExportDirSize];
    getCurrentDir(dir);
    // Folder "/m" and name "p1" give "/m/p1", a file for an entry and a folder for a whole set-up.
    const std::string target = std::string(dir) + "/" + name;
    const OkOutcome outcome = runMode(target);
    // The dialog stays open with its fields, so another name or folder can be tried.
    if (outcome == OK_FAILED) return Pt_CONTINUE;
    // A declined restore closes the dialog too, but does not store its folder as the last one
    // used.
    if (outcome == OK_DONE) writeFileDialogCfg(dir, typeExportMedia, filterFileDialog, EXPORT_NO_KIND);
    // Both buttons go dead before the dialog is destroyed, so a second press cannot start the
    // operation again.
    setWidgetFlags("PtButtonExportOk", Pt_BLOCKED | Pt_GHOST, true);
    setWidgetFlags("PtButtonExportCancel", Pt_BLOCKED | Pt_GHOST, true);
  } else if (widget != cancel && widget != ApWidget("dialog_export") && widget != nullptr) {
    // Cancel, the dialog itself or a null widget closes without running anything; other widgets
    // are ignored.
    return Pt_CONTINUE;
  }
  closeDialog();
  return Pt_CONTINUE;
}

}  // namespace home

void registerHomeExportCallbacks() {
  // The shared callbacks go in first, so that home's own forms take over the names they have in
  // common.
  registerExportDialogCallbacks();
  ApRegisterCallback("on_ExportInit", on_ExportInit);
  ApRegisterCallback("on_ExportselectFile", home::on_ExportselectFile);
  ApRegisterCallback("on_ExportOk", home::on_ExportOk);
  ApRegisterCallback("on_saveProtocol", on_saveProtocol);
  ApRegisterCallback("on_loadProtocol", on_loadProtocol);
  ApRegisterCallback("on_saveConfiguration", on_saveConfiguration);
  ApRegisterCallback("on_loadConfiguration", on_loadConfiguration);
}
