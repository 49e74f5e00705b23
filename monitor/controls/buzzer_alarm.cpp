/*
 * Switches the buzzer through one of two command paths, records its state and raises the matching
 * indicator.
 */
#include "monitor/controls/buzzer_alarm.h"

#include "common/records/device_options.h"
#include "devlib/board_commands.h"
#include "devlib/keyboard_serial.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

int buzzer_alarm = 0;

void setBuzzerAlarm(int on) {
  if (flag_pSoc == 1)
    setAlarmPSoc(on);
  else
    setAlarm(on);
  // Any nonzero request is stored as 1, the value on_activateAlarm compares with before it stops
  // the buzzer.
  buzzer_alarm = on ? 1 : 0;
  if (PtWidget_t* indicator = ApWidget(on ? "PtButtonAlarmActive" : "PtButtonAlarm")) PtWidgetToFront(indicator);
  if (!on) {
    if (PtWidget_t* label = ApWidget("PtLabelNameEvent")) PtSetResource(label, Pt_ARG_TEXT_STRING, "", 0);
  }
}
