/*
 * Switches the lower part of the monitoring window between trend zone and M-mode pane, and turns
 * slider moves, rectangle drops and image clicks into depth changes of the active gate. Those
 * controls each work out a row on the depth scale and pass it to moveDepthTo; adjustDepth decides,
 * and showDepthChange redraws the marks from the gate record. Gates come in pairs, 2 x unit being
 * the first of a unit, and the state is shared through pCurrentDopp, num_spectre_actif,
 * CurrentParamSpectre and the pane's widget pointers. ptPaneModeM tells whether the pane exists,
 * so it has to be built before marks and labels can show anything.
 */
#include "monitor/display/modem_controls.h"

#include <algorithm>
#include <cstdio>

#include "common/dialogs/widget_text.h"
#include "common/display/depth_slider.h"
#include "common/display/modem_image.h"
#include "common/emboli/multigate.h"
#include "common/processing/param_spectre.h"
#include "common/processing/round_value.h"
#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "devlib/board_commands.h"
#include "devlib/board_tables.h"
#include "monitor/display/active_gate.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/modem_draw.h"
#include "monitor/display/modem_pane.h"
#include "monitor/state/modem_scale.h"
#include "monitor/state/modem_widgets.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/gates/board_programming.h"
#include "monitor/display/gate_parameters.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/gates/resolution.h"
#include "monitor/state/rings.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"

namespace {

// A depth control moved to `position`: the rules move the gate, this
// control shows what moved.
void moveDepthTo(int position, int g) {
  // The change is applied before anything is drawn, since showDepthChange reads the new depth from
  // the gate record. The parameter display is refreshed even when the change was refused.
  showDepthChange(g, adjustDepth(position, g));
  affParamDopp();
}

// The trend zone's place in the window, and where it waits while M-mode is on.
PhPoint_t trend_home{0, 432};
constexpr PhPoint_t kTrendParked{1500, 432};

// Set when a rectangle drag starts and cleared when its drop arrives. The drop handler takes the
// rectangle from here, not from its widget argument.
PtWidget_t* dragged_widget = nullptr;

// The range test comes first, so a negative gate number, as for a gate without a link, can be
// passed in and gives false.
bool inUse(int g) { return g >= 0 && g < 4 && pCurrentDopp[g] != nullptr && pCurrentDopp[g]->probeType != 0; }
bool acquiring() { return fftStarted == 1; }
// Frequency code 2 stands in when there is no active gate record.
int activeFreq() { return pCurrentDopp[num_spectre_actif] ? pCurrentDopp[num_spectre_actif]->freqCode : 2; }

void moveWidget(PtWidget_t* w, PhPoint_t p) {
  if (w) PtSetResource(w, Pt_ARG_POS, &p, 0);
}

// The last argument is a mask: the two named bits are set or cleared together and the widget's
// other flags keep their values.
void block(PtWidget_t* w, bool blocked) {
  if (w) PtSetResource(w, Pt_ARG_FLAGS, blocked ? Pt_BLOCKED | Pt_GHOST : 0L, Pt_BLOCKED | Pt_GHOST);
}

// Index of a gate's slider and rectangle: gate in unit + 2 x unit.
int markIndex(int g) { return getNumGateMultigate(g) + 2 * getCurrentKavirex(g); }

// Destroying the pane destroys its children as well, so the stored widget pointers are initialised
// again at once. Later calls test ptPaneModeM to learn whether a pane exists.
void removeModeMPane() {
  if (ptPaneModeM) PtDestroyWidget(ptPaneModeM);
  initWidgetPointerModeM();
}

}  // namespace

