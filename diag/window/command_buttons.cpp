/*
 * Derives the texts and blocked states of the Doppler window's command buttons from the replay,
 * acquisition and archive flags, then updates the progress bar. For the Freeze button's text a
 * running replay takes precedence over an acquisition. The state is only read here, so a change of
 * those flags or of the current vessel shows after the next call.
 */
#include "diag/window/command_buttons.h"

#include "common/dialogs/widget_text.h"
#include "diag/exam/proto_model.h"
#include "diag/files/load_protocol.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/flow_messages.h"
#include "diag/state/diag_globals.h"
#include "diag/window/sound_track_buttons.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_resources.h"

namespace {

void enable(const char* widget, bool on) {
  if (PtWidget_t* w = ApWidget(widget)) PtSetResource(w, Pt_ARG_FLAGS, on ? 0L : (Pt_BLOCKED | Pt_GHOST), Pt_BLOCKED | Pt_GHOST);
}

void showProgress(const Exam* exam) {
  PtWidget_t* bar = ApWidget("PtProgressProto");
  if (!bar || !exam) return;
  PtSetResource(bar, Pt_ARG_GAUGE_MAXIMUM, static_cast<long>(exam->vessels.size()), 0);
  // The index counts from 0 and the gauge from 1: index 2 among 5 vessels shows 3 of 5.
  PtSetResource(bar, Pt_ARG_GAUGE_VALUE, static_cast<long>(index_exam_current + 1), 0);
}

}  // namespace

void setTextButtonDopp() {
  const Exam* exam = currentExam();
  const bool replay = fftTimerStarted.load() == 1;
  const bool acquiring = fftStarted.load() == 1;
  const bool archiveFiles = flag_archive == 2;
  const bool explorer = exam && exam->head.flag_explorer == 1;
  const int last = exam ? static_cast<int>(exam->vessels.size()) - 1 : 0;
  const bool acquired = exam && index_exam_current >= 0 && index_exam_current <= last &&
                        exam->vessels[static_cast<size_t>(index_exam_current)]->v.acquired;

  setText("PtButtonFreezeSaveDopp",
          msgText(replay ? "PtLabelStopPlayback" : acquiring ? "PtButtonFreeze" : "PtButtonSaveNext"));
  enable("PtButtonFreezeSaveDopp", !archiveFiles || replay);
  setText("PtButtonSigneDopp",
          msgText(archiveFiles ? "PtLabelStartPlayback" : acquiring ? "PtButtonSigne" : "PtButtonRedo"));
  setText("PtButtonQuit", msgText("PtLabelExit"));
  if (acquiring) {
    setText("PtButtonRenameDopp", msgText("PtLabelAdd"));
    enable("PtButtonRenameDopp", addV_HP != 1 && !explorer);
    // Next is blocked only on the last vessel of an explorer exam while that vessel is not
    // acquired; without an exam, explorer is false and the button stays enabled.
    enable("PtButtonNextDopp", !(index_exam_current == last && !acquired && explorer));
    enable("PtButtonAddSameVessel", false);
  } else {
    setText("PtButtonRenameDopp", msgText("PtLabelRename"));
    enable("PtButtonRenameDopp", true);
    enable("PtButtonNextDopp", true);
    enable("PtButtonAddSameVessel", !archiveFiles);
  }
  showProgress(exam);
  // Comes last: with no acquisition running it sets Freeze, Next and Rename again, and its replay
  // locks must win over the states above.
  showModeSoundTrack();
}
