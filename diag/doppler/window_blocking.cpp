/*
 * Blocks the Doppler window behind its dialogs and frees it again, with list_blocked as the single
 * record of the block held. Closing a dialog destroys it, ends the block, clears flag_window and
 * redraws the window.
 */
#include "diag/doppler/window_blocking.h"

#include "diag/doppler/menu_actions.h"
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

// The pointer is taken by reference so that the caller's copy becomes null too; a repeated call
// then skips the destroy.
void closeDialogOfDoppler(PtWidget_t*& dialog) {
  if (dialog) PtDestroyWidget(dialog);
  dialog = nullptr;
  unblockListBlocked();
  flag_window = 0;
  if (PtWidget_t* window = ApWidget("doppler")) PtDamageWidget(window);
}

int unblockWindow(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  unblockListBlocked();
  return Pt_CONTINUE;
}

void registerWindowBlockingCallbacks() { ApRegisterCallback("unblockWindow", unblockWindow); }