// A value other than 1 switches M-mode off. Asking for the state already shown returns early, so
// the trend zone is not moved and the board is not started a second time.
void setModuleTrendModeM(int on) {
  const DoppGate* active = pCurrentDopp[num_spectre_actif];
  PtWidget_t* trend = ApWidget("PtPaneTrend");
  PtWidget_t* button = ApWidget("PtButtonModeM");
  if (on == 1) {
    // These refusals come before anything is moved: no active gate, a gate that is not
    // depth-gated, or a pane that is already there.
    if (active == nullptr || active->depthGated == 0 || ptPaneModeM != nullptr) return;
    setModeMPres();
    if (trend) {
      // The position has to be read before the trend zone is parked, as it is the place it returns
      // to when M-mode goes off.
      PtWidgetPos(trend, &trend_home);
      moveWidget(trend, kTrendParked);
    }
    if (acquiring()) {
      setParamDopp(1, 0);
      startDoppler();
    }
    setText(button, "Trend");
    // Zero makes the next live draw of the image paint its background once; after that
    // rawDrawModeM adds columns without clearing.
    damage_modeM_ok[0] = damage_modeM_ok[1] = 0;
    if (ptPaneModeM) PtDamageWidget(ptPaneModeM);
    // The M-mode sweep starts in step with the spectrum. In configuration 3 the position is halved
    // for the narrower image: 400 becomes 200.
    pos_col_aff_modeM = num_config == 3 ? pos_col_aff / 2 : pos_col_aff;
    // This must be set before affParamModeM, because affSpeedLimitations writes nothing unless
    // modeM is 1.
    CurrentParamSpectre.modeM = 1;
    affParamModeM(1);
    affResolution(active->resolution);
  } else {
    if (ptPaneModeM == nullptr) return;
    moveWidget(trend, trend_home);
    setCurrentDepthModeM();
    removeModeMPane();
    CurrentParamSpectre.modeM = 0;
    if (acquiring()) {
      setParamDopp(0, 0);
      startDoppler();
    }
    setText(button, "Mode M");
  }
}

// The old pane has to go first, since setModuleTrendModeM(1) returns early while one exists.
// Removing it here leaves CurrentParamSpectre.modeM as it was and does not set up the board,
// unlike setModuleTrendModeM(0).
void showModuleTrendModeM(int show) {
  // A new configuration places the pane anew.
  if (ptPaneModeM) {
    moveWidget(ApWidget("PtPaneTrend"), trend_home);
    removeModeMPane();
  }
  if (show) setModuleTrendModeM(1);
}

void blockButtonModeM(int b) { block(ApWidget("PtButtonModeM"), b != 0); }

// Zoomed, the scale starts at the unit's modeMValue with a fixed number of rows per depth step.
// Otherwise the probe's whole range is spread over kModeMScaleRows: with a range of 10 to 110,
// depth 60 lands halfway down. The result is not clamped, so a depth outside the scale gives a row
// outside it, and pixel is left untouched when false is returned.
bool depthPixelModeM(int d, int unit, float& pixel) {
  if (flag_visu_modeM) {
    pixel = float(d - CurrentParamSpectre.modeMValue[unit & 1]) * kModeMZoomRowsPerStep;
    return true;
  }
  const int lo = getDepthMinProbe(activeFreq()), hi = getDepthMaxProbe(activeFreq());
  if (hi == lo) return false;  // no range to spread over the scale
  pixel = float(d - lo) * kModeMScaleRows / float(hi - lo);
  return true;
}

void affDepthModeM(int g, int depth, int window, int offset, int moveSlider) {
  if (!inUse(g)) return;
  const int unit = getCurrentKavirex(g);
  float pixel;
  // The slider is left alone when the probe has no depth range. Half the offset is added before
  // rounding, so an offset of 5 moves the slider by 2.5 rows.
  if (moveSlider && depthPixelModeM(depth, unit, pixel))
    if (PtWidget_t* slider = ptSliderDepthM[markIndex(g)])
      PtSetResource(slider, Pt_ARG_GAUGE_VALUE, depthSliderValue(slider, roundValue(pixel + float(offset) / 2)), 0);
  moveRectDepthModeM(depth, window, offset / 2, unit, getNumGateMultigate(g));
  // Labels need redrawing here only under zoom, where the scale's start is a stored value; the
  // full-range scale depends on the probe and not on the gate's depth.
  if (flag_visu_modeM) showScaleDepthModeM(unit);
}

