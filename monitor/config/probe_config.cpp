#include "monitor/config/probe_config.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/processing/param_spectre.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/menu/param_to_dialog.h"
#include "monitor/config/init_config.h"
#include "monitor/controls/board_handback.h"
#include "monitor/acquisition/acquisition_start.h"
#include "monitor/gates/board_programming.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/window_block.h"
#include "platform/devroot.h"

namespace {

// Every other window, blocked from the dialog's showing to its close; never
// destroyed, as dialogBlock().
WindowBlock& config_block = *new WindowBlock;

constexpr const char* kDialog = "Probe_configuration";
constexpr const char* kList = "PtListProbeConfig";

PtWidget_t* dialogWindow(PtWidget_t* widget) {
  PtWidget_t* w = widget ? PtFindDisjoint(widget) : nullptr;
  return w ? w : ApWidget(kDialog);
}

PtWidget_t* configList(PtWidget_t* dialog) {
  PtWidget_t* list = dialog ? PtFindChildByName(dialog, kList) : nullptr;
  return list ? list : ApWidget(kList);
}

// The list of the device's configurations in the program's language. Only
// the configurations the device offers are shown, without blank rows between
// them; configListPosition and configAtListPosition translate between a row
// and its configuration number.
void fillConfigList(PtWidget_t* list) {
  displayListConfig(type_ondix);
  if (!list) return;
  ApDBase_t* db = ApOpenDBase("config_dbase");
  std::string texts[kNbListConfig];
  const char* items[kNbListConfig];
  int shown = 0;
  for (int i = 0; i < list_config.count; ++i) {
    const ListConfigItem& item = list_config.items[i];
    if (!item.text[0]) continue;
    const char* translated = db ? ApGetTextRes(db, item.label) : nullptr;
    texts[shown] = (translated && translated[0]) ? translated : item.text;
    items[shown] = texts[shown].c_str();
    ++shown;
  }
  if (db) ApCloseDBase(db);
  PtListDeleteAllItems(list);
  PtListAddItems(list, items, shown, 0);
  if (const int row = configListPosition(num_config)) {
    PtListSelectPos(list, row);
    PtListShowPos(list, row);
  }
}

void closeProbeConfig(PtWidget_t* widget) {
  config_block.end();
  if (PtWidget_t* dialog = dialogWindow(widget)) PtDestroyWidget(dialog);
}

// OK and the double click: the gates of the chosen configuration, then its
// first step.
void startChosenConfiguration(PtWidget_t* widget) {
  closeProbeConfig(widget);
  initConfig();
  launchConfigAcquisition();
}

}  // namespace

PtBlockedList_t*& list_blocked_init = config_block.list();

int configListPosition(int config) {
  if (config < 1 || config > list_config.count || !list_config.items[config - 1].text[0]) return 0;
  int row = 0;
  for (int i = 0; i < config; ++i) row += list_config.items[i].text[0] ? 1 : 0;
  return row;
}

int configAtListPosition(int row) {
  for (int i = 0, seen = 0; i < list_config.count; ++i)
    if (list_config.items[i].text[0] && ++seen == row) return i + 1;
  return 0;
}

int showProbeConfig(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  PtWidget_t* dialog = dialogWindow(widget);
  if (apinfo && apinfo->reason == ABR_POST_REALIZE) {
    if (dialog) PtWindowToFront(dialog);
    if (PtWidget_t* list = configList(dialog)) PtContainerGiveFocus(list, nullptr);
    return Pt_CONTINUE;
  }
  if (access(platform::devicePath("/home/configOndix.cfg").c_str(), F_OK) == 0) readConfigOndixInFile();
  fillConfigList(configList(dialog));
  config_block.end();
  config_block = WindowBlock::allWindows(Ph_CURSOR_INHERIT, dialog);
  return Pt_CONTINUE;
}

int selectConfig(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const auto* cb = cbinfo ? static_cast<const PtListCallback_t*>(cbinfo->cbdata) : nullptr;
  if (!cb || cb->item_pos < 1) return Pt_CONTINUE;
  // The list reports a click once, on its release, with the chosen item: that
  // release is the selection here; after a double click the chain ends and
  // the list's activate callback starts the configuration.
  const PhEvent_t* ev = cbinfo->event;
  const int clicks = (ev && ev->type == Ph_EV_BUT_RELEASE) ? ev->data.ptr.click_count : 1;
  const char* text = PtListItemText(widget, cb->item_pos);
  const int config = configAtListPosition(cb->item_pos);
  if (config == 0) return Pt_CONTINUE;
  selectConfigChoice(false, clicks, config, text ? text : (cb->item ? cb->item : ""));
  return clicks >= 2 ? Pt_END : Pt_CONTINUE;
}

int on_ConfigOK(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = widget ? ApName(widget) : nullptr;
  if (name && std::strcmp(name, "PtButtonCancelConfig") == 0) {
    setParamOndixTCD();
    PtExit(0);
  }
  if (name_config[0] == '\0') return Pt_CONSUME;
  startChosenConfiguration(widget);
  return Pt_CONSUME;
}

int on_launchConfig(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (name_config[0] == '\0') return Pt_END;
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!ev || ev->type != Ph_EV_BUT_RELEASE || ev->data.ptr.click_count < 2) return Pt_CONTINUE;
  startChosenConfiguration(widget);
  return Pt_CONSUME;
}

bool needParamTO() {
  for (const DoppGate* gate : pCurrentDopp)
    if (gate && gate->probeType != 0 && isTOProbe(gate->probeType)) return true;
  return false;
}

void launchConfigAcquisition() {
  if (!needParamTO()) {
    startAcquisition();
    return;
  }
  fftStarted = 0;
  if (ApCreateModule("Patient_TO", ApWidget("monitoring"), nullptr, fillParamTO)) return;
  // Without its dialog the TO probe starts on the stored parameters, as
  // the dialog's Cancel would, rather than leaving the board idle.
  std::printf("TO parameters dialog not available: acquisition starts with the stored values\n");
  startAcquisition();
}
