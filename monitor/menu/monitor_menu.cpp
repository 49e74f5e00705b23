/*
 * Builds the pop-up menus of the monitoring window and opens the dialogs their items lead to. When
 * the menu button is pressed, the global flags are read once into a MenuState, from which one
 * function picks the items and another names those to grey. The dialog openers test the live and
 * replay flags again when they run, so a call from elsewhere meets the same rules. flag_window is
 * the shared lock: while it is 1 the openers here return without opening anything, and the module
 * menu holds it at 1 from its opening until its close handler runs.
 */
#include "monitor/state/replay_state.h"
#include "monitor/menu/monitor_menu.h"

#include <cstring>

#include "common/records/device_options.h"
#include "monitor/archive/config_preset.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/controls/probe_dialog.h"
#include "monitor/display/audiogram.h"
#include "monitor/state/gate_globals.h"
#include "monitor/menu/analog_io_dialog.h"
#include "monitor/menu/display_dialog.h"
#include "monitor/menu/keyboard_shortcuts.h"
#include "monitor/menu/modem_dialog.h"
#include "monitor/menu/vessel_dialog.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/archive/config_preset.h"
#include "monitor/controls/buzzer_alarm.h"
#include "monitor/controls/label_dialog.h"
#include "monitor/state/window_block.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/state/draw_state.h"

namespace {

// A menu item running one of the program's plain operations.
template <auto F>
int run(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  F();
  return Pt_CONSUME;
}

// For operations that already have a widget callback's signature: the three arguments are passed
// on, and whatever F returns is dropped in favour of Pt_CONSUME.
template <auto F>
int runCallback(PtWidget_t* w, ApInfo_t* a, PtCallbackInfo_t* c) {
  F(w, a, c);
  return Pt_CONSUME;
}

bool liveAndRecording() { return flag_monitoring == 1 && fftStarted == 1; }

PtWidget_t* monitoringWindow() { return ApWidget("monitoring"); }

void addItems(PtWidget_t* menu, const std::vector<MonitorMenuItem>& items) { addMenuItems(menu, "msgdbase", items); }

// Analog I/O only on a device fitted with the analog inputs.
std::vector<MonitorMenuItem> moduleItems(bool analogOption) {
  std::vector<MonitorMenuItem> items = {{"PtLabelMenuDialogSelectModuleED", run<[] { displayModuleEmboliDetection(); }>, {}}};
  if (analogOption) items.push_back({"PtLabelMenuDialogSelectModuleAnalogIO", runCallback<displayModuleAnalogIO>, {}});
  return items;
}

std::vector<MonitorMenuItem> videoItems() {
  return {{"PtLabelMenuDialogModuleSoundTrackON", run<setModuleSoundTrackON>, {}},
          {"PtLabelMenuDialogModuleSoundTrackOFF", run<setModuleSoundTrackOFF>, {}}};
}

std::vector<MonitorMenuItem> audiogramItems() {
  return {{"PtLabelMenuDialogModuleAudiogrammeON", run<setModuleAudiogrammeON>, {}},
          {"PtLabelMenuDialogModuleAudiogrammeOFF", run<setModuleAudiogrammeOFF>, {}}};
}

}  // namespace

// Push order is display order, so an optional item has to be added at its place in the sequence.
// With no options there are nine items; the analog option, the video option and a frozen recording
// with emboli detection add one each, up to twelve.
std::vector<MonitorMenuItem> monitorMenuItems(const MenuState& s) {
  std::vector<MonitorMenuItem> items = {
      {"PtLabelMenuDialogSonde", run<openDialogProbe>, {}},
      {"PtLabelMenuDialogTrendIndex", run<openDialogScaleIndex>, {}},
      {"PtLabelMenuDialogTrendAlarm", run<openDialogScaleIndex>, {}},
      {"PtLabelMenuDialogSpectrum", run<openDialogSpectrum>, {}},
  };
  if (s.analogOption) items.push_back({"PtLabelMenuDialogScaleEnv", run<openDialogScaleEnv>, {}});
  // A null action marks an item that opens a submenu; the other items carry an action and an empty
  // submenu.
  items.push_back({"PtLabelMenuDialogSelectModule", nullptr, moduleItems(s.analogOption)});
  items.push_back({"PtLabelMenuDialogParamModule", run<openDialogParamModule>, {}});
  if (s.videoOption) items.push_back({"PtLabelMenuDialogSoundTrack", nullptr, videoItems()});
  if (s.recording && s.emboli && !s.live)
    items.push_back({"PtLabelMenuDialogAudiogramme", nullptr, audiogramItems()});
  items.push_back({"PtLabelMenuDialogVessel", run<openDialogVessel>, {}});
  items.push_back({"PtLabelMenuDialogShortcuts", run<openDialogKeyboardShortcuts>, {}});
  items.push_back({"PtLabelMenuDialogSaveConfiguration", run<openDialogSaveConfig>, {}});
  return items;
}

// Each integer flag counts as on just when it equals 1; another non-zero value reads as off.
MenuState currentMenuState() {
  MenuState s;
  s.recording = flag_monitoring == 1;
  s.live = fftStarted == 1;
  s.emboli = flag_embole == 1;
  s.analogOption = flag_analog_IO == 1;
  s.videoOption = flag_video_ok == 1;
  s.replay = fftTimerStarted == 1;
  s.archiveReview = reviewingArchive();
  s.probeGate = num_spectre_actif == 0 || num_spectre_actif == 2;
  return s;
}

