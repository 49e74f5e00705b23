// Presenting an opened monitoring archive in the monitoring window: the
// crash-restore detection, an imported ambulatory recording, the spectra
// and trends of the stored position.
#pragma once
#include "platform/gui/pt_widget.h"

// The archive part of the window's start: restore detection, the imported
// recording case, then setArchivePresentation. `window` is the monitoring window.
void presentArchiveAtStart(PtWidget_t* window);
// Restore detection alone: on the archive "saveMonitoring" flag_restore is
// 1 when the restore marker exists and the monitoring counts as never
// saved; a restore of more than one ring of columns has wrapped rings.
void detectRestoredMonitoring();
// An imported ambulatory recording (exam type 20) opened for the first
// time: its buffer count, configuration and names. 1 when recognised.
int takeImportedRecording(PtWidget_t* window);
// Loads and shows the stored position of the open archive.
void setArchivePresentation();
// Redraws the stored spectra from num_col_aff (held inside the ring).
void displayCurrentSpectrumData();
// Redraws the zoom trends, time labels and cursors at the stored position.
void displayCurrentTrendData();
// The current-time label: the recording's time of the displayed position.
void showCurrentTime();