// Sets the height of a gate's rectangle from the window length and centres it on the depth. Its x
// and width are read back from the widget and kept.
void moveRectDepthModeM(int depth, int window, int /*halfOffset*/, int unit, int gateInUnit) {
  PtWidget_t* rect = ptRectDepthM[(2 * unit + gateInUnit) & 3];
  if (rect == nullptr) return;
  float h;
  if (flag_visu_modeM) {
    h = float(window) * kModeMZoomRowsPerStep;
  } else {
    const DoppGate* first = pCurrentDopp[2 * unit];
    const int f = first ? first->freqCode : activeFreq();
    const int range = getDepthMaxProbe(f) - getDepthMinProbe(f);
    // An empty depth range would divide by zero below, so the rectangle stays as it is.
    if (range == 0) return;
    h = float(window) * kModeMScaleRows / float(range);
  }
  float c;
  if (!depthPixelModeM(depth, unit, c)) return;
  PhArea_t area;
  PtWidgetArea(rect, &area);
  // Position used when the scale strip has no widget.
  PhPoint_t strip{0, 15};
  if (ptRawDepthModeM[unit & 1]) PtWidgetPos(ptRawDepthModeM[unit & 1], &strip);
  // The row is counted from the top of the strip, but the rectangle is placed in the scale pane,
  // so the strip's y is added. A centre of 100, a height of 20 and a strip at 15 give y = 105.
  area.pos.y = short(int(c - h / 2) + strip.y);
  area.size.h = short(h);
  PtSetResource(rect, Pt_ARG_AREA, &area, 0);
  PtDamageWidget(rect);
}

// Writes nine labels at equal distances from the top of the scale. Under zoom they are 4 depth
// steps apart, so a start of 50 gives 50, 54 and so on to 82, each multiplied by coef to give
// millimetres. For the full range the distance is a whole-number eighth: a range of 160 steps
// gives 20 steps per label.
void showScaleDepthModeM(int unit) {
  unit &= 1;
  const DoppGate* first = pCurrentDopp[2 * unit];
  const int f = first ? first->freqCode : activeFreq();
  const double coef = getCoefPtMM(f);
  double start, step;
  if (flag_visu_modeM) {
    start = CurrentParamSpectre.modeMValue[unit] * coef;
    step = 4 * coef;
  } else {
    const int lo = getDepthMinProbe(activeFreq()), hi = getDepthMaxProbe(activeFreq());
    start = lo * coef;
    step = ((hi - lo) / 8) * coef;
  }
  for (int k = 0; k < 9; ++k) {
    char text[32];
    // Frequency code 16 is shown with one decimal, the others in whole millimetres.
    std::snprintf(text, sizeof text, f == 16 ? "%1.1f mm" : "%1.0f mm", start + k * step);
    setText(ptLabelDepthM[k][unit], text);
  }
}

// The upper bound comes first because the lower one is computed from it. Both use the gain of unit
// 0, even with two units.
void affSeuilAffineModeM() {
  char text[16];
  const int top = getSeuilAffineModeMMax(CurrentParamSpectre.modeMGain[0]);
  std::snprintf(text, sizeof text, "%d", top);
  setText(ptLabelSeuilAffineModeMMax, text);
  std::snprintf(text, sizeof text, "%d", getSeuilAffineModeMMin(top, CurrentParamSpectre.modeMThreshold));
  setText(ptLabelSeuilAffineModeMMin, text);
}

// Brings the marks, scales and labels in line with the gate records. M also serves as the
// move-slider argument, so with M = 0 the rectangles are placed but the sliders stay where they
// are.
void affParamModeM(int M) {
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    const DoppGate* d = pCurrentDopp[g];
    // Sliders are blocked while acquisition is stopped, when the depth callbacks ignore moves as
    // well.
    block(ptSliderDepthM[markIndex(g)], !acquiring());
    affDepthModeM(g, d->depth, d->gate, getDeltaEmission(M, d->freqCode), M);
    showScaleDepthModeM(g < 2 ? 0 : 1);
  }
  affSeuilAffineModeM();
  affSpeedLimitations(pCurrentDopp[num_spectre_actif]);
  showActiveCursorModeM(num_spectre_actif);
  if (mode_focus == 1) showActivePaneModeM(getCurrentKavirex(num_spectre_actif));
}

