// The windows a dialog of the Doppler window blocked when it opened, shared
// by its dialogs: one of them is open at a time.
#pragma once

#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_loop.h"

extern PtBlockedList_t* list_blocked;

// Blocks the Doppler window for a dialog (list_blocked keeps it).
void blockWindowDoppler();
// Unblocks what list_blocked holds and forgets it.
void unblockListBlocked();
// A dialog of the Doppler window at its set-up: kept in `slot`, brought to
// the front, the window blocked and flag_window set.
void openDialogOfDoppler(PtWidget_t*& slot, PtWidget_t* dialog);
// Every way out of a dialog of the Doppler window: the dialog destroyed (and
// forgotten), the window given back and repainted, flag_window cleared.
void closeDialogOfDoppler(PtWidget_t*& dialog);
// A dialog of the Doppler window whose opener waits until it closes; its
// set-up function takes the dialog's widget into `widget`.
struct ModalDialog {
  PtWidget_t* widget = nullptr;
  PtModalCtrl_t modal{};
};
// Creates the module over the Doppler window and waits for
// closeModalDialog; nothing when it is open already or its set-up refused it.
void runModalDialog(ModalDialog& dialog, const char* module);
// closeDialogOfDoppler, then the opener's wait ends.
void closeModalDialog(ModalDialog& dialog);
// The same as a callback, for dialogs that only need to give the window back.
int unblockWindow(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);

void registerWindowBlockingCallbacks();
