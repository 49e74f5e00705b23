#include "monitor/controls/alarm_controls.h"

#include "monitor/controls/buzzer_alarm.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "platform/gui/photon.h"

void showAlarmState() {
  const long colour = flag_alarm == 1 ? -1L : 0L;
  for (const char* name : {"PtLineAlarm0", "PtLineAlarm1"})
    if (PtWidget_t* line = ApWidget(name)) PtSetResource(line, Pt_ARG_COLOR, colour, 0);
}

int on_activateAlarm(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (!widget) return Pt_CONTINUE;
  if (flag_monitoring != 1 || fftStarted != 1) {
    // Not recording live: the toggle keeps showing the alarm state it cannot change.
    if (PtWidgetIsClass(widget, PtToggleButton))
      PtSetResource(widget, Pt_ARG_FLAGS, flag_alarm == 1 ? Pt_SET : 0L, Pt_SET);
    return Pt_CONTINUE;
  }
  if (PtWidgetIsClass(widget, PtToggleButton)) {
    flag_alarm = (PtWidgetFlags(widget) & Pt_SET) ? 1 : 0;
  } else {
    const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
    // A press or a drag on the indicator is no click.
    if (ev && (ev->type & (Ph_EV_BUT_PRESS | Ph_EV_PTR_MOTION_BUTTON))) return Pt_CONSUME;
    flag_alarm = flag_alarm == 1 ? 0 : 1;
  }
  showAlarmState();
  if (flag_alarm == 0 && buzzer_alarm == 1) setBuzzerAlarm(0);
  return Pt_CONSUME;
}
