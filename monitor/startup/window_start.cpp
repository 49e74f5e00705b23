/*
 * Splits the window's start between the two calls its set-up function receives. Before realisation
 * the window is prepared; afterwards the displayed states are refreshed, then file_mode picks the
 * next step: 0 opens the configuration dialog, 1 goes on to the acquisition, 2 presents the
 * archive. The refreshes come first, so whatever is opened appears over a window already up to
 * date.
 */
#include "monitor/startup/window_start.h"

#include <cstdio>

#include "common/report/message_alert.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/config/probe_config.h"
#include "monitor/controls/alarm_controls.h"
#include "monitor/controls/envelope_output.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/startup/command_line.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/archive_presentation.h"
#include "monitor/window/window_setup.h"

namespace {

// A module that cannot be created is only reported on the console, and the caller carries on.
void openDialog(const char* module, PtWidget_t* over, PtCallbackInfo_t* cbinfo) {
  if (!ApCreateModule(module, over, cbinfo)) std::printf("erreur ApCreateModule %s\n", module);
}

void afterRealize(PtWidget_t* window, PtCallbackInfo_t* cbinfo) {
  std::printf("**************** file_mode = %d *******************\n", file_mode);
  // A snapshot stops here: it gets neither the refreshes nor a next step.
  if (file_mode == 3) return;
  showAlarmState();
  showNbEvent();
  showModeMonitoring();
  showModeEnvOutput();
  affTrendIndices();
  setCurrentScaleTabIndiceSRC();
  switch (file_mode) {
    case 0:
      // A preset that was named but refused is told first, so that the
      // dialog in its place comes with its reason.
      if (const RefusedPreset refused = takeRefusedPreset(); !refused.name.empty())
        messageAlert(window, "PtLabelMsg4_title", "PtLabelPresetRefused", "PtButtonOK", Pt_MODAL,
                     "\"" + refused.name + "\": " + refused.why + ".");
      // Acquisition starts from the dialog once a configuration is chosen.
      openDialog("Probe_configuration", window, cbinfo);
      break;
    case 2:
      presentArchiveAtStart(window);
      break;
    case 1:
      // Both flags are cleared before the launch, and also when modeReadOnly is 1 and nothing is
      // launched.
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
  // A null apinfo, like any reason other than the two below, does nothing and still returns 0.
  if (!apinfo) return 0;
  if (apinfo->reason == ABR_PRE_REALIZE) prepareMonitoringWindow();
  else if (apinfo->reason == ABR_POST_REALIZE) afterRealize(widget, cbinfo);
  return 0;
}
