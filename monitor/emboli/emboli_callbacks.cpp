/*
 * Binds string names to the handlers, so that a widget's resources can reach them by name. The
 * handlers that already have the callback signature are registered directly, while the start of
 * the detection goes through a small adapter.
 */
#include "monitor/emboli/emboli_callbacks.h"

#include "monitor/emboli/emboli_level.h"
#include "monitor/emboli/emboli_toggle.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/emboli/event_reclassify.h"
#include "monitor/recording/event_stepping.h"
#include "monitor/controls/label_dialog.h"
#include "platform/gui/ap_runtime.h"

namespace {

// Gives the argument-less startEmboliDetection the callback signature and reports the event as
// consumed.
int onStartDetection(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  startEmboliDetection();
  return Pt_CONSUME;
}

}  // namespace

void registerEmboliCallbacks() {
  ApRegisterCallback("startEmboliDetection", onStartDetection);
  // on_setModuleEmbole is bound here and again under displayModuleEmboliDetection, so a change in
  // that handler reaches the users of both names.
  ApRegisterCallback("setModuleEmbole", on_setModuleEmbole);
  ApRegisterCallback("displayModuleEmboliDetection", on_setModuleEmbole);
  ApRegisterCallback("on_gotoPreviousEvent", on_gotoPreviousEvent);
  ApRegisterCallback("on_gotoNextEvent", on_gotoNextEvent);
  ApRegisterCallback("on_renameEmbole", on_renameEmbole);
  ApRegisterCallback("fillLabelEvent", fillLabelEvent);
  ApRegisterCallback("on_LabelEvent", on_LabelEvent);
  ApRegisterCallback("hotkeyLabelEvent", hotkeyLabelEvent);
  ApRegisterCallback("on_addLabelEvent", on_addLabelEvent);
  ApRegisterCallback("on_deleteLabelEvent", on_deleteLabelEvent);
  ApRegisterCallback("on_changeLabelEvent", on_changeLabelEvent);
  ApRegisterCallback("fillEmboleLevel", fillEmboleLevel);
  ApRegisterCallback("on_setLevelOK", on_setLevelOK);
  ApRegisterCallback("hotkeyEmboleLevel", hotkeyEmboleLevel);
  ApRegisterCallback("fillModeRecordMonit", fillModeRecordMonit);
  ApRegisterCallback("on_validModeRecordSpectrum", on_validModeRecordSpectrum);
}
