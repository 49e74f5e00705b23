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

// Video capture of the sound-track replay: the frame image prepared before
// the replay timer starts and freed when it ends (false: no capture
// possible), the frame of every 8th replayed column of a capture, and the
// export dialog of the encoded video.
bool initBuffImgMPEG();
void destroyBuffImgMPEG();
int saveFilePPM(int frame);
void exportMPEGFile();

// Review window: the report letter, the export dialog, the printed pages.
void openReportLetter();
void openExportDialog();
void launchMsgPrintPane();

// Dialogs of the Doppler window: the vessel's name (modal), the choice
// between the next and a same vessel (modal).
void openDialogVessel();
void openDialogAddNextVessel();