// Shows the lowest and highest value the record's scale can hold. The baseline shifts both ends of
// a span of 128 steps: baseline 64 gives -64 r to +64 r, baseline 0 gives 0 to 128 r. Scale unit 2
// has r converted for cm/s; otherwise it is divided by 1000 for kHz.
void affSpeedLimitations(DoppGate* record) {
  if (record == nullptr || CurrentParamSpectre.modeM != 1 || ptLabelMsgSpeedLimitations == nullptr) return;
  float r = 2 * tab_resol[getResolMax(1)];
  const int b = record->baseline;
  char text[96];
  if (record->scaleUnit == 2) {
    r = FtS_Aff(r, *record);
    std::snprintf(text, sizeof text, "Speed limitations : (%1.0f cm/s, %1.0f cm/s)", (0 - b) * r, (128 - b) * r);
  } else {
    r /= 1000;
    std::snprintf(text, sizeof text, "Frequency limitations : (%1.1f kHz, %1.1f kHz)", (0 - b) * r, (128 - b) * r);
  }
  setText(ptLabelMsgSpeedLimitations, text);
}

void showDepthChange(int g, const DepthChange& change) {
  if (change.result != 0) return;
  affDepth(g);
  if (change.modeMMarks) {
    const DoppGate* d = pCurrentDopp[g];
    affDepthModeM(g, d->depth, d->gate, change.offset, 1);
    // The limits shown belong to the active gate, even when another gate's depth moved.
    affSpeedLimitations(pCurrentDopp[num_spectre_actif]);
  }
}

void affParamDoppPlayback(int g, int M) {
  if (!inUse(g)) return;
  affDepth(g);
  affGate(g);
  affPower(g);
  if (M == 1 && CurrentParamSpectre.modeM == 1) {
    const DoppGate* d = pCurrentDopp[g];
    affDepthModeM(g, d->depth, d->gate, getDeltaEmission(1, d->freqCode), 1);
  }
}

// During playback, puts the parameters recorded with one column back into the gates and shows
// them. A column outside the table in use is ignored.
void adjustParamModeM(int column) {
  if (CurrentPatient.typeExam == 20) return;
  const bool event = flag_event == 1;
  // The limit must match the table read below: an event window and the ring have different
  // lengths.
  const int length = event ? kEventWindowLength : kRingLength;
  if (column < 0 || column >= length) return;
  for (int unit = 0; unit < getNbMaxKavirex(mode_bilateral); ++unit) {
    const int g = 2 * unit;
    // The units lie one after the other in a single table, so column 5 of unit 1 is at the table's
    // length plus 5.
    const ColonneModeM* col = event ? pTab_event_modeM[unit * kEventWindowLength + column]
                                    : bufferOrderModeM[unit * kRingLength + column];
    if (col == nullptr || !inUse(g)) continue;
    // The labels are redrawn only when recupParamModeM returns 1.
    if (recupParamModeM(col->paramModeM, unit, g) != 1) continue;
    affParamDoppPlayback(g, 1);
    // The gate linked to the first one is shown too; affParamDoppPlayback skips it when it is not
    // in use.
    const int linked = getCanalLinked(g);
    if (linked >= 0) affParamDoppPlayback(linked, 1);
  }
}

// Gives the active gate's slider the focus and sends the linked gate's slider to the back, so the
// active one stays on top where they overlap.
void activateSliderDepthModeM() {
  const int a = num_spectre_actif;
  if (!inUse(a)) return;
  if (PtWidget_t* s = ptSliderDepthM[markIndex(a)]) PtContainerGiveFocus(s, nullptr);
  const int linked = getCanalLinked(a);
  if (inUse(linked))
    if (PtWidget_t* s = ptSliderDepthM[markIndex(linked)]) PtWidgetToBack(s);
}

