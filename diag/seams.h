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
#include "diag/doppler/index_labels.h"
#include "diag/doppler/param_labels.h"
#include "diag/doppler/spectre_pane.h"
#include "diag/index_set.h"
#include "diag/proto_model.h"
#include "platform/gui/pt_types.h"

// Stored vessels.
// M-mode gain table from a stored vessel's settings.
void setGainTablesForVessel(const ParamDop* param);

// Doppler window.
// Lower module of the Doppler window: 1 M-mode, 0 contralateral vessel.
void setModuleVaVModeM(int on);
// The envelope output's display.
void showModeEnvOutput();
// Horizontal measurement cursors into (0) or out of (1) the pane.
void moveHorizontalCursorInOut(int out);
// M-mode parameters of a replayed column.
void adjustParamModeM(int column);
// M-mode settings a stored M-mode column was taken with, back into the
// display parameters and the record; 1 when they differ from those in force.
int recupParamModeM(const uint8_t* column, ParamDop* param);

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

// Dialogs of the Doppler window: the vessel's name (modal), the choice
// between the next and a same vessel (modal), the keyboard-shortcut viewer,
// the pop-up menu.
void openDialogVessel();
void openDialogAddNextVessel();
void openDialogKeyboardShortcuts();
void createMenuPopup();
// Sound-track module: 1 while shown; replay of the stored sound track.
extern int mode_sound_track;
void showModuleSoundTrack(int on);
void playSoundTrack(int mode);


