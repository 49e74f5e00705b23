/*
 * Maps received bins to colours by rebuilding the gates' transfer tables when the gain, the noise
 * threshold or the palette cursors change. Gain is stored per gate in its record, while the
 * threshold and palette limits are shared in CurrentParamSpectre. A gain change therefore rebuilds
 * one table and a threshold change those of every gate in use. The labels follow the active gate.
 */
#include "monitor/controls/palette_controls.h"

#include <algorithm>
#include <cstdio>

#include "common/display/transfer_tables.h"
#include "common/records/gate_records.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/labels/parameter_labels.h"
#include "platform/gui/photon.h"

namespace {

constexpr int kMaxGain = 32;

bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }

void setNumberText(PtWidget_t* w, int value) {
  if (!w) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  PtSetResource(w, Pt_ARG_TEXT_STRING, text, 0);
}

}  // namespace

// Out-of-range gains are pulled to 0 or 32 rather than refused, so callers may pass a raw step or
// pointer result. An active gate without a probe is left alone.
void changeGain(int gain) {
  const int g = num_spectre_actif;
  if (!inUse(g)) return;
  pCurrentDopp[g]->gain = uint8_t(std::clamp(gain, 0, kMaxGain));
  setParamAffineSpectre(g, pCurrentDopp[g]->gain, CurrentParamSpectre.threshold);
  affGain(g);
}

int on_changeGain(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!widget || !ev || ev->type != Ph_EV_BUT_RELEASE) return Pt_CONTINUE;
  PhArea_t a{};
  PtWidgetArea(widget, &a);
  short x, y;
  PtGetAbsPosition(widget, &x, &y);
  if (a.size.w <= 0) return Pt_CONTINUE;
  // The pointer's offset is scaled to the gauge: at width 65, offset 32 gives gain 16 and offset
  // 64 gives 32. A release left of the gauge gives a negative value, which changeGain turns into
  // 0.
  changeGain((ev->data.ptr.pos.x - x) * kMaxGain / (a.size.w - 1));
  return Pt_CONSUME;
}

int on_changeNoiseThreshold(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (!widget) return Pt_CONTINUE;
  CurrentParamSpectre.threshold = int32_t(PtGetLong(widget, Pt_ARG_NUMERIC_VALUE));
  for (int g = 0; g < 4; ++g)
    if (inUse(g)) setParamAffineSpectre(g, pCurrentDopp[g]->gain, CurrentParamSpectre.threshold);
  // The upper limit comes from the gain and must be known first, since the lower one is worked out
  // from it and the threshold.
  const int top = getSeuilAffineMax(pCurrentDopp[num_spectre_actif]->gain);
  setNumberText(ApWidget("PtLabelSeuilAffineMax"), top);
  setNumberText(ApWidget("PtLabelSeuilAffineMin"), getSeuilAffineMin(top, CurrentParamSpectre.threshold));
  return Pt_CONTINUE;
}

int on_moveCursorPalette(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  moveSliderSeuilAffine(ApWidget("PtLabelSeuilAffineMin"), CurrentParamSpectre.paletteMin);
  moveSliderSeuilAffine(ApWidget("PtLabelSeuilAffineMax"), CurrentParamSpectre.paletteMax);
  // Only the active gate's table is rebuilt; the other gates keep theirs.
  buildTableAffine(num_spectre_actif, CurrentParamSpectre.paletteMin, CurrentParamSpectre.paletteMax);
  return Pt_CONTINUE;
}

void moveLabelSeuilAffine(PtWidget_t* label, int offset) {
  PtWidget_t* bar = ApWidget("PtRawPaletteSpectre");
  if (!label || !bar) return;
  PhArea_t b{}, l{};
  PtWidgetArea(bar, &b);
  PtWidgetArea(label, &l);
  // Half the label's height is taken off so that its middle sits at the offset. With the bar at
  // 100, 200 high, a label 20 high and offset 50, y is 240 and the middle 250, 50 above the bottom
  // at 300.
  l.pos.y = short(b.pos.y + b.size.h - l.size.h / 2 - offset);
  PtSetResource(label, Pt_ARG_AREA, &l, 0);
}

void moveSliderSeuilAffine(PtWidget_t* label, int value) { setNumberText(label, value); }

int getSeuilTransfoAffine() { return 0; }
int getSeuilTransfoLog() { return 0; }

int on_getFocus(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (!widget) return Pt_CONTINUE;
  const long fill = PtGetLong(widget, Pt_ARG_FILL_COLOR);
  PtSetResource(widget, Pt_ARG_FILL_COLOR, fill - 1, 0);
  // Without this flush both colour changes would reach the screen together and no flash would be
  // seen.
  flushDisplay();
  PtSetResource(widget, Pt_ARG_FILL_COLOR, fill, 0);
  return Pt_CONTINUE;
}

void flushDisplay() { PtFlush(); }
