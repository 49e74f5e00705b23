// tcdhome's variant of the export dialog "dialog_export": one list entry
// exported to a medium or imported from one, the whole set-up saved to a
// backup folder or restored from one. The dialog acts by `mode_export`
// alone: it has no export kinds.
#pragma once
#include "platform/gui/photon.h"

// 0 export the selected entry, 1 import an entry, 2 save the set-up,
// 3 restore the set-up.
enum ModeExport { EXPORT_ENTRY = 0, IMPORT_ENTRY = 1, SAVE_SETUP = 2, RESTORE_SETUP = 3 };
extern int mode_export;
// The entry chosen for export: its name and device path.
extern char name_proto_local[51];
extern char pathname_proto_local[1281];

// The set-up menu's operations: each opens the dialog over base1.
int on_saveProtocol(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_loadProtocol(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_saveConfiguration(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_loadConfiguration(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);

// Set-up of the dialog: modal over base1, filled by mode_export.
int on_ExportInit(PtWidget_t* window, ApInfo_t* info, PtCallbackInfo_t* cb);

// The shared dialog's functions this program gives its own form.
namespace home {
void initDialogExport(PtWidget_t* parent);
int on_ExportselectFile(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int on_ExportOk(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
}  // namespace home

// The dialog's callbacks in the name table, home's forms over the shared ones.
void registerHomeExportCallbacks();
