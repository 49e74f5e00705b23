/*
 * Turns a button release on a filter gauge into a filter number, stores it in the active gate's
 * record and sends it to the board, then does the same for the linked gate. The mode and power
 * callbacks likewise act on the active gate and on a global flag. Filter and mode changes need
 * fftStarted to be 1.
 */
#include "monitor/controls/filter_controls.h"

#include <algorithm>

#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/gates/doppler_settings.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/resolution.h"
#include "monitor/labels/parameter_labels.h"
#include "platform/gui/photon.h"

namespace {

constexpr int kFilterItems = 4;

void setBlocked(PtWidget_t* w, bool on) {
  // The mask limits the change to Pt_BLOCKED, so the widget's other flags stay as they are.
  if (w) PtSetResource(w, Pt_ARG_FLAGS, on ? Pt_BLOCKED : 0L, Pt_BLOCKED);
}

// The item of a gauge under a pointer event: four equal parts, left to right.
int itemAtPointer(PtWidget_t* gauge, const PhEvent_t* ev) {
  // Items start at 1, so 0 means that no position could be found, and changeFilterItem answers it
  // by putting the gauge back to 1. On a gauge 100 wide, a release at 60 gives 240 / 100 + 1 = 3,
  // hence filter 2; one at 100 gives 5, clamped to 4.
  if (!gauge || !ev) return 0;
  PhArea_t a{};
  PtWidgetArea(gauge, &a);
  short x, y;
  PtGetAbsPosition(gauge, &x, &y);
  const int dx = ev->data.ptr.pos.x - x;
  if (a.size.w <= 0) return 0;
  return std::clamp(dx * kFilterItems / a.size.w + 1, 1, kFilterItems);
}

}  // namespace

void changeFilterItem(PtWidget_t* box, int item) {
  if (fftStarted != 1) return;
  if (item < 1) {
    if (box) PtSetResource(box, Pt_ARG_GAUGE_VALUE, 1L, 0);
    return;
  }
  const int g = num_spectre_actif;
  DoppGate* d = pCurrentDopp[g];
  if (d->probeType == 11 || d->probeType == 15) return;  // fixed filter
  d->filter = uint8_t(std::min(item - 1, 3));
  // Each gate's own channel: a unit number taken for a channel would
  // reach gate 1 when gate 2's filter is meant.
  setFiltre(g, d->filter);
  const int l = getCanalLinked(g);
  if (l >= 0) {
    pCurrentDopp[l]->filter = d->filter;
    setFiltre(l, d->filter);
  }
  affFiltre();
}

int on_changeFilter(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!ev || ev->type != Ph_EV_BUT_RELEASE) return Pt_CONTINUE;
  changeFilterItem(widget, itemAtPointer(widget, ev));
  return Pt_CONSUME;
}

void blockFilterControl(int g) {
  if (g >= 0 && g < 4) setBlocked(ptProgressFilter[g], true);
}

void unblockFilterProgress(int g) {
  if (g >= 0 && g < 4) setBlocked(ptProgressFilter[g], false);
}

int on_changeModeHS(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  // A call without an event still toggles; only events other than a release are passed on.
  if (ev && ev->type != Ph_EV_BUT_RELEASE) return Pt_CONTINUE;
  if (fftStarted != 1) return Pt_CONTINUE;
  DoppGate* d = pCurrentDopp[num_spectre_actif];
  const int hs = d->modeHS == 1 ? 0 : 1;
  // The resolution is given as both old and new value, so only the high-speed mode is asked to
  // change.
  setParamResolution(d->resolution, d->resolution, hs);
  affResolution(d->resolution);
  return Pt_CONSUME;
}

int on_savePowerConfig(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  flag_save_power_config = widget && (PtWidgetFlags(widget) & Pt_SET) ? 1 : 0;
  writeSavePowerConfigInFile();
  return Pt_CONTINUE;
}
