#include "monitor/export/export_binding.h"

#include "common/export/export_dialog.h"
#include "monitor/display/presentation_return.h"
#include "monitor/export/trend_export.h"
#include "monitor/gates/gate_globals.h"
#include "platform/gui/photon.h"

namespace {

bool overMonitoring(PtWidget_t* parent) { return parent && parent == ApWidget("monitoring"); }

PtWidget_t* exportParent() { return ApWidget(flag_preview == 1 ? "presentation" : "monitoring"); }

// The preview's Export button and F5: the dialog over the preview page.
int openDialogExport(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (!ApWidget("dialog_export")) ApCreateModule("dialog_export", exportParent(), nullptr, on_ExportInit);
  return Pt_CONTINUE;
}

}  // namespace

int on_ExportInit(PtWidget_t* window, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  exportProgram.fileMode = file_mode;
  PtMakeModal(window, Ph_CURSOR_INHERIT, 0);
  initDialogExport(exportParent());
  return Pt_CONTINUE;
}

void registerExportCallbacks() {
  exportProgram.overMonitoring = overMonitoring;
  exportProgram.writer[2] = exportDataTrend;
  registerExportDialogCallbacks();
  ApRegisterCallback("on_ExportInit", on_ExportInit);
  ApRegisterCallback("openDialogExport", openDialogExport);
}