void setBlackBackground() {
  for (int g = 0; g < 4; ++g)
    if (inUse(g) && ptRawSpectre[g]) PtDamageWidget(ptRawSpectre[g]);
  if (CurrentParamSpectre.modeM == 1)
    for (int u = 0; u < 2; ++u) damageModeMWidget(u);
  // Flushing has the damaged widgets redrawn now and not on the next pass of the event loop.
  PtFlush();
}

// Both pulse counts are saved for the active frequency, but the units are set to the M-mode count.
// The return value is that of the last unit set, or 0 when there is none.
int saveSetNbPulse(PtWidget_t* normal, PtWidget_t* modeM) {
  const int n = int(PtGetLong(normal, Pt_ARG_NUMERIC_VALUE)), m = int(PtGetLong(modeM, Pt_ARG_NUMERIC_VALUE));
  saveNbPulseEmission(activeFreq(), n, m);
  int result = 0;
  for (int u = 0; u < getNbMaxKavirex(mode_bilateral); ++u) result = setNbPulse(u, m);
  return result;
}

void saveSetGainModeM(PtWidget_t* gauge, int unit) {
  const int gain = int(PtGetLong(gauge, Pt_ARG_GAUGE_VALUE));
  CurrentParamSpectre.modeMGain[unit & 1] = uint8_t(gain);
  std::printf("gain_modeM = %d\n", gain);
  setGainModeM(unit, gain);
}

// A widget other than the noise threshold field leaves the stored threshold alone; gain and
// threshold are applied in either case.
void saveSetSeuilPaletteModeM(PtWidget_t* widget) {
  if (widget && widget == ApWidget("PtNumericIntegerNoiseThresholdModeM"))
    CurrentParamSpectre.modeMThreshold = int32_t(PtGetLong(widget, Pt_ARG_NUMERIC_VALUE));
  setParamAffineModeM(CurrentParamSpectre.modeMGain[0], CurrentParamSpectre.modeMThreshold);
}

void saveSetZoomModeM(PtWidget_t* toggle) { flag_visu_modeM = (PtWidgetFlags(toggle) & Pt_SET) ? 1 : 0; }

int on_setModuleModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setModuleTrendModeM(CurrentParamSpectre.modeM == 1 ? 0 : 1);
  return Pt_CONTINUE;
}

int on_moveSliderDepthModeM(PtWidget_t* slider, ApInfo_t*, PtCallbackInfo_t* info) {
  if (!acquiring() || info == nullptr || info->cbdata == nullptr) return Pt_CONTINUE;
  const auto* cb = static_cast<const PtSliderCallback_t*>(info->cbdata);
  // These actions go on to move the gate; other slider actions are ignored.
  switch (cb->action) {
    case Pt_SLIDER_DEC_PAGE: case Pt_SLIDER_INC_PAGE: case Pt_SLIDER_TO_MIN: case Pt_SLIDER_DRAGGED:
    case Pt_SLIDER_RELEASED: break;
    default: return Pt_CONTINUE;
  }
  const int a = num_spectre_actif;
  // A slider belonging to a gate that is not active does nothing. The slider position is first
  // turned into a row on the depth scale.
  if (inUse(a) && ptSliderDepthM[markIndex(a)] == slider) moveDepthTo(int(depthSliderPixel(slider, cb->position)), a);
  return Pt_CONTINUE;
}

int on_dragRectDepthModeM(PtWidget_t* rect, ApInfo_t* ai, PtCallbackInfo_t* info) {
  // The rectangle's gate is made active before anything else, even with acquisition stopped,
  // because the drop acts on num_spectre_actif.
  on_activateSliderDepthModeM(rect, ai, info);
  if (!acquiring()) return Pt_CONTINUE;
  int unit = -1;
  for (int k = 0; k < 4; ++k)
    if (ptRectDepthM[k] == rect) unit = k / 2;
  if (unit < 0 || ptRawDepthModeM[unit] == nullptr) return Pt_CONTINUE;
  short x, y;
  PhRect_t r, bound;
  PtGetAbsPosition(rect, &x, &y);
  PhDim_t dim;
  PtWidgetDim(rect, &dim);
  // The lower right corner is inclusive, hence the -1: x = 10 with a width of 20 ends at 29.
  r = {{x, y}, {short(x + dim.w - 1), short(y + dim.h - 1)}};
  PtGetAbsPosition(ptRawDepthModeM[unit], &x, &y);
  PtWidgetDim(ptRawDepthModeM[unit], &dim);
  // The drag may go one row above the strip and 7 rows below it, and not beyond its sides.
  bound = {{x, short(y - 1)}, {short(x + dim.w - 1), short(y + dim.h - 1 + 7)}};
  const PhEvent_t* ev = info ? info->event : nullptr;
  const PhPoint_t* at = ev ? &static_cast<const PhPointerEvent_t*>(PhGetData(ev))->pos : nullptr;
  PhInitDrag(0, 31, &r, &bound, 0, nullptr, nullptr, nullptr, at, nullptr);
  dragged_widget = rect;
  return Pt_CONTINUE;
}

