// The pop-up menu of the monitoring window's menu button: its items, which
// depend on the recording, acquisition and device options, and the small
// openings its items lead to.
#pragma once
#include <vector>

#include "common/menu/popup_menu.h"
#include "platform/gui/ap_runtime.h"

// What decides which items the menu offers.
struct MenuState {
  bool recording = false;  // a monitoring is being recorded
  bool live = false;       // the board acquires
  bool emboli = false;     // emboli detection on
  bool analogOption = false;
  bool videoOption = false;
  bool replay = false;          // a replay runs
  bool archiveReview = false;   // an archive opened for review (reviewingArchive)
  bool probeGate = true;        // the active gate carries a probe choice (gate 0 or 2)
};

// Items take their texts from the message database.
using MonitorMenuItem = PopupMenuItem;

// The items in their order for that state.
std::vector<MonitorMenuItem> monitorMenuItems(const MenuState& state);
// The state of the running program.
MenuState currentMenuState();
// The items offered that cannot act in that state: shown greyed and
// blocked rather than left to do nothing when chosen.
std::vector<const char*> idleMenuItems(const MenuState& state);

// Menu button: builds the menu and opens it upwards over the button.
int on_openMenuDialog(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Fillers of the menu and its submenus.
void create_file_items(PtWidget_t* menu);
void create_module_items(PtWidget_t* menu);
void create_video_items(PtWidget_t* menu);
void create_audiogramme_items(PtWidget_t* menu);

// The module button: its menu of the two modules over the blocked window;
// when the menu closes the window is given back and repainted.
int fillSelectModuleMenu(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_closeMenuSelectModule(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// The analog-output calibration, unless live and recording.
void openDialogScaleEnv();
// The parameters of the optional module shown: emboli detection or analog
// inputs; nothing during a replay.
void openDialogParamModule();
// Double click on the emboli pane: its parameters, with detection on and no replay.
int on_dialogParamDE(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The vessel editor of the active gate, not during a replay.
void openDialogVessel();

void registerMenuCallbacks();
