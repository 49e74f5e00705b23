/*
 * Toggles the analog envelope output, writes the choice to file on each toggle and fills the
 * indicator according to flag_IO_active. Unless flag_analog_IO is 1, the display call blocks the
 * button and shifts both controls away, and the callback changes nothing.
 */
#include "monitor/controls/envelope_output.h"

#include <initializer_list>

#include "common/records/device_options.h"
#include "monitor/controls/analog_output_settings.h"
#include "platform/gui/photon.h"

namespace {

constexpr const char* kButton = "PtButtonActivateIO";
constexpr const char* kIndicator = "PtGridEnvOutput";

void showIndicator() {
  if (PtWidget_t* grid = ApWidget(kIndicator))
    PtSetResource(grid, Pt_ARG_FILL_COLOR, flag_IO_active == 1 ? -1L : 0L, 0);
}

}  // namespace

void moveGroupAnalogOutsideScreen() {
  for (const char* name : {kButton, kIndicator}) {
    PtWidget_t* w = ApWidget(name);
    if (!w) continue;
    PhPoint_t pos{};
    PtWidgetPos(w, &pos);
    // A control at x 612 goes to -1388, which is below this limit, so a repeated call does not
    // shift it further.
    if (pos.x < -1000) continue;  // already out of sight
    pos.x = short(pos.x - 2000);
    PtSetResource(w, Pt_ARG_POS, &pos, 0);
  }
}

void showModeEnvOutput() {
  if (flag_analog_IO != 1) {
    if (PtWidget_t* b = ApWidget(kButton)) {
      PtSetResource(b, Pt_ARG_FLAGS, Pt_BLOCKED | Pt_GHOST, Pt_BLOCKED | Pt_GHOST);
      PtSetResource(b, Pt_ARG_TEXT_STRING, "", 0);
    }
    moveGroupAnalogOutsideScreen();
    return;
  }
  showIndicator();
}

int on_activateEnvOutput(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (flag_analog_IO != 1) return Pt_CONSUME;
  flag_IO_active = flag_IO_active == 1 ? 0 : 1;
  writeModeAnalogOutpuInFile(flag_IO_active);
  showIndicator();
  return Pt_CONSUME;
}