int on_endDraggingRectDepthModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* info) {
  PtWidget_t* rect = dragged_widget;
  if (!acquiring() || rect == nullptr || info == nullptr || info->event == nullptr) return Pt_CONTINUE;
  // Other drag events leave dragged_widget set, so the drop that ends the drag still finds its
  // rectangle.
  if (info->event->type != Ph_EV_DRAG || info->event->subtype != Ph_EV_DRAG_COMPLETE) return Pt_CONTINUE;
  // Cleared before the remaining checks, so a drop that is turned down does not stay pending.
  dragged_widget = nullptr;
  int unit = -1;
  for (int k = 0; k < 4; ++k)
    if (ptRectDepthM[k] == rect) unit = k / 2;
  if (unit < 0 || ptRawDepthModeM[unit] == nullptr) return Pt_CONTINUE;
  const auto* drop = static_cast<const PhDragEvent_t*>(PhGetData(info->event));
  // The drop rectangle is in window coordinates; the rectangle lives in its scale pane.
  short px, py, sx, sy;
  PtGetAbsPosition(PtWidgetParent(rect), &px, &py);
  PtGetAbsPosition(ptRawDepthModeM[unit], &sx, &sy);
  PhArea_t area;
  PtWidgetArea(rect, &area);
  // A drop at window y 520 in a scale pane that starts at 440 gives y = 80.
  area.pos.y = short(drop->rect.ul.y - py);
  PtSetResource(rect, Pt_ARG_AREA, &area, 0);
  // The depth follows the middle of the rectangle, counted from the top of the strip. A top of
  // 520, a height of 20 and a strip at 455 give row 75; the clamp keeps a drop past either end on
  // the scale.
  const int centre = std::clamp(drop->rect.ul.y + area.size.h / 2 - sy, 0, kModeMScaleRows - 1);
  moveDepthTo(centre, num_spectre_actif);
  return Pt_CONTINUE;
}

int on_pointing(PtWidget_t* raw, ApInfo_t*, PtCallbackInfo_t* info) {
  if (!acquiring() || info == nullptr || info->event == nullptr) return Pt_CONTINUE;
  const int unit = getCurrentKavirex(num_spectre_actif);
  // A click in the image of the unit without the active gate is ignored.
  if (unit < 0 || unit > 1 || ptRawModeM[unit] != raw) return Pt_CONTINUE;
  const auto* ptr = static_cast<const PhPointerEvent_t*>(PhGetData(info->event));
  // The menu button redraws the image and leaves the depth alone.
  if (ptr->buttons & Ph_BUTTON_MENU) {
    PtDamageWidget(raw);
    return Pt_CONTINUE;
  }
  if ((ptr->buttons & Ph_BUTTON_SELECT) && (ptr->key_mods & Pk_KM_Ctrl)) return Pt_CONTINUE;
  // Window coordinates here carry no frame: the image's top row is depth position 0.
  const int y = std::clamp(ptr->pos.y - getOffsetPaneModeM() - getOffsetRawModeM(unit), 0, kModeMScaleRows);
  moveDepthTo(y, num_spectre_actif);
  return Pt_CONTINUE;
}

