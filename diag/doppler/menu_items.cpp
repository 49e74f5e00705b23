/*
 * Builds the Doppler dialog menu from one fixed table that ties a text label to the function it
 * starts. dopplerMenuItems looks the texts up in the labels database and returns the list;
 * create_file_items turns that list into Photon buttons, and runItem runs the chosen function when
 * a button is activated. The openDialog functions defined here create their module with the
 * doppler window as parent.
 */
#include "diag/doppler/menu_items.h"

#include "diag/doppler/menu_actions.h"
#include "diag/flow/examination_flow.h"
#include "diag/seams.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

namespace {

struct Entry {
  const char* label;
  void (*action)();
};

void keyboardShortcuts() { openDialogKeyboardShortcuts(); }

const Entry kEntries[] = {
    {"PtLabelMenuDialogSonde", openDialogProbe},
    {"PtLabelMenuDialogSpectrum", openDialogSpectrum},
    {"PtLabelMenuDialogVessel", openDialogVessel},
    {"PtLabelMenuDialogAddNextVessel", openDialogAddNextVessel},
    {"PtLabelMenuDialogShortcuts", keyboardShortcuts},
    {"PtLabelMenuDialogDefaultParameters", loadDefaultProbeParameters},
};

// The callback data is the function pointer itself, cast to void* by create_file_items, so no
// per-button record has to be kept alive.
int runItem(PtWidget_t*, void* data, PtCallbackInfo_t*) {
  if (auto action = reinterpret_cast<void (*)()>(data)) action();
  return Pt_CONTINUE;
}

}  // namespace

std::vector<DopplerMenuItem> dopplerMenuItems() {
  flag_add_vessel_real = 0;
  ApDBase_t* db = ApOpenDBase("labels_dialog_menu");
  auto textOf = [db](const char* label) -> std::string {
    // When the database did not open or has no such label the text is empty, and the entry still
    // appears in the list with its action.
    const char* text = db ? ApGetTextRes(db, label) : nullptr;
    return text ? text : "";
  };
  std::vector<DopplerMenuItem> items;
  for (const Entry& e : kEntries) items.push_back({e.label, textOf(e.label), e.action});
  textOf("PtLabelMenuDialogSoundTrack");
  if (db) ApCloseDBase(db);
  return items;
}

void create_file_items(PtWidget_t* menu) {
  if (!menu) return;
  for (const DopplerMenuItem& item : dopplerMenuItems()) {
    PtArg_t args[2];
    PtSetArg(&args[0], Pt_ARG_TEXT_STRING, item.text.c_str(), 0);
    PtSetArg(&args[1], Pt_ARG_TEXT_FONT, "TextFont9", 0);
    PtWidget_t* button = PtCreateWidget(PtMenuButton, menu, 2, args);
    if (button) PtAddCallback(button, Pt_CB_ACTIVATE, runItem, reinterpret_cast<void*>(item.action));
  }
}

void openDialogProbe() { ApCreateModule("Sonde", ApWidget("doppler"), nullptr); }

void openDialogSpectrum() { ApCreateModule("Affichage", ApWidget("doppler"), nullptr); }
