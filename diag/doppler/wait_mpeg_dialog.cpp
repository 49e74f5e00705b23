/*
 * Holds the Doppler window blocked while a wait dialog exists. blockWindow stores the blocked list
 * in a file-level pointer and hooks the dialog's destruction, which leads back to unblockWindow.
 */
#include "diag/doppler/wait_mpeg_dialog.h"

#include "platform/gui/photon.h"

namespace {
PtBlockedList_t* blocked = nullptr;

// However the dialog ends, the Doppler window comes back.
int onDialogGone(PtWidget_t*, void*, PtCallbackInfo_t*) {
  unblockWindow();
  return Pt_CONTINUE;
}
}  // namespace

int blockWindow(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Set-up is called for several reasons; only the pre-realize call may block. A null apinfo
  // counts as a direct request.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  unblockWindow();
  if (PtWidget_t* doppler = ApWidget("doppler")) {
    blocked = PtBlockWindow(doppler, Ph_CURSOR_WAIT, Pg_BLACK);
    PtSetResource(doppler, Pt_ARG_CURSOR_TYPE, Ph_CURSOR_WAIT, 0);
  }
  if (widget) PtAddCallback(widget, Pt_CB_DESTROYED, onDialogGone, nullptr);
  return Pt_CONTINUE;
}

void unblockWindow() {
  if (!blocked) return;
  PtUnblockWindows(blocked);
  // Clearing the pointer makes a second call, such as the one from the destroy callback, do
  // nothing.
  blocked = nullptr;
  if (PtWidget_t* doppler = ApWidget("doppler")) PtSetResource(doppler, Pt_ARG_CURSOR_TYPE, Ph_CURSOR_INHERIT, 0);
}

void registerWaitMpegCallbacks() { ApRegisterCallback("blockWindow", blockWindow); }