// May name an item the menu does not offer: recording live lists the ScaleEnv label even without
// the analog option, and the caller then finds no match. The returned pointers are to string
// literals, so they outlive the vector.
std::vector<const char*> idleMenuItems(const MenuState& s) {
  // The rules of the openings the items run, in the menu's words.
  const bool recordingLive = s.recording && s.live;
  std::vector<const char*> idle;
  if (s.replay || recordingLive || !s.probeGate) idle.push_back("PtLabelMenuDialogSonde");
  if (s.replay || recordingLive) idle.push_back("PtLabelMenuDialogSpectrum");
  if (recordingLive) idle.push_back("PtLabelMenuDialogScaleEnv");
  if (s.replay) idle.push_back("PtLabelMenuDialogParamModule");
  if (s.replay || s.archiveReview) idle.push_back("PtLabelMenuDialogVessel");
  if (recordingLive) idle.push_back("PtLabelMenuDialogSaveConfiguration");
  return idle;
}

// One snapshot serves both calls, so the items added and the items greyed agree even if a flag
// changes meanwhile. The items must be added first, since greying looks them up among the menu's
// children.
void create_file_items(PtWidget_t* menu) {
  const MenuState state = currentMenuState();
  addItems(menu, monitorMenuItems(state));
  // Widgets are matched by name with strcmp, as the label and the widget's own name need not share
  // an address. The flags go in both value and mask, which leaves the item's other flags as they
  // were.
  for (const char* label : idleMenuItems(state))
    for (PtWidget_t* item = PtWidgetChildFront(menu); item; item = PtWidgetBrotherBehind(item))
      if (const char* name = ApName(item); name && std::strcmp(name, label) == 0)
        PtSetResource(item, Pt_ARG_FLAGS, Pt_BLOCKED | Pt_GHOST, Pt_BLOCKED | Pt_GHOST);
}
void create_module_items(PtWidget_t* menu) { addItems(menu, moduleItems(currentMenuState().analogOption)); }
void create_video_items(PtWidget_t* menu) { addItems(menu, videoItems()); }
void create_audiogramme_items(PtWidget_t* menu) { addItems(menu, audiogramItems()); }

int on_openMenuDialog(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (flag_window == 1) return Pt_CONSUME;
  PtWidget_t* button = widget ? widget : ApWidget("PtMenuButtonDialog");
  createMenuPopup(button, create_file_items, damageWindowDoppler);
  return Pt_CONSUME;
}

int fillSelectModuleMenu(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (flag_window == 1) return Pt_CONSUME;
  PtWidget_t* button = widget ? widget : ApWidget("PtButtonSelectModule");
  if (!button) return Pt_CONSUME;
  // The button is checked before this point, so an early return leaves nothing blocked. From here
  // the close handler given to the popup has to run, as it ends the block and resets flag_window.
  dialogBlock().block();
  flag_window = 1;
  createMenuPopup(button, create_module_items, [] { on_closeMenuSelectModule(nullptr, nullptr, nullptr); });
  return Pt_CONSUME;
}

// The arguments are unused, which lets the popup's close lambda pass three nulls.
int on_closeMenuSelectModule(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  dialogBlock().end();
  flag_window = 0;
  damageWindowDoppler();
  if (PtWidget_t* window = monitoringWindow()) PtDamageWidget(window);
  return Pt_CONTINUE;
}

void openDialogScaleEnv() {
  if (flag_window == 1 || liveAndRecording()) return;
  ApCreateModule("Dialog_scale_env", monitoringWindow(), nullptr);
}

void openDialogParamModule() {
  if (fftTimerStarted == 1 || flag_window == 1) return;
  // Module 0 gets the emboli dialog and any other value the analog one.
  ApCreateModule(mode_module_Q7 == 0 ? "Set_Embole_Level" : "config_analog_IO", monitoringWindow(), nullptr);
}

int on_dialogParamDE(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  // A single click, or a call without an event, is passed on with Pt_CONTINUE; so is a double
  // click that the next test refuses. Pt_CONSUME is returned just when the dialog is requested.
  if (!ev || ev->data.ptr.click_count < 2) return Pt_CONTINUE;
  if (flag_embole != 1 || fftTimerStarted == 1 || flag_window == 1) return Pt_CONTINUE;
  ApCreateModule("Set_Embole_Level", monitoringWindow(), nullptr);
  return Pt_CONSUME;
}

void openDialogVessel() {
  if (fftTimerStarted == 1 || reviewingArchive() || flag_window == 1) return;
  ApCreateModule("editVaisseau", monitoringWindow(), nullptr);
}

void registerMenuCallbacks() {
  ApRegisterCallback("on_openMenuDialog", on_openMenuDialog);
  ApRegisterCallback("on_dialogParamDE", on_dialogParamDE);
  ApRegisterCallback("fillSelectModuleMenu", fillSelectModuleMenu);
  ApRegisterCallback("on_closeMenuSelectModule", on_closeMenuSelectModule);
  registerDisplayDialogCallbacks();
  registerModeMDialogCallbacks();
  registerAnalogIODialogCallbacks();
  registerVesselCallbacks();
}
