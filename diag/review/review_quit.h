// Leaving the review: back to the examination, or quitting with the
// questions about the unsaved kinds of work.
#pragma once
#include "platform/gui/ap_runtime.h"

// What the quit sequence does, given by the caller: the program's own run
// opens the save question and ends the program; tests record the calls.
class QuitActions {
 public:
  virtual ~QuitActions() = default;
  virtual int state(int kind) = 0;
  // Asks about a kind in the given state with flag_exit; true when the
  // operator cancelled. After an answer with flag_exit 1 the program ends.
  virtual bool ask(int mode_save_exam, int flag_exit, int state) = 0;
  // Leaves the snapshot view for the vessel review.
  virtual void reopenReview() = 0;
  virtual void endProgram() = 0;
};

// The quit sequence; `snapshot` 1 in the snapshot view, `opened` 1 for an
// examination file opened for reading.
void runQuitSequence(int snapshot, int opened, QuitActions& actions);

// Back to the Doppler window (nothing more for an opened examination file).
void returnToExam();
void quitPreviewDIAG();
int on_quit_pres(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_Pres_returnDopp(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Plays the current vessel's stored sound track in the Doppler window.
void launchPlaybackFromPreview();
int on_Playback_returnDopp(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The pane's pop-up menu: playback, removal from the review.
void popupMenuPreview(PtWidget_t* pane);
