#include "diag/menu/menu_items.h"

#include <algorithm>

#include "common/menu/popup_menu.h"
#include "diag/dialogs/add_same_next_dialog.h"
#include "diag/dialogs/menu_actions.h"
#include "diag/dialogs/vessel_dialog.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/panes/spectre_pane.h"
#include "diag/state/walk_state.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_types.h"

namespace {

struct Entry {
  const char* label;
  void (*action)();
  MenuAction callback;  // the action as a menu item's callback
};

void keyboardShortcuts() { openDialogKeyboardShortcuts(); }

template <void (*Action)()>
int itemCallback(PtWidget_t* item, ApInfo_t*, PtCallbackInfo_t*) {
  // The menu leaves the screen first: the dialogs that wait for their
  // answer would otherwise stand over a menu still drawn.
  if (PtWidget_t* menu = item ? PtFindDisjoint(item) : nullptr)
    if (menu != item && PtWidgetIsClass(menu, PtMenu)) PtMenuClose(menu);
  Action();
  return Pt_CONSUME;
}

template <void (*Action)()>
constexpr Entry entry(const char* label) {
  return {label, Action, itemCallback<Action>};
}

const Entry kEntries[] = {
    entry<openDialogProbe>("PtLabelMenuDialogSonde"),
    entry<openDialogSpectrum>("PtLabelMenuDialogSpectrum"),
    entry<renameV>("PtLabelMenuDialogVessel"),
    entry<openDialogAddNextVessel>("PtLabelMenuDialogAddNextVessel"),
    entry<keyboardShortcuts>("PtLabelMenuDialogShortcuts"),
    entry<loadDefaultProbeParameters>("PtLabelMenuDialogDefaultParameters"),
};

}  // namespace

std::vector<DopplerMenuItem> dopplerMenuItems() {
  flag_add_vessel_real = 0;
  ApDBase_t* db = ApOpenDBase("labels_dialog_menu");
  auto textOf = [db](const char* label) -> std::string {
    const char* text = db ? ApGetTextRes(db, label) : nullptr;
    return text ? text : "";
  };
  std::vector<DopplerMenuItem> items;
  for (const Entry& e : kEntries) items.push_back({e.label, textOf(e.label), e.action, e.callback});
  textOf("PtLabelMenuDialogSoundTrack");
  if (db) ApCloseDBase(db);
  return items;
}

void create_file_items(PtWidget_t* menu) {
  if (!menu) return;
  // Each item is named after its label, for the test driver to find it.
  for (const DopplerMenuItem& item : dopplerMenuItems())
    PtSetWidgetName(createMenuButton(item.text.c_str(), kMenuFont, item.callback, menu), item.label);
}

PtWidget_t* openMenuDialog() {
  if (fftTimerStarted.load() == 1) return nullptr;
  PtWidget_t* menu = createMenuPopup(ApWidget("PtMenuButtonDialog"), create_file_items, repaintDopplerPanes);
  // The button sits at the window's right edge: the menu is pulled left so
  // that its items are not cut off by the screen.
  if (menu) PtSetWidgetName(menu, "PtMenuDialog");
  PtWidget_t* window = ApWidget("doppler");
  if (menu && window) {
    PhArea_t m{}, w{};
    PtWidgetArea(menu, &m);
    PtWidgetArea(window, &w);
    const int right = w.pos.x + w.size.w;
    if (m.pos.x + m.size.w > right) {
      PhPoint_t pos{short(std::max<int>(right - m.size.w, w.pos.x)), m.pos.y};
      PtSetResource(menu, Pt_ARG_POS, &pos, 0);
    }
  }
  return menu;
}

void openDialogProbe() { ApCreateModule("Sonde", ApWidget("doppler"), nullptr); }

void openDialogSpectrum() { ApCreateModule("Affichage", ApWidget("doppler"), nullptr); }
