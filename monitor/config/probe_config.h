// The start-up configuration dialog `Probe_configuration`: the operator
// chooses one of the probe configurations; OK (or a double click in the
// list) sets the gates up for it and starts the acquisition, or asks the TO
// parameters first; Cancel leaves the program with the board handed back.
#pragma once
#include "platform/gui/photon.h"

// Windows the dialog's block holds while it is open (null when none).
extern PtBlockedList_t*& list_blocked_init;

// Set-up function of the dialog: the options file read again, the list of
// the device's configurations, the item num_config selected, the other
// windows blocked.
int showProbeConfig(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Selection in the list: the item's text into name_config and its
// configuration number into num_config; Pt_END after a double click.
int selectConfig(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The list shows only the configurations the device offers: the row (from
// 1) of a configuration number, 0 when it is not offered; and back, 0 for a
// row past the end.
int configListPosition(int config);
int configAtListPosition(int row);
// OK and Cancel of the dialog (Enter and Escape too).
int on_ConfigOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Double click in the list: what OK does.
int on_launchConfig(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// True when a gate in use holds a probe that needs the patient's TO
// parameters (TO or suprasternal). Every gate with a probe counts, shown or
// not: a bilateral configuration shows gates 0 and 2.
bool needParamTO();
// The configuration's first step once its gates are set: the TO parameters
// dialog (whose end starts the acquisition) when needParamTO(), else the
// acquisition at once. Shared by this dialog and the start on a preset.
void launchConfigAcquisition();