// Rectangles 1 to 3 select their own gate; another widget, or none, selects gate 0. The spectrum
// display is updated only when the active gate changes.
int on_activateSliderDepthModeM(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  int g = 0;
  for (int k = 1; k < 4; ++k)
    if (widget != nullptr && ptRectDepthM[k] == widget) g = k;
  // The gate becomes the one the depth controls act on, not only the one shown active.
  if (g != num_spectre_actif) {
    num_spectre_actif = g;
    showActiveSpectre(g);
  }
  return Pt_CONTINUE;
}

int on_paneModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* info) {
  const PhEvent_t* ev = info ? info->event : nullptr;
  // Acts on the release of a double click, and only while flag_window shows no other dialog open.
  if (!ev || ev->type != Ph_EV_BUT_RELEASE || ev->data.ptr.click_count != 2 || flag_window == 1) return Pt_CONTINUE;
  ApCreateModule("dialog_spectre", ApWidget("monitoring"), nullptr);
  return Pt_CONTINUE;
}

int on_dialogParamModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (flag_window == 1) return Pt_CONSUME;
  PtWidget_t* window = ApWidget("monitoring");
  // The window is blocked and flag_window set before the dialog is made, so a further press is
  // consumed above and opens no second one.
  dialogBlock().block();
  flag_window = 1;
  ApCreateModule("dialogParamModeM", window, nullptr);
  // The press on the depth scale opened the dialog: it goes no further.
  return Pt_CONSUME;
}

// OK stores the dialog's values; another button skips that step. Both paths close the dialog,
// release the window and redraw the marks.
int on_validParamModeM(PtWidget_t* button, ApInfo_t*, PtCallbackInfo_t*) {
  if (button != nullptr && button == ApWidget("PtButtonOkDepthModeM")) {
    PtWidget_t* gauge = ApWidget("PtGaugeGainModeM");
    // The gains are stored before the threshold, because saveSetSeuilPaletteModeM reads the gain
    // of unit 0.
    for (int u = 0; u < getNbMaxKavirex(mode_bilateral); ++u) saveSetGainModeM(gauge, u);
    saveSetSeuilPaletteModeM(ApWidget("PtNumericIntegerNoiseThresholdModeM"));
    saveSetZoomModeM(ApWidget("PtToggleButtonZoomModeMYes"));
    // The pulse counts are saved and set only during acquisition.
    if (acquiring()) saveSetNbPulse(ApWidget("PtNumericIntegerNbPulseModeNormal"), ApWidget("PtNumericIntegerNbPulseModeM"));
  }
  if (PtWidget_t* dialog = ApWidget("dialogParamModeM")) PtDestroyWidget(dialog);
  flag_window = 0;
  dialogBlock().end();
  // With acquisition stopped no new columns arrive to redraw the images, so they are damaged here
  // to show the new settings.
  if (!acquiring())
    for (int u = 0; u < 2; ++u) damageModeMWidget(u);
  affParamModeM(CurrentParamSpectre.modeM);
  return Pt_CONTINUE;
}

namespace {
int doNothing(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; }
}  // namespace

void registerModeMCallbacks() {
  ApRegisterCallback("on_setModuleModeM", on_setModuleModeM);
  ApRegisterCallback("on_moveSliderDepthModeM", on_moveSliderDepthModeM);
  ApRegisterCallback("on_dragRectDepthModeM", on_dragRectDepthModeM);
  ApRegisterCallback("on_endDraggingRectDepthModeM", on_endDraggingRectDepthModeM);
  ApRegisterCallback("on_pointing", on_pointing);
  ApRegisterCallback("on_activateSliderDepthModeM", on_activateSliderDepthModeM);
  ApRegisterCallback("on_paneModeM", on_paneModeM);
  ApRegisterCallback("on_dialogParamModeM", on_dialogParamModeM);
  ApRegisterCallback("on_validParamModeM", on_validParamModeM);
  // These dialog callbacks do nothing on a change: on_validParamModeM reads the widgets when OK is
  // pressed.
  for (const char* name : {"on_changeDepthModeM", "on_changeGainModeM", "on_changeSeuilPaletteModeM", "setupDialogModeM"})
    ApRegisterCallback(name, doNothing);
}
