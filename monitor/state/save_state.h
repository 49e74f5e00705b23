// Saved state of the monitoring and of its report page, and the decisions
// taken when the operator leaves, saves or redoes: which question to ask and
// what follows the answer. The decisions are plain functions of the state so
// that every combination can be checked on its own.
#pragma once

// 0 never saved, 1 saved and changed since, 2 saved and unchanged.
extern int flag_monitoring_saved;
extern int flag_preview_saved;
// The pending question ends in leaving the program (flag_exit) or in a new
// acquisition (flag_redo); both 0 for a plain save.
extern int flag_exit;
extern int flag_redo;

// Save buttons of the monitoring window or of the preview follow the state.
void showMonitoringSaveState();
// A change to a saved monitoring (2) makes it "changed since" (1).
void activateExamMonitModified();

// What leaving the monitoring window leads to.
enum class ExitStep { Nothing, AskSaveMonitoring, AskSavePreview, Leave };
struct ExitState {
  int replay;            // fftTimerStarted
  int recording;         // flag_monitoring
  int live;              // fftStarted
  int monitoringSaved;   // flag_monitoring_saved
  int previewSaved;      // flag_preview_saved
};
ExitStep exitMonitoringStep(const ExitState& s);
// Leaving from the preview; `snapshotArchive` is file_mode 3.
ExitStep quitPreviewStep(const ExitState& s, bool snapshotArchive);

// What follows a button of a save question. Close: the question closes and
// the program stays as it is.
enum class SaveAnswer { Return, Yes, No };
enum class AfterAnswer { Close, Leave, Redo };
// `saved` is the result of the save for Yes (1 saved, -1 not saved). A
// save that failed neither leaves nor redoes: the recording would be lost.
AfterAnswer afterSaveMonitoring(SaveAnswer answer, int saved, int exit, int redo);
AfterAnswer afterSavePreview(SaveAnswer answer, int saved, int exit);
