/*
 * Applies one key step to a gate's display gain, velocity cursor or baseline, or flips the M-mode
 * view. A gain step or a downward baseline step that would leave its range is dropped, while a
 * cursor position is clamped to its range. The slider widget, where there is one, supplies the
 * cursor position. The baseline is kept in the gate record, which is updated before the axis and
 * the speed limits are shown again.
 */
#include "monitor/controls/display_steps.h"

#include <algorithm>

#include "common/display/modem_image.h"
#include "common/records/gate_records.h"
#include "monitor/display/active_gate.h"
#include "monitor/display/modem_controls.h"
#include "monitor/display/modem_draw.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/controls/palette_controls.h"
#include "monitor/controls/sweep_controls.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/state/save_state.h"
#include "platform/gui/pt_widget.h"

namespace {

constexpr int kMaxGain = 32;
constexpr int kMaxThresholdModeM = 30;
constexpr int kMaxSpeedCursor = 128;
// The key's baseline step keeps the cursor one step lower than the button's.
constexpr int kMaxKeyCursor = 127;
constexpr int kBaselineStep = 16;

}  // namespace

void stepGain(int g, int dir) {
  DoppGate* d = pCurrentDopp[g];
  if (!d) return;
  if (mode_focus == 1 && CurrentParamSpectre.modeM == 1) {
    // The new value starts from the unit of g but is written to all units in use, so units that
    // differed become equal.
    const int value = CurrentParamSpectre.modeMGain[getCurrentKavirex(g)] + dir;
    if (value < 0 || value > kMaxThresholdModeM) return;
    for (int u = 0; u < getNbMaxKavirex(mode_bilateral); ++u) {
      CurrentParamSpectre.modeMGain[u] = uint8_t(value);
      setParamAffineModeM(value, CurrentParamSpectre.modeMThreshold);
    }
    affSeuilAffineModeM();
    return;
  }
  const int gain = d->gain + dir;
  if (gain < 0 || gain > kMaxGain) return;
  // changeGain takes no gate number, so g has to be the active gate for the range check above to
  // concern the gate that changes.
  changeGain(gain);
}

int speedCursorValue(int g) {
  if (PtWidget_t* slider = ptSliderSpeedValue[g]) return int(PtGetLong(slider, Pt_ARG_GAUGE_VALUE));
  return pCurrentDopp[g] ? pCurrentDopp[g]->speedSlider : 0;
}

void stepSpeedCursor(int g, int steps) {
  moveSliderSpeedValue(g, std::clamp(speedCursorValue(g) + steps, 0, kMaxSpeedCursor));
  activateExamMonitModified();
}

void toggleModeMView() {
  flag_visu_modeM = flag_visu_modeM == 1 ? 0 : 1;
  if (fftStarted != 1)
    for (int u = 0; u < getNbMaxKavirex(mode_bilateral); ++u) damageModeMWidget(u);
  affParamModeM(CurrentParamSpectre.modeM);
}

void stepBaseline(int g, int dir) {
  DoppGate* d = pCurrentDopp[g];
  if (!d || d->probeType == 0 || isTOProbe(d->probeType)) return;
  const bool frozen = fftStarted != 1;
  int slider = speedCursorValue(g);
  if (dir > 0) {
    const BaselineStep step = baselineStepUp(d->baseline, slider);
    d->baseline = uint8_t(step.baseline);
    // From baseline 112 with the slider at 50 the step gives 0 and -62, and the clamp leaves the
    // cursor at 0.
    slider = std::clamp(step.slider, 0, kMaxKeyCursor);
  } else {
    if (d->baseline < kBaselineStep) return;
    d->baseline = uint8_t(d->baseline - kBaselineStep);
    slider = std::max(0, slider - kBaselineStep);
  }
  // While live the computed slider position is dropped and only the baseline changes.
  if (frozen) moveSliderSpeedValue(g, slider);
  affPosAxe(g);
  affResolution(d->resolution);
  affSpeedLimitations(d);
  activateExamMonitModified();
}
