/*
 * Turns the saved flags into button states, and a given state or answer into the next step. The
 * decision functions read only their arguments and change nothing, so acting on the result is left
 * to the caller. Their tests run in order, and an earlier match overrides the later ones.
 */
#include "monitor/state/save_state.h"

#include "platform/gui/photon.h"

int flag_monitoring_saved = 0;
int flag_preview_saved = 0;
int flag_exit = 0;
int flag_redo = 0;
extern int flag_preview;

namespace {

void blockSave(const char* name, bool saved) {
  PtWidget_t* w = ApWidget(name);
  if (!w) return;
  // Both bits also form the mask, so the value 0 clears these two and leaves the widget's other
  // flags as they were.
  const long both = Pt_BLOCKED | Pt_GHOST;
  PtSetResource(w, Pt_ARG_FLAGS, saved ? both : 0L, both);
}

}  // namespace

void showMonitoringSaveState() {
  if (flag_preview == 0)
    blockSave("PtButtonMarqueurEvt", flag_monitoring_saved == 2);
  else
    blockSave("PtButtonSavePage", flag_preview_saved == 2);
}

void activateExamMonitModified() {
  // States 0 and 1 already leave the button usable, so only 2 needs the drop and the refresh.
  if (flag_monitoring_saved != 2) return;
  flag_monitoring_saved = 1;
  showMonitoringSaveState();
}

ExitStep exitMonitoringStep(const ExitState& s) {
  if (s.replay == 1) return ExitStep::Nothing;
  if (s.recording == 0) {
    if (s.live == 1 || s.previewSaved == 2) return ExitStep::Leave;
    return ExitStep::AskSavePreview;
  }
  // The acquisition must be frozen before a recording can end.
  if (s.recording == 1 && s.live == 1) return ExitStep::Nothing;
  return s.monitoringSaved == 2 ? ExitStep::Leave : ExitStep::AskSaveMonitoring;
}

ExitStep quitPreviewStep(const ExitState& s, bool snapshotArchive) {
  // A snapshot archive skips both recording tests and depends on previewSaved alone.
  if (!snapshotArchive && s.recording == 1)
    return s.monitoringSaved == 2 ? ExitStep::Leave : ExitStep::AskSaveMonitoring;
  if (!snapshotArchive && s.recording != 0) return ExitStep::Leave;
  return s.previewSaved == 2 ? ExitStep::Leave : ExitStep::AskSavePreview;
}

AfterAnswer afterSaveMonitoring(SaveAnswer answer, int saved, int exit, int redo) {
  if (answer == SaveAnswer::Return) return AfterAnswer::Close;
  if (answer == SaveAnswer::Yes && saved == -1) return AfterAnswer::Close;
  // With exit and redo both 1, leaving wins.
  if (exit == 1) return AfterAnswer::Leave;
  if (redo == 1) return AfterAnswer::Redo;
  return AfterAnswer::Close;
}

AfterAnswer afterSavePreview(SaveAnswer answer, int saved, int exit) {
  if (answer == SaveAnswer::Return) return AfterAnswer::Close;
  if (answer == SaveAnswer::Yes && saved == -1) return AfterAnswer::Close;
  return exit == 1 ? AfterAnswer::Leave : AfterAnswer::Close;
}
