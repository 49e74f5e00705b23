/*
 * Connects the shared export dialog to the monitoring program. Registration fills the dialog's
 * hooks and its table of writers, one per export kind, and then names the callbacks the interface
 * calls. Opening the dialog creates its module, with the setup function below preparing the window
 * before it is realized.
 */
#include "monitor/export/export_binding.h"

#include "common/export/export_dialog.h"
#include "common/records/gate_records.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/display/presentation_return.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/state/draw_state.h"
#include "monitor/export/btb_export.h"
#include "monitor/export/envelope_export.h"
#include "monitor/export/result_files.h"
#include "monitor/export/trend_export.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "platform/gui/photon.h"

namespace {

// Without the null test, a null parent would match whenever the monitoring window does not exist
// and its lookup gives null too.
bool overMonitoring(PtWidget_t* parent) { return parent && parent == ApWidget("monitoring"); }

PtWidget_t* exportParent() { return ApWidget(flag_preview == 1 ? "presentation" : "monitoring"); }

// The preview's Export button and F5: the dialog over the preview page.
int openDialogExport(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // An existing dialog is left alone, so pressing the button or F5 again does not create a second
  // one.
  if (!ApWidget("dialog_export")) ApCreateModule("dialog_export", exportParent(), nullptr, on_ExportInit);
  return Pt_CONTINUE;
}

// The dialog closed over an event shown in the monitoring window: its
// spectrum panes are painted again whole.
void repaintAfterExport() {
  if (flag_preview != 0 || flag_event != 1) return;
  // The flags of all panes are cleared before any pane is damaged, so that each is redrawn whole.
  for (int& ok : damage_spectre_ok) ok = 0;
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0) damageSpectreWidget(g);
  PtFlush();
}

}  // namespace

int on_ExportInit(PtWidget_t* window, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Setup runs only in the pre-realize phase, or when called with no apinfo.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  exportProgram.fileMode = file_mode;
  PtMakeModal(window, Ph_CURSOR_INHERIT, 0);
  initDialogExport(exportParent());
  return Pt_CONTINUE;
}

void registerExportCallbacks() {
  exportProgram.overMonitoring = overMonitoring;
  exportProgram.afterClose = repaintAfterExport;
  // The export kind is the index; a writer takes the path and returns an int status.
  exportProgram.writer[EXPORT_ENVELOPE] = exportDataBufferFullIO;
  exportProgram.writer[EXPORT_TRENDS] = exportDataTrend;
  exportProgram.writer[EXPORT_BTB] = exportDataMonitoringBTB;
  exportProgram.writer[EXPORT_FCA] = exportDataFCA;
  exportProgram.writer[EXPORT_FCR] = exportDataFCR;
  registerExportDialogCallbacks();
  ApRegisterCallback("on_ExportInit", on_ExportInit);
  ApRegisterCallback("openDialogExport", openDialogExport);
}
