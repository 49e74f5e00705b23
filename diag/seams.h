// Calls from the start-up, acquisition and file code into work that other
// parts of the program provide; each does nothing visible until that part
// is built.
#pragma once
#include <cstddef>

#include "common/processing/index_catalogue.h"
#include "diag/acquisition/acquisition_thread.h"
#include "diag/acquisition/column_processing.h"
#include "diag/acquisition/probe_file.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/doppler/cursors.h"
#include "diag/doppler/index_labels.h"
#include "diag/doppler/menu_actions.h"
#include "diag/doppler/modem_module.h"
#include "diag/doppler/modem_params.h"
#include "diag/doppler/param_labels.h"
#include "diag/doppler/spectre_pane.h"
#include "diag/index_set.h"
#include "diag/proto_model.h"
#include "platform/gui/pt_types.h"

// Doppler window.
// The envelope output's display.
void showModeEnvOutput();

// Sound-track replay.
void stopSoundTrack();

// Review window: the report letter, the patient and user cards, the export
// dialog, the printed pages, the pane's pop-up menu and the change of the
// examination's operator from the user list.
void openReportLetter();
void openPatientCard();
void openUserCard();
void openExportDialog();
void launchMsgPrintPane();
void popupMenuPreview();
void changeExamOperator();

// Sound-track module: 1 while shown; replay of the stored sound track.
extern int mode_sound_track;
void showModuleSoundTrack(int on);
void playSoundTrack(int mode);


