// The probe dialog `Sonde` of the monitoring window: the probe, filter,
// angle, vessel diameter, emission and external input of the active gate's
// probe. A new probe is loaded into the gate when chosen, so the dialog
// shows its settings; OK applies it to the board, Cancel puts both records
// of the probe's gates back as they were.
//
// Lifecycle: closed -> open (fillDialogSonde keeps the records, the window
// blocked, flag_window 1) -> closed (OK applied, or Cancel restored; window
// unblocked, flag_window 0, panes repainted).
#pragma once
#include "platform/gui/ap_runtime.h"

extern int init_probecode;  // the probe type before the last choice in the dialog

// Double click on a pane's probe label opens the dialog (others consumed).
int on_dialogSonde(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Opens the dialog when it may open: no replay, no other dialog, not
// recording live, the active gate the first of its probe. 1 when opened.
int openDialogProbe();
int fillDialogSonde(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int changeProbeMenu(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// OK (PtButtonOKMenuSonde) and Cancel.
int on_dialogSondeOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The dialog's fields from the active gate's record.
void affDialogProbeParameters();
