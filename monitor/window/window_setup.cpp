#include "monitor/window/window_setup.h"

#include <cstdio>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "devlib/board_fifo.h"
#include "monitor/config/probe_config.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/gates/board_programming.h"
#include "monitor/state/gate_globals.h"
#include "monitor/window/show_config.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/controls/envelope_output.h"
#include "monitor/controls/envelope_output.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/controls/alarm_controls.h"
#include "monitor/state/start_globals.h"
#include "monitor/window/archive_presentation.h"
#include "monitor/window/window_widgets.h"
#include "platform/gui/pt_dialogs.h"
#include "platform/gui/pt_resources.h"

int flag_error_386 = 0;

namespace {

bool isLive() { return file_mode == 0 || file_mode == 1; }

// The board starts from a known state: nothing queued, logic reset, no
// probe, no sound-track playback.
void initialBoardState() {
  if (modeReadOnly == 1) return;
  clearFIFO();
  flag_error_386 = getVersion386();
  if (flag_debug_DSP == 0) initEpld();
  initDefaultProbe();
  setModePlaybackSoundTrack(0);
}

void parkVolumeButton() {
  if (flag_pSoc != 0) return;
  PtWidget_t* b = ApWidget("PtButtonVolume");
  if (!b) return;
  PhPoint_t away{0, 1000};
  PtSetResource(b, Pt_ARG_POS, &away, 0);
  PtSetResource(b, Pt_ARG_FLAGS, Pt_BLOCKED, Pt_BLOCKED);
}

void beforeRealize() {
  std::printf("ABR_PRE_REALIZE...\n");
  if (file_mode == 3) return;
  if (file_mode == 1) {
    flag_monitoring = 0;
    flag_alarm = 0;
  }
  if (isLive()) initialBoardState();
  showConfig(num_config, 0);
  parkVolumeButton();
  initWidgetPointers();
  setPtProgressValue();
}

void openDialog(const char* module, PtWidget_t* over, PtCallbackInfo_t* cbinfo) {
  if (!ApCreateModule(module, over, cbinfo)) std::printf("erreur ApCreateModule %s\n", module);
}

void afterRealize(PtWidget_t* window, PtCallbackInfo_t* cbinfo) {
  std::printf("**************** file_mode = %d *******************\n", file_mode);
  if (file_mode == 3) return;
  showAlarmState();
  showNbEvent();
  showModeMonitoring();
  showModeEnvOutput();
  affTrendIndices();
  setCurrentScaleTabIndiceSRC();
  switch (file_mode) {
    case 0:
      // Acquisition starts from the dialog once a configuration is chosen.
      openDialog("Probe_configuration", window, cbinfo);
      break;
    case 2:
      presentArchiveAtStart(window);
      break;
    case 1:
      flag_monitoring = 0;
      flag_alarm = 0;
      if (modeReadOnly != 1) launchConfigAcquisition();
      break;
    default:
      break;
  }
}

}  // namespace

int init4(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo) {
  if (!apinfo) return 0;
  if (apinfo->reason == ABR_PRE_REALIZE) beforeRealize();
  else if (apinfo->reason == ABR_POST_REALIZE) afterRealize(widget, cbinfo);
  return 0;
}

void setPtProgressValue() {
  for (int g = 0; g < 4; ++g) {
    if (!pCurrentDopp[g] || pCurrentDopp[g]->probeType == 0) continue;
    if (PtWidget_t* w = ptProgressGainValue[g]) PtSetResource(w, Pt_ARG_GAUGE_MAXIMUM, 32L, 0);
    if (file_mode == 2)
      if (PtWidget_t* w = ptProgressFilter[g]) PtSetResource(w, Pt_ARG_FLAGS, Pt_BLOCKED, Pt_BLOCKED);
  }
}

void initDefaultDopplerParameters() {
  CurrentPenTemp1g1.power = 0;
  CurrentPenTemp1g2.power = 0;
  CurrentPenTemp2g1.power = 0;
  CurrentPenTemp2g2.power = 0;
}

void launchMsgReducePower() {
  ApDBase_t* db = ApOpenDBase("msgdbase");
  const char* title = db ? ApGetTextRes(db, "PtLabelMsgBeCareful") : "";
  const char* text = db ? ApGetTextRes(db, "PtLabelMsgReducePower") : "";
  const char* buttons[] = {db ? ApGetTextRes(db, "PtButtonOK") : "OK"};
  PtAlert(ApWidget("monitoring"), nullptr, title, nullptr, text, "helv14", 1, buttons, nullptr, 1, 1, Pt_MODAL);
  if (db) ApCloseDBase(db);
}
