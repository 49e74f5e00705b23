/*
 * Sets the monitoring window up according to file_mode before it appears. Modes 0 and 1 first put
 * the board into its initial state, mode 2 goes straight to the panes, and mode 3 does nothing.
 * The panes come from showConfig, after which the volume button and gain gauges are adjusted.
 * Read-only operation skips the board steps but still builds the window.
 */
#include "monitor/window/window_setup.h"

#include <cstdio>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "devlib/board_fifo.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/gates/board_programming.h"
#include "monitor/state/gate_globals.h"
#include "monitor/window/show_config.h"
#include "monitor/window/analog_module.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/state/start_globals.h"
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
  // A nonzero flag_debug_DSP leaves the logic as it is, while the queue, probe and playback are
  // still initialised.
  if (flag_debug_DSP == 0) initEpld();
  initDefaultProbe();
  setModePlaybackSoundTrack(0);
}

void parkVolumeButton() {
  // With flag_pSoc at zero the button is moved down to y = 1000 and also blocked, so it takes no
  // input there either.
  if (flag_pSoc != 0) return;
  PtWidget_t* b = ApWidget("PtButtonVolume");
  if (!b) return;
  PhPoint_t away{0, 1000};
  PtSetResource(b, Pt_ARG_POS, &away, 0);
  PtSetResource(b, Pt_ARG_FLAGS, Pt_BLOCKED, Pt_BLOCKED);
}

}  // namespace

void prepareMonitoringWindow() {
  std::printf("ABR_PRE_REALIZE...\n");
  if (file_mode == 3) return;
  if (file_mode == 1) {
    // Mode 1 starts with monitoring and alarms off; mode 0 keeps both flags as they stand.
    flag_monitoring = 0;
    flag_alarm = 0;
  }
  if (isLive()) initialBoardState();
  showConfig(num_config, 0);
  parkVolumeButton();
  initWidgetPointers();
  setPtProgressValue();
}

void setPtProgressValue() {
  for (int g = 0; g < 4; ++g) {
    // Gates without a record or with probe type 0 are passed over, so their gauges keep the
    // maximum they had.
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
  // Without the message database the alert still opens, with blank title and text and a plain OK
  // button.
  const char* buttons[] = {db ? ApGetTextRes(db, "PtButtonOK") : "OK"};
  PtAlert(ApWidget("monitoring"), nullptr, title, nullptr, text, "helv14", 1, buttons, nullptr, 1, 1, Pt_MODAL);
  // Closed after the alert, which still uses the strings obtained from it.
  if (db) ApCloseDBase(db);
}
