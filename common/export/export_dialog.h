// The export dialog "dialog_export" shared by the three programs: the
// medium (local, removable, network share), the folder tree on it, the file
// name and the export kind; OK runs the kind's writer under the media
// watchdog. The program gives its writers and its window state through
// ExportProgram.
#pragma once
#include "common/export/export_kind.h"
#include "common/export/export_settings.h"
#include "devlib/media_kinds.h"
#include "platform/gui/ap_runtime.h"

extern int typeExportMedia;                       // MEDIA_LOCAL .. MEDIA_NETWORK
extern int typeExportData;                        // an ExportKind
extern char pathname_root[kExportDirSize];        // Up never climbs above it
extern char directory_current[kExportDirSize];
extern char filterFileDialog[kExportFilterSize];

// What a program lends the dialog.
struct ExportProgram {
  // Writer of each ExportKind (its index); nullptr: the kind writes nothing.
  int (*writer[kExportKindLast + 1])(const char* path) = {};
  // 3 when a snapshot archive is shown (only Preview, FCA and FCR).
  int fileMode = 0;
  // true when `parent` is the monitoring window (no preview page to export).
  bool (*overMonitoring)(PtWidget_t* parent) = nullptr;
  // Called after the dialog closed (repaints of the parent).
  void (*afterClose)() = nullptr;
  // When set, the program sets and ghosts the kind toggles itself at
  // opening, in place of the rules above (fileMode, overMonitoring).
  void (*initKinds)(PtWidget_t* parent) = nullptr;
};
extern ExportProgram exportProgram;

// Registers the dialog's callbacks in the program's name table.
void registerExportDialogCallbacks();

// The toggle widget of an ExportKind, "" otherwise.
const char* exportKindToggle(int kind);

// Fills the open dialog over `parent`.
void initDialogExport(PtWidget_t* parent);
int setConnectionExport(int* medium, PtWidget_t* parent);
void setModeExport(int medium);
void setModeDBase(PtWidget_t* button, int selected);
void displayModeArchive(int medium);
int setCurrentDir(char* dir);
int setPathInPtFileSel(const char* dir);
char* getCurrentDir(char* buffer);
int setFilterPtFileSel(const char* filter);
// The writer of `kind` on `path`: its result (-1 when the program has none).
int saveFileExport(const char* path, int kind);

// Alerts.
void AlertZipAbort(PtWidget_t* parent);
void alertHostDown(PtWidget_t* parent);
void launchMsgConfigNetwork(PtWidget_t* parent);
int launchMsgOverwrite();
void msgAlertErno(const char* text, const char* path, PtWidget_t* parent);
// A typed name that names no file in the chosen folder (blank, or holding
// a character no file name there may hold): an alert over `parent` saying
// why, and true.
bool refuseExportName(const char* name, PtWidget_t* parent);

int removeFile(const char* path);
int createNewDirectory(const char* path);

// Callbacks of the dialog.
int on_ExportSelOndix(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportSelZip(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportSelNet(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportselectFile(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportBGHandler(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportDir(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportCollaspeDir(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportExpandDir(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportFiltre(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportDel(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportConfMenu(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportConfNet(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportConfZip(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_ExportOk(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
