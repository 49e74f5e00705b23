/*
 * Keeps the Doppler window blocked while a dialog opened from it is up. The functions share one
 * block list, which is nulled on release so that releasing twice does nothing the second time.
 * Modal dialogs add a wait that closeModalDialog ends.
 */
#include "diag/window/window_blocking.h"

#include "diag/state/window_state.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

PtBlockedList_t* list_blocked = nullptr;

void blockWindowDoppler() {
  // A list still held would otherwise never be given back.
  unblockListBlocked();
  if (PtWidget_t* window = ApWidget("doppler")) list_blocked = PtBlockWindow(window, 0, 0);
}

void unblockListBlocked() {
  if (list_blocked) PtUnblockWindows(list_blocked);
  list_blocked = nullptr;
}

void openDialogOfDoppler(PtWidget_t*& slot, PtWidget_t* dialog) {
  slot = dialog;
  if (dialog) PtWindowToFront(dialog);
  blockWindowDoppler();
  flag_window = 1;
}

void closeDialogOfDoppler(PtWidget_t*& dialog) {
  if (dialog) PtDestroyWidget(dialog);
  dialog = nullptr;
  unblockListBlocked();
  flag_window = 0;
  if (PtWidget_t* window = ApWidget("doppler")) PtDamageWidget(window);
}

void runModalDialog(ModalDialog& dialog, const char* module) {
  if (dialog.widget) return;
  ApCreateModule(module, ApWidget("doppler"), nullptr);
  // The slot tells whether a dialog came up; without one, PtModalBlock would wait with nothing on
  // screen to end it.
  if (!dialog.widget) return;
  dialog.modal = PtModalCtrl_t{};
  PtModalBlock(&dialog.modal, 0);
}

void closeModalDialog(ModalDialog& dialog) {
  closeDialogOfDoppler(dialog.widget);
  // The slot is already null here, so the same dialog can be run again once the wait ends.
  if (dialog.modal.active) PtModalUnblock(&dialog.modal, nullptr);
}

int unblockWindow(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  unblockListBlocked();
  return Pt_CONTINUE;
}

void registerWindowBlockingCallbacks() { ApRegisterCallback("unblockWindow", unblockWindow); }
