/*
 * Turns a slider position, a drop height or a plain value into one cursor value per gate, and
 * keeps line, text, slider and the gate's record in step with it. Slider moves and finished drags
 * both end in moveSliderSpeedValue, the drag by way of cursorValueAtHeight, which inverts the
 * placement done in moveGroupSlider. Hiding is a plain shift of position, so flag_slider has to
 * agree with where the widgets really are.
 */
#include "monitor/display/velocity_cursor.h"

#include <algorithm>
#include <cstdio>

#include "common/processing/velocity.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/save_state.h"
#include "platform/gui/photon.h"

int flag_slider = 0;

namespace {

// Shared by the hiding shift and by moveGroupSlider, so a cursor placed while hidden returns to
// the right height.
constexpr int kOutOfSight = 2000;
PtWidget_t* draggedLine = nullptr;

// The range test comes first, so -1 from gateOfWidget never indexes the array.
bool inUse(int g) { return g >= 0 && g < 4 && pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }

// Pixels per slider step: the large layout draws every bin.
int pixelsPerStep() { return mode_widget == 1 ? 2 : 1; }

PhArea_t areaOf(PtWidget_t* w) {
  PhArea_t a{};
  PtWidgetArea(w, &a);
  return a;
}

void moveTo(PtWidget_t* w, int x, int y) {
  if (!w) return;
  PhArea_t a = areaOf(w);
  a.pos.x = short(x);
  a.pos.y = short(y);
  PtSetResource(w, Pt_ARG_AREA, &a, 0);
}

// -1 when the widget is null or in no slot; the null test keeps a null widget from matching an
// empty slot.
int gateOfWidget(PtWidget_t* w, GateWidgetArray& array) {
  for (int g = 0; g < 4; ++g)
    if (w && array[g] == w) return g;
  return -1;
}

}  // namespace

// Gate g must have a record, as it is read unchecked here. Values under the baseline read
// negative: value 20 with baseline 32 is -12 steps.
void cursorSpeedText(int g, int value, char* text, int size) {
  const DoppGate& d = *pCurrentDopp[g];
  const float bins = 2.0f * calculResolution(d.resolution);
  const float steps = float(value - int(d.baseline));
  if (d.scaleUnit == 2)
    std::snprintf(text, size_t(size), "%1.0f",
                  steps * dopplerVelocity(bins, 1.0f, d.frequency, float(static_cast<int8_t>(d.angle))));
  else
    std::snprintf(text, size_t(size), "%1.1f", steps * dopplerFrequencyKHz(bins, 1.0f));
}

void moveGroupSlider(int g, int value) {
  if (!inUse(g) || !ptRawSpectre[g]) return;
  const PhArea_t raw = areaOf(ptRawSpectre[g]);
  // Value 0 is the spectrum's bottom edge and y grows downward. With top 10, height 256 and layout
  // 1, value 100 gives 10 + 256 - 200 = 66.
  const int y = raw.pos.y + raw.size.h - value * pixelsPerStep() - (flag_slider ? kOutOfSight : 0);
  if (PtWidget_t* line = ptLineSpeedValue[g]) moveTo(line, areaOf(line).pos.x, y);
  // Centres the text on the line: a text 20 high for a line at 66 starts at 56.
  if (PtWidget_t* text = ptTextSpeedValue[g]) moveTo(text, areaOf(text).pos.x, y - areaOf(text).size.h / 2);
}

void moveSliderSpeedValue(int g, int value) {
  if (!inUse(g)) return;
  moveGroupSlider(g, value);
  char text[32];
  cursorSpeedText(g, value, text, sizeof text);
  if (ptTextSpeedValue[g]) PtSetResource(ptTextSpeedValue[g], Pt_ARG_TEXT_STRING, text, 0);
  pCurrentDopp[g]->speedSlider = uint16_t(std::max(value, 0));
  if (ptSliderSpeedValue[g]) PtSetResource(ptSliderSpeedValue[g], Pt_ARG_GAUGE_VALUE, value, 0);
}

