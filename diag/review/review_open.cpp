/*
 * Opens the review over the Doppler window and serves as its set-up callback, called at both
 * stages of realizing.
 */
#include "diag/review/review_open.h"

#include <cstdio>

#include "diag/review/review_window.h"
#include "diag/state/walk_state.h"
#include "platform/gui/photon.h"

void openPresentation() {
  PtWidget_t* doppler = ApWidget("doppler");
  ApCreateModule("presentation", doppler, nullptr, on_presentation);
}

int on_presentation(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (!apinfo) return Pt_CONTINUE;
  // The panes are built before the window is realized; the hand-over token is cleared only after.
  if (apinfo->reason == ABR_PRE_REALIZE) {
    initWinPresentation();
  } else if (apinfo->reason == ABR_POST_REALIZE) {
    std::printf("token_end_job = 0\n");
    token_end_job = 0;
  }
  return Pt_CONTINUE;
}
