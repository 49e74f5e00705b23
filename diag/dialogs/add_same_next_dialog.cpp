/*
 * Runs the modal choice between the next vessel and the same one. fillCurrentVesselConfiguration
 * sets the toggles from the globals; the buttons and the keys both end in
 * validDialogLaunchNextVessel, which reads the toggles back, closes the dialog and launches or
 * records the choice. flag_add_vessel_real decides between the two.
 */
#include "diag/dialogs/add_same_next_dialog.h"

#include <cstdio>
#include <cstring>

#include "common/dialogs/widget_flags.h"
#include "devlib/key_symbols.h"
#include "diag/dialogs/dialog_keys.h"
#include "diag/dialogs/menu_actions.h"
#include "diag/exam/proto_model.h"
#include "diag/files/settings.h"
#include "diag/labels/flow_messages.h"
#include "diag/state/diag_globals.h"
#include "diag/state/walk_state.h"
#include "diag/window/command_buttons.h"
#include "diag/window/window_blocking.h"
#include "platform/gui/photon.h"

namespace {

void (*nextVesselLaunch)() = nullptr;

ModalDialog dialog;

bool reviewingArchive() { return flag_archive != 0; }

// Sets both toggles together, so that exactly one of them is on.
void choose(bool next) {
  setWidgetFlags("PtToggleButtonAddNext", Pt_SET, next);
  setWidgetFlags("PtToggleButtonAddSame", Pt_SET, !next);
}

}  // namespace

void openDialogAddNextVessel() {
  runModalDialog(dialog, "addSameNext");
}

void closeDialogAddSameNext() {
  closeModalDialog(dialog);
}

int fillCurrentVesselConfiguration(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Called by hand, without apinfo, the set-up runs as well.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  std::printf("Be careful!!! no envelop selected...\n");
  openDialogOfDoppler(dialog.widget, widget);
  const Exam* exam = currentExam();
  if (exam && exam->head.flag_explorer == 1)
    if (PtWidget_t* next = ApWidget("PtToggleButtonAddNext"))
      PtSetResource(next, Pt_ARG_TEXT_STRING, msgText("PtLabelNewVessel"), 0);
  if (reviewingArchive()) {
    choose(true);
    // Blocked and greyed, so that the choice made just above stands.
    setWidgetFlags("PtToggleButtonAddSame", Pt_BLOCKED | Pt_GHOST, true);
  } else {
    choose(mode_next_vessel != 0);
  }
  // The toggle has the opposite sense to the flag: set means do not ask.
  // validDialogLaunchNextVessel turns it round again.
  setWidgetFlags("PtToggleButtonAskNextVessel", Pt_SET, flag_ask_next_vessel != 1);
  if (PtWidget_t* pane = ApWidget("PtPaneSelectNextVessel"))
    PtSetResource(pane, Pt_ARG_TITLE,
                  msgText(flag_add_vessel_real == 1 ? "PtLabelAddNextVessel" : "PtLabelConfigNextVessel"), 0);
  return Pt_CONTINUE;
}

int hotkeyDialogAddSameNext(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // The other keys switch between the two choices (an archive has only one).
  auto toggle = [](uint32_t sym) {
    switch (sym) {
      case Pk_Tab:
      case Pk_Up:
      case Pk_Down:
      case kKeyF27:
      case kKeyF28:
        if (!reviewingArchive()) choose(!widgetSet("PtToggleButtonAddNext"));
        return Pt_CONSUME;
      default: return Pt_CONTINUE;
    }
  };
  // The lambdas capture nothing, which lets them pass as the plain function pointers dialogHotkey
  // takes.
  return dialogHotkey(cbinfo, [] { validDialogLaunchNextVessel(1); }, [] { validDialogLaunchNextVessel(0); }, toggle);
}

void registerAddSameNextCallbacks() {
  ApRegisterCallback("fillCurrentVesselConfiguration", fillCurrentVesselConfiguration);
  ApRegisterCallback("hotkeyDialogAddSameNext", hotkeyDialogAddSameNext);
}

void setNextVesselLaunch(void (*launch)()) { nextVesselLaunch = launch; }

void validDialogLaunchNextVessel(int ok) {
  if (ok) {
    // The toggles are read while the dialog still exists; closing it destroys them.
    const int mode = widgetSet("PtToggleButtonAddSame") ? 0 : 1;
    const int ask = widgetSet("PtToggleButtonAskNextVessel") ? 0 : 1;
    if (flag_add_vessel_real == 1) {
      mode_next_vessel = mode;
      flag_ask_next_vessel = ask;
    } else {
      // The choice goes to the file alone here; the two globals are not touched.
      writeModeNextVesselInFile(mode, ask);
    }
  }
  closeDialogAddSameNext();
  // The launch waits until the dialog is closed and no longer holds the Doppler window. A cancel
  // launches nothing.
  if (ok && flag_add_vessel_real == 1 && nextVesselLaunch) nextVesselLaunch();
  setTextButtonDopp();
}

int on_launchNextVessel(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = widget ? ApName(widget) : nullptr;
  // Any widget other than the OK button, or none, counts as cancel.
  validDialogLaunchNextVessel(name && std::strcmp(name, "PtButtonAddNextVesselOK") == 0 ? 1 : 0);
  return Pt_CONTINUE;
}
