/*
 * Opens the export dialog and supplies the writers it runs. The openers go through openModal,
 * which creates the dialog with on_ExportInit as its set-up and waits for it to close.
 * registerDiagExportCallbacks fills the shared exportProgram table, where the two text writers are
 * wrapped so that the selected vessel's ring is loaded before they read it.
 */
#include "diag/export/export_binding.h"

#include <cerrno>
#include <cstdio>

#include "common/export/export_dialog.h"
#include "common/export/export_preview.h"
#include "common/export/export_settings.h"
#include "common/export/product_copy.h"
#include "diag/exam/proto_model.h"
#include "diag/export/export_kinds.h"
#include "diag/export/text_export.h"
#include "diag/files/vessel_file.h"
#include "diag/replay/sound_track_player.h"
#include "diag/state/diag_globals.h"
#include "diag/state/review_state.h"
#include "platform/gui/photon.h"

namespace {

// Opens the dialog over `parent` and waits until it is gone.
void openModal(const char* parent) {
  // A dialog already up is left as it is, so a second request neither stacks another nor changes
  // its parent.
  if (ApWidget("dialog_export")) return;
  PtWidget_t* dialog = ApCreateModule("dialog_export", ApWidget(parent), nullptr, on_ExportInit);
  PtFlush();
  PtBkgdHandlerProcess();
  if (dialog) ApModalWait(dialog, 0);
}

void openOverDoppler(const char* filter, int kind) {
  // Stored before the dialog is created, because initExportKinds reads typeExportData to choose
  // the set toggle and the ghosted ones.
  typeExportData = kind;
  writeSpecificTypeExportFileDialogCfg(filter, kind);
  openModal("doppler");
}

// The writer is a template argument, so each instance is a plain function that fits the writer
// table. A failed load returns before the writer runs, so no output file is started.
template <int (*writer)(const char*)>
int fromSelectedVessel(const char* path) {
  if (loadSelectedVesselForExport() != 0) return -1;
  return writer(path);
}

}  // namespace

// On failure errno tells the reason: ENOENT for no vessel, ENODATA while acquiring or when never
// acquired, EIO when the load fails.
int loadSelectedVesselForExport() {
  if (flag_preview != 1) return 0;
  Vessel* vessel = currentVessel();
  if (!vessel) {
    errno = ENOENT;
    return -1;
  }
  // The ring belongs to the board while it acquires; a vessel never
  // acquired has no columns to export.
  if (fftStarted.load() == 1 || vessel->v.acquired != 1) {
    errno = ENODATA;
    return -1;
  }
  if (loadImageInFile(vessel) != 0) {
    errno = EIO;
    return -1;
  }
  return 0;
}

int on_openDialogExport(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (!cbinfo || !cbinfo->event || cbinfo->event->type != Ph_EV_BUT_RELEASE) return Pt_CONTINUE;
  const auto* ptr = static_cast<const PhPointerEvent_t*>(PhGetData(cbinfo->event));
  if (ptr && ptr->click_count > 1) {
    std::printf("nb click patient >= 2");
    return Pt_CONSUME;
  }
  openModal("presentation");
  return Pt_CONTINUE;
}

void openExportDialog() { openModal("presentation"); }

void exportMPEGFile() { openOverDoppler("*.mpg", EXPORT_VIDEO); }

void registerVideoExportFollower() { setVideoExportFollower(exportMPEGFile); }
void exportWAVFile() { openOverDoppler("*.wav", EXPORT_SOUND); }

int on_ExportInit(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  initDialogExport(ApWidget(flag_preview == 1 ? "presentation" : "doppler"));
  return Pt_CONTINUE;
}

void registerDiagExportCallbacks() {
  // Resets the whole table first, so a kind given no writer below keeps its default entry.
  exportProgram = ExportProgram{};
  exportProgram.initKinds = initExportKinds;
  exportProgram.writer[EXPORT_ENVELOPE] = fromSelectedVessel<exportDataBuffer>;
  exportProgram.writer[EXPORT_PREVIEW] = exportPreview;
  exportProgram.writer[EXPORT_BTB] = fromSelectedVessel<exportDataMonitoringBTB>;
  // The video and sound kinds copy what the Doppler window's export made.
  exportProgram.writer[EXPORT_VIDEO] = [](const char* path) { return exportDataVideo("doppler", path); };
  exportProgram.writer[EXPORT_SOUND] = [](const char* path) { return exportDataSound("doppler", path); };
  registerExportDialogCallbacks();
  ApRegisterCallback("on_ExportInit", on_ExportInit);
  ApRegisterCallback("on_openDialogExport", on_openDialogExport);
}
