// The export dialog in tcddiag: its openers over the review and the Doppler
// window, its set-up, and the writers of the kinds this program offers. The
// writers of the envelope and beat-to-beat files first load the ring of the
// vessel selected in the review, so that columns and settings come from one
// vessel.
#pragma once
#include "platform/gui/ap_runtime.h"

// The review's Export button: a single pointer release opens the dialog
// modally over the review; a double click or a key does not.
int on_openDialogExport(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The review's F5: the dialog modally over the review.
void openExportDialog();
// A video was encoded: the dialog with the Video kind over the Doppler window.
void exportMPEGFile();
// A sound file was written: the dialog with the Sound kind over the Doppler window.
void exportWAVFile();
// Set-up of "dialog_export" over the review when it is up, else the Doppler window.
int on_ExportInit(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// Loads the ring of the vessel selected in the review before a text export:
// 0, or -1 when that vessel was not acquired or its file cannot be read.
// Over the Doppler window the ring already holds the shown vessel.
int loadSelectedVesselForExport();

void registerDiagExportCallbacks();
// A video encoded from a replay is offered by exportMPEGFile (the player's
// follower, wired at start-up).
void registerVideoExportFollower();