void moveWidgetInOut(PtWidget_t* widget, int n) {
  if (!widget) return;
  const PhArea_t a = areaOf(widget);
  moveTo(widget, a.pos.x, a.pos.y - n * kOutOfSight);
}

int moveHorizontalCursorInOut(int mode) {
  // The shifts are relative, so repeating the current mode would move the widgets another 2000
  // pixels.
  if ((mode == 1) == (flag_slider == 1)) return 0;
  const int n = mode == 1 ? 1 : -1;
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    moveWidgetInOut(ptSliderSpeedValue[g], n);
    moveWidgetInOut(ptTextSpeedValue[g], n);
    moveWidgetInOut(ptLineSpeedValue[g], n);
  }
  flag_slider = mode == 1 ? 1 : 0;
  return 0;
}

int cursorValueAtHeight(int rawTop, int lineTop, int layout) {
  const int value = layout == 1 ? (rawTop - lineTop + 256) / 2 : rawTop - lineTop + 128;
  return std::clamp(value, 0, 127);
}

int on_sliderMove(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (fftStarted == 1) return Pt_CONTINUE;
  const int g = gateOfWidget(widget, ptSliderSpeedValue);
  if (g < 0) return Pt_CONTINUE;
  activateExamMonitModified();
  const long value = cbinfo && cbinfo->cbdata ? static_cast<const PtSliderCallback_t*>(cbinfo->cbdata)->position
                                              : PtGetLong(widget, Pt_ARG_GAUGE_VALUE);
  moveSliderSpeedValue(g, int(value));
  return Pt_CONTINUE;
}

int on_dragCursorSpeedValue(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const int g = gateOfWidget(widget, ptLineSpeedValue);
  if (g < 0 || !paneSpectre[g]) return Pt_CONTINUE;
  short x, y;
  PtGetAbsPosition(widget, &x, &y);
  const PhArea_t line = areaOf(widget);
  // The corners are inclusive, hence the -1.
  PhRect_t r{{x, y}, {short(x + line.size.w - 1), short(y + line.size.h - 1)}};
  PtGetAbsPosition(paneSpectre[g], &x, &y);
  const PhArea_t pane = areaOf(paneSpectre[g]);
  PhRect_t bound{{x, y}, {short(x + pane.size.w - 1), short(y + pane.size.h - 1)}};
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  const PhPoint_t* at = ev ? &static_cast<const PhPointerEvent_t*>(PhGetData(ev))->pos : nullptr;
  PhInitDrag(0, 31, &r, &bound, 0, nullptr, nullptr, nullptr, at, nullptr);
  // Kept for the end of the drag, which takes the line from here and not from its widget argument.
  draggedLine = widget;
  return Pt_CONTINUE;
}

int on_endDraggingCursorSpeedValue(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  PtWidget_t* line = draggedLine;
  if (!line || !cbinfo || !cbinfo->event) return Pt_CONTINUE;
  if (cbinfo->event->type != Ph_EV_DRAG || cbinfo->event->subtype != Ph_EV_DRAG_COMPLETE) return Pt_CONTINUE;
  draggedLine = nullptr;
  const auto* drop = static_cast<const PhDragEvent_t*>(PhGetData(cbinfo->event));
  // The drop is in window coordinates; the line lives in its pane.
  short px, py;
  PtGetAbsPosition(PtWidgetParent(line), &px, &py);
  moveTo(line, drop->rect.ul.x - px, drop->rect.ul.y - py);
  // Must follow the move, since the value is read from the line's new position.
  if (line == ptLineSpeedValue[num_spectre_actif]) adjustCursorSpeedValue(line);
  return Pt_CONTINUE;
}

void adjustCursorSpeedValue(PtWidget_t* line) {
  const int g = gateOfWidget(line, ptLineSpeedValue);
  if (g < 0 || !ptRawSpectre[g]) return;
  const int value = cursorValueAtHeight(areaOf(ptRawSpectre[g]).pos.y, areaOf(line).pos.y, mode_widget);
  // Also snaps the line to a whole step: in layout 1, with top 0 and height 256, a drop at 55
  // gives value 100 and puts the line at 56.
  moveSliderSpeedValue(g, value);
}
