/*
 * Builds, paints and removes the M-mode pane of the Doppler window and turns pointer, field and
 * dialog input into new depth, gain and threshold settings. setModuleVaVModeM() creates or
 * destroys the widgets, whose pointers in modeMWidgets are null while the pane is absent. Gate
 * moves by click or drag end in adjustDepth(), which updates the record and the board and then has
 * affParamModeM() repaint the depth widgets. Drawing has two paths: a live sweep adds one column
 * per draw, a frozen display redraws a whole page.
 */
#include "diag/modem/modem_module.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/dialogs/widget_text.h"
#include "common/display/depth_slider.h"
#include "common/display/modem_image.h"
#include "common/display/palette.h"
#include "common/display/palette_strip.h"
#include "common/records/probe_physics.h"
#include "devlib/board_commands.h"
#include "devlib/board_tables.h"
#include "diag/board/board_programming.h"
#include "diag/board/depth_model.h"
#include "diag/files/probe_file.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/param_labels.h"
#include "diag/panes/spectre_pane.h"
#include "diag/panes/widget_drag.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/click_events.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_loop.h"

ModeMWidgets modeMWidgets{};
int mode_focus_doppler = 0;

namespace {

// Sweep position of the last live column. It restarts at 0 whenever the live background is
// repainted.
int pos_col_modeM = 0;

// When neither of these holds, the display is frozen: the image is drawn as a page and the depth
// controls are locked.
bool acquiring() { return fftStarted.load() == 1; }
bool replaying() { return fftTimerStarted.load() == 1; }

int unitDelta(const ParamDop& p, int M) { return getDeltaEmission(M, p.probefrequency); }

// noResize must be filled with PtSetArg before the first make(), as it goes along with each widget
// created. A null parent gives a message and a null result, so a missing container does not stop
// the build.
struct Builder {
  ApDBase_t* db;
  PtArg_t noResize;
  PtWidget_t* make(const char* name, PtWidget_t* parent, const PhPoint_t* at = nullptr) {
    PtWidget_t* w = parent ? ApCreateDBWidget(db, name, parent, at, 1, &noResize) : nullptr;
    if (!w) {
      std::printf("erreur ApCreateDBWidget %s\n", name);
      return nullptr;
    }
    PtRealizeWidget(w);
    return w;
  }
};

// Scale and origin belong together: a depth lies on row scale * (depth - origin), to which the
// slider and the rectangle add half the emission delta. Both change with the zoom flag, so neither
// may be cached across a zoom.
double scaleOf(const ParamDop& p) { return depthScaleModeM(flag_visu_modeM, p.probefrequency); }
int originOf(const ParamDop& p) {
  return depthOriginModeM(flag_visu_modeM, CurrentParamSpectre.modeMValue[0], p.probefrequency);
}

void showCurrentDepthPosition(const ParamDop& p) {
  if (!modeMWidgets.slider) return;
  const int halfDelta = unitDelta(p, 1) / 2;
  // With scale 2, origin 20, depth 50 and a half delta of 3, v is 2 * 30 + 3 = 63;
  // depthSliderValue() then fits this row to the slider.
  const long v = std::lround(scaleOf(p) * (p.depth - originOf(p)) + halfDelta);
  PtSetResource(modeMWidgets.slider, Pt_ARG_GAUGE_VALUE, depthSliderValue(modeMWidgets.slider, v), 0);
}

void moveRectDepthModeM(const ParamDop& p) {
  PtWidget_t* rect = modeMWidgets.rect;
  if (!rect || !modeMWidgets.depthRaw) return;
  const double scale = scaleOf(p);
  const int halfDelta = unitDelta(p, 1) / 2;
  PhArea_t raw, area;
  PtWidgetArea(modeMWidgets.depthRaw, &raw);
  PtWidgetArea(rect, &area);
  // A small gate still gets a height of one pixel, so the rectangle never vanishes.
  area.size.h = static_cast<unsigned short>(std::max(1L, std::lround(p.gate * scale)));
  // The rectangle is centred on the row the slider uses. With scale 2, a gate of 10, a depth 30
  // above the origin and a half delta of 3, the height is 20 and the top lies 60 + 3 - 10 = 53
  // pixels below the top of depthRaw.
  area.pos.y = static_cast<short>(raw.pos.y + std::lround(scale * (p.depth - originOf(p))) + halfDelta - area.size.h / 2);
  PtSetResource(rect, Pt_ARG_AREA, &area, 0);
  PtDamageWidget(rect);
}

void showScaleDepthModeM(const ParamDop& p) {
  const double mm = getCoefPtMM(p.probefrequency);
  const int minP = getDepthMinProbe(p.probefrequency), maxP = getDepthMaxProbe(p.probefrequency);
  const double start = flag_visu_modeM ? CurrentParamSpectre.modeMValue[0] * mm : minP * mm;
  // Zoomed, the nine labels are 4 depth units apart and span 32. Otherwise the probe's range is
  // split by an integer division: a range of 100 gives steps of 12, so the last label stands at
  // 96, not 100.
  const double step = flag_visu_modeM ? 4 * mm : mm * ((maxP - minP) / 8);
  for (int k = 0; k < 9; ++k) {
    char text[32];
    std::snprintf(text, sizeof text, p.probefrequency == 16 ? "%1.1f mm" : "%1.0f mm", start + k * step);
    setText(modeMWidgets.depthLabels[k], text);
  }
}

}  // namespace

void affSeuilAffineModeM() {
  // The lower limit is derived from the upper one, so the gain must be turned into top first; the
  // threshold alone does not give it.
  const int top = getSeuilAffineModeMMax(CurrentParamSpectre.modeMGain[0]);
  char text[16];
  std::snprintf(text, sizeof text, "%d", top);
  setText(modeMWidgets.thresholdMax, text);
  std::snprintf(text, sizeof text, "%d", getSeuilAffineModeMMin(top, CurrentParamSpectre.modeMThreshold));
  setText(modeMWidgets.thresholdMin, text);
}

namespace {

void showCurrentParamModeM(const ParamDop& p) {
  const double mm = getCoefPtMM(p.probefrequency);
  if (PtWidget_t* f = modeMWidgets.depthField) {
    // The field works in millimetres while the record holds depth units. The highest start leaves
    // kWindowModeM units below it, so that the window still ends within the probe's range. Photon
    // takes these doubles by address.
    double v = CurrentParamSpectre.modeMValue[0] * mm, lo = getDepthMinProbe(p.probefrequency) * mm,
           hi = (getDepthMaxProbe(p.probefrequency) - kWindowModeM) * mm;
    PtSetResource(f, Pt_ARG_NUMERIC_MIN, &lo, 0);
    PtSetResource(f, Pt_ARG_NUMERIC_MAX, &hi, 0);
    PtSetResource(f, Pt_ARG_NUMERIC_INCREMENT, &mm, 0);
    PtSetResource(f, Pt_ARG_NUMERIC_VALUE, &v, 0);
  }
  affSeuilAffineModeM();
  // The depth window moves only while acquiring.
  const long flags = acquiring() ? 0 : Pt_BLOCKED | Pt_GHOST;
  // The mask limits the change to the two lock bits; the widgets' other flags stay as they are.
  for (PtWidget_t* w : {modeMWidgets.slider, modeMWidgets.depthField})
    if (w) PtSetResource(w, Pt_ARG_FLAGS, flags, Pt_BLOCKED | Pt_GHOST);
}

void showCurrentSeuilPalette() {
  const int top = getSeuilAffineModeMMax(CurrentParamSpectre.modeMGain[0]);
  if (modeMWidgets.paletteMax) PtSetResource(modeMWidgets.paletteMax, Pt_ARG_NUMERIC_VALUE, top, 0);
  if (modeMWidgets.paletteMin)
    PtSetResource(modeMWidgets.paletteMin, Pt_ARG_NUMERIC_VALUE,
                  getSeuilAffineModeMMin(top, CurrentParamSpectre.modeMThreshold), 0);
}

// Live: one 2-pixel column at the sweep position.
void drawSpectreModeM(int c, const display::DrawPoint& origin) {
  // Only each speedDopp-th column is drawn: at 4, columns 0, 4 and 8 pass. The max() keeps a speed
  // of 0 from becoming a division by zero.
  if (c < 0 || c >= buff_spectre_length || c % std::max(speedDopp, 1) != 0) return;
  const uint8_t* col = replaying() ? bufferOrderModeM[c] : tab_ech_modeM[c];
  if (!col) return;
  // Incremented before use, so the first column after a reset lands at offset 1; offset 0 is
  // reached only when the sweep wraps past kPaneWidth.
  if (++pos_col_modeM > kPaneWidth) pos_col_modeM = 0;
  const int minDepth = getDepthMinProbe(currentParamDop()->probefrequency);
  // In the zoomed and the full view alike, the offset is worked out from byte 33 of the column
  // itself, not from the start depth now set in modeMValue[0].
  const int o = getOffsetModeM(flag_visu_modeM, col[32 + 1], minDepth);
  traceSpectreModeM(col, {origin.x + pos_col_modeM, origin.y}, col[32], o, 0, 1);
}

// Frozen: the page shown in the spectrum pane.
void displayDataModeM(int c, const display::DrawPoint& origin) {
  const int first = getNumColBeginPage(c);
  traceSpectreModeMImg(bufferOrderModeM, origin, std::max(speedDopp, 1), buff_spectre_length, 0, 1, first, kPaneWidth,
                       getDepthMinProbe(currentParamDop()->probefrequency));
}

void rawDrawModeM(PtWidget_t* w, PhTile_t* damage) {
  PhRect_t canvas;
  PtCalcCanvas(w, &canvas);
  // This clip keeps the columns inside the canvas and must be matched by the PtClipRemove() at the
  // end; a return in between would leave it on the stack.
  PtClipAdd(w, &canvas);
  setPaletteMMode();
  const display::DrawPoint origin{canvas.ul.x, canvas.ul.y};
  if (acquiring() || replaying()) {
    // While live, the background is painted only once after damage_modeM_ok was cleared. Painting
    // it at every draw would wipe the columns the sweep has already left on screen.
    if (damage_modeM_ok == 0) {
      PtSuperClassDraw(PtBasic, w, damage);
      damage_modeM_ok = 1;
      pos_col_modeM = 0;
    }
    drawSpectreModeM(num_col_aff_acq, origin);
  } else {
    PtSuperClassDraw(PtBasic, w, damage);
    displayDataModeM(num_col_aff, origin);
  }
  PtClipRemove();
}

void gateTo(int y) {
  if (!acquiring()) return;
  // Pointer positions above or below the image are brought to its nearest edge row instead of
  // being dropped.
  adjustDepth(std::clamp(y, 0, 256), 0);
}

int on_pointing(PtWidget_t* raw, ApInfo_t*, PtCallbackInfo_t* info) {
  if (!acquiring() || !info || !info->event || raw != modeMWidgets.image) return Pt_CONTINUE;
  const auto* ptr = static_cast<const PhPointerEvent_t*>(PhGetData(info->event));
  // The menu button only has the image redrawn, and Ctrl with the select button is left alone;
  // neither moves the gate.
  if (ptr->buttons & Ph_BUTTON_MENU) {
    PtDamageWidget(raw);
    return Pt_CONTINUE;
  }
  if ((ptr->buttons & Ph_BUTTON_SELECT) && (ptr->key_mods & Pk_KM_Ctrl)) return Pt_CONTINUE;
  short x, y;
  PtGetAbsPosition(raw, &x, &y);
  // Both values are absolute, so the difference is a row of the image: a pointer at 500 over an
  // image starting at 350 gives row 150.
  gateTo(ptr->pos.y - y);
  return Pt_CONTINUE;
}

int on_dragRectDepthModeM(PtWidget_t* rect, ApInfo_t*, PtCallbackInfo_t* info) {
  if (!acquiring() || rect != modeMWidgets.rect || !modeMWidgets.depthRaw) return Pt_CONTINUE;
  // This only starts the drag. The gate stays where it is until on_endDraggingRectDepthModeM()
  // receives the completed drag.
  startWidgetDrag(rect, modeMWidgets.depthRaw, 0, 0, info);
  return Pt_CONTINUE;
}

int on_endDraggingRectDepthModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* info) {
  PtWidget_t* rect = dragged_widget;
  if (!info || !info->event || info->event->type != Ph_EV_DRAG || info->event->subtype != Ph_EV_DRAG_COMPLETE)
    return Pt_CONTINUE;
  // dragged_widget is shared with other drags, so it is cleared only when it is this module's
  // rectangle. That happens before the acquisition test, so a drag that ends after a stop leaves
  // nothing pending.
  if (rect == nullptr || rect != modeMWidgets.rect || !modeMWidgets.depthRaw) return Pt_CONTINUE;
  dragged_widget = nullptr;
  if (!acquiring()) return Pt_CONTINUE;
  const auto* drop = static_cast<const PhDragEvent_t*>(PhGetData(info->event));
  short px, py, sx, sy;
  PtGetAbsPosition(PtWidgetParent(rect), &px, &py);
  PtGetAbsPosition(modeMWidgets.depthRaw, &sx, &sy);
  PhArea_t area;
  PtWidgetArea(rect, &area);
  // The drop rectangle is in absolute coordinates, whereas a widget's area is relative to its
  // parent.
  area.pos.y = short(drop->rect.ul.y - py);
  PtSetResource(rect, Pt_ARG_AREA, &area, 0);
  // The gate depth is the rectangle's centre, not its top: dropped at 500 with height 20 over a
  // scale starting at 400, it gives row 110. adjustDepth() then moves the rectangle again to the
  // depth really set.
  adjustDepth(std::clamp(drop->rect.ul.y + area.size.h / 2 - sy, 0, 255), 0);
  return Pt_CONTINUE;
}

int on_changeDepthModeM(PtWidget_t* w, ApInfo_t*, PtCallbackInfo_t*) {
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  if (!acquiring()) {
    // Frozen, nothing takes a new depth: the field shows the one in force.
    affParamModeM(p);
    return Pt_CONTINUE;
  }
  double* mmValue = nullptr;
  PtGetResource(w, Pt_ARG_NUMERIC_VALUE, &mmValue, 0);
  if (!mmValue) return Pt_CONTINUE;
  const int M = CurrentParamSpectre.modeM == 1 ? 1 : 0;
  const int delta = unitDelta(*p, M);
  const int wanted = static_cast<int>(std::lrint(*mmValue / getCoefPtMM(p->probefrequency)));
  // The limits depend on the gate's present depth and size. If the maximum falls below the
  // minimum, the minimum is used for both, since std::clamp needs ordered bounds. With 0.5 mm per
  // unit, 20 mm asks for 40; limits of 45 to 60 make it 45.
  const int Md = std::clamp(wanted, getLimitDepthMModeMin(M, p->depth, p->gate, delta, p->probefrequency),
                            std::max(getLimitDepthMModeMin(M, p->depth, p->gate, delta, p->probefrequency),
                                     getLimitDepthMModeMax(M, p->depth, p->gate, delta, p->probefrequency)));
  CurrentParamSpectre.modeMValue[0] = static_cast<uint8_t>(Md);
  setDepthModeM(0, Md);
  // The relative depth depends on the window start as well as on the gate, so with M-mode on it
  // has to be sent again although the gate has not moved.
  if (M) setDepthRelative(0, getDepthRelative(1, Md, p->depth, p->gate, delta));
  // Saved first because getNewResolHS() works on the record itself, and setParamResolution() wants
  // both the old and the new code.
  const int previous = p->resolcode;
  getNewResolHS(p, M);
  setParamResolution(previous, p->resolcode, p->mode_hs);
  affParamDopp(p, 1);
  showScaleDepthModeM(*p);
  return Pt_CONTINUE;
}

// Declared ahead because the double click below opens the dialog.
int on_dialogParamModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);

// A click gives the module the focus; a double click opens its parameters.
int on_paneModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* info) {
  if (!info || !isEndOfClick(info->event)) return Pt_CONTINUE;
  showFocusWindow(1);
  if (info->event->data.ptr.click_count >= 2) on_dialogParamModeM(nullptr, nullptr, nullptr);
  return Pt_CONTINUE;
}

int on_paneSpectre(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  showFocusWindow(0);
  return Pt_CONTINUE;
}

int on_changeModuleVaVModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (replaying()) return Pt_CONTINUE;
  ParamDop* p = currentParamDop();
  // Switching on is refused for a record whose pulse is not 1; modeM then stays 0 and the steps
  // below run with the mode unchanged.
  setModuleVaVModeM(CurrentParamSpectre.modeM == 1 ? 0 : 1);
  // A running acquisition is programmed and started again after the switch, so that the board
  // works with the new mode.
  if (acquiring()) {
    setParamDopp(p, 0);
    startDoppler();
  }
  affParamDopp(p, 1);
  return Pt_CONTINUE;
}

// The module's two palette fields show the limits in force; the threshold
// is set in the parameter dialog, so a value put into a field only applies
// the palette again (the frozen image redrawn) and the limits come back.
int on_changeSeuilPaletteModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setParamAffineModeM(CurrentParamSpectre.modeMGain[0], CurrentParamSpectre.modeMThreshold);
  if (!acquiring() && modeMWidgets.image) PtDamageWidget(modeMWidgets.image);
  showCurrentSeuilPalette();
  return Pt_CONTINUE;
}

// Non-null from the dialog's realization until it is closed, which keeps a second one from
// opening. The list beside it holds the windows to unblock afterwards.
PtWidget_t* paramDialog = nullptr;
PtBlockedList_t* paramDialogBlocked = nullptr;

int on_dialogParamModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (paramDialog) return Pt_CONTINUE;
  if (PtWidget_t* window = ApWidget("doppler")) {
    paramDialogBlocked = PtBlockWindow(window, 0, 0);
    ApCreateModule("dialogParamModeM", window, nullptr);
  }
  return Pt_CONTINUE;
}

int fillParamModeM(PtWidget_t* dialog, ApInfo_t* ai, PtCallbackInfo_t*) {
  // The fields are filled once the dialog is realized; calls for other reasons are passed over.
  // Without a record the pulse counts are those of probe frequency 2.
  if (ai && ai->reason != ABR_POST_REALIZE) return Pt_CONTINUE;
  paramDialog = dialog;
  const ParamDop* p = currentParamDop();
  const int probe = p ? p->probefrequency : 2;
  auto set = [](const char* name, long resource, long v) {
    // For flags the last argument is a mask: a value of 0 with the mask Pt_SET releases the button
    // and leaves its other flags untouched.
    if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, resource, v, resource == Pt_ARG_FLAGS ? Pt_SET : 0);
  };
  set("PtGaugeGainModeM", Pt_ARG_GAUGE_VALUE, CurrentParamSpectre.modeMGain[0]);
  set("PtNumericIntegerNbPulseModeNormal", Pt_ARG_NUMERIC_VALUE, getNbPulseEmission(0, probe));
  set("PtNumericIntegerNbPulseModeM", Pt_ARG_NUMERIC_VALUE, getNbPulseEmission(1, probe));
  set("PtNumericIntegerNoiseThresholdModeM", Pt_ARG_NUMERIC_VALUE, CurrentParamSpectre.modeMThreshold);
  set("PtToggleButtonZoomModeMYes", Pt_ARG_FLAGS, flag_visu_modeM == 1 ? Pt_SET : 0);
  set("PtToggleButtonZoomModeMNo", Pt_ARG_FLAGS, flag_visu_modeM == 1 ? 0 : Pt_SET);
  return Pt_CONTINUE;
}

long valueOf(const char* name, long resource) {
  PtWidget_t* w = ApWidget(name);
  return w ? PtGetLong(w, resource) : 0;
}

int on_validParamModeM(PtWidget_t* button, ApInfo_t*, PtCallbackInfo_t*) {
  ParamDop* p = currentParamDop();
  // Only the OK button takes the values over; from another button the handler just closes the
  // dialog and refreshes the display. The fields must be read before the dialog is destroyed
  // below.
  if (p && button == ApWidget("PtButtonOkDepthModeM")) {
    const int gain = static_cast<int>(valueOf("PtGaugeGainModeM", Pt_ARG_GAUGE_VALUE));
    CurrentParamSpectre.modeMGain[0] = p->spectre.modeMGain[0] = static_cast<uint8_t>(gain);
    std::printf("gain_modeM = %d\n", gain);
    const int threshold = static_cast<int>(valueOf("PtNumericIntegerNoiseThresholdModeM", Pt_ARG_NUMERIC_VALUE));
    CurrentParamSpectre.modeMThreshold = p->spectre.modeMThreshold = threshold;
    setParamAffineModeM(gain, threshold);
    PtWidget_t* yes = ApWidget("PtToggleButtonZoomModeMYes");
    flag_visu_modeM = yes && (PtWidgetFlags(yes) & Pt_SET) ? 1 : 0;
    // The pulse counts are saved and sent only while acquiring; gain, threshold and zoom are taken
    // over in the frozen state too.
    if (acquiring()) {
      const int normal = static_cast<int>(valueOf("PtNumericIntegerNbPulseModeNormal", Pt_ARG_NUMERIC_VALUE));
      const int modeM = static_cast<int>(valueOf("PtNumericIntegerNbPulseModeM", Pt_ARG_NUMERIC_VALUE));
      saveNbPulseEmission(p->probefrequency, normal, modeM);
      setNbPulse(0, modeM);
      setGainModeM(0, gain);
    }
  }
  if (paramDialog) PtDestroyWidget(paramDialog);
  paramDialog = nullptr;
  if (paramDialogBlocked) PtUnblockWindows(paramDialogBlocked);
  paramDialogBlocked = nullptr;
  // No new column will repaint a frozen image, so the new palette and zoom would not show without
  // this.
  if (!acquiring() && modeMWidgets.image) PtDamageWidget(modeMWidgets.image);
  if (p) affParamDopp(p, 0);
  if (p) affParamModeM(p);
  return Pt_CONTINUE;
}

}  // namespace

// Only forgets the pointers; the widgets themselves must be destroyed by the caller beforehand.
void initWidgetPointerModeM() { modeMWidgets = ModeMWidgets{}; }

namespace {

// The widgets made in the module's pane after its image, in creation order
// (later ones lie on top): those before the nine depth labels, then those
// after them. The palette's raw area and the lower threshold follow.
struct PaneWidget {
  const char* name;
  // A pointer to member ties each database name to its field, so one loop can create the widgets
  // and store them.
  PtWidget_t* ModeMWidgets::*slot;
};
constexpr PaneWidget kBeforeDepthLabels[] = {
    {"PtRawDepthModeM", &ModeMWidgets::depthRaw}, {"PtLineDepthModeM", &ModeMWidgets::depthLine},
    {"PtLabelSeuilAffineModeMMax", &ModeMWidgets::thresholdMax}, {"PtLabelMsgSpeedLimitations", &ModeMWidgets::msgSpeed},
    {"PtLabelMsgFilterValue", &ModeMWidgets::msgFilter}, {"PtGridDepthModeM", &ModeMWidgets::grid},
    {"PtSliderDepthModeM", &ModeMWidgets::slider}, {"PtRectDepthModeM", &ModeMWidgets::rect},
};
constexpr PaneWidget kAfterDepthLabels[] = {
    {"PtGroupDepthModeM", &ModeMWidgets::depthGroup}, {"PtLabelDisplayDepthModeM", &ModeMWidgets::depthCaption},
    {"PtNumericFloatDisplayDepthModeM", &ModeMWidgets::depthField}, {"PtLabelUnitDepthModeM", &ModeMWidgets::depthUnit},
    {"PtGroupSeuilPaletteModeM", &ModeMWidgets::paletteGroup}, {"PtLabelSeuilPaletteModeM", &ModeMWidgets::paletteCaption},
    {"PtNumericIntegerSeuilPaletteModeMMin", &ModeMWidgets::paletteMin},
    {"PtNumericIntegerSeuilPaletteModeMMax", &ModeMWidgets::paletteMax},
    {"PtOSContainerPaletteModeM", &ModeMWidgets::paletteContainer},
};

}  // namespace

int setModeMPres() {
  Builder b{ApOpenDBase("dialog_modeM"), {}};
  if (!b.db) {
    std::printf("erreur ApOpenDBase dialog_modeM\n");
    return -1;
  }
  // Has to come before the first make(), which passes this argument to each widget.
  PtSetArg(&b.noResize, Pt_ARG_RESIZE_FLAGS, 0, 0x1000);
  ModeMWidgets& m = modeMWidgets;
  const PhPoint_t at{kModeMPaneX, kModeMPaneY};
  m.pane = b.make("PtPaneTrendModeM", ApWidget("doppler"), &at);
  if (!m.pane) return ApCloseDBase(b.db);
  m.image = b.make("PtRawTrendModeM", m.pane);
  if (m.image) PtSetResource(m.image, Pt_ARG_RAW_DRAW_F, &rawDrawModeM, 0);
  for (const PaneWidget& w : kBeforeDepthLabels) m.*w.slot = b.make(w.name, m.pane);
  for (int k = 0; k < 9; ++k) m.depthLabels[k] = b.make(("PtLabelDepth" + std::to_string(k) + "ModeM").c_str(), m.pane);
  for (const PaneWidget& w : kAfterDepthLabels) m.*w.slot = b.make(w.name, m.pane);
  // The container comes from the table just built; if it could not be created, the palette goes
  // straight into the pane.
  m.paletteRaw = b.make("PtRawPaletteModeM", m.paletteContainer ? m.paletteContainer : m.pane);
  if (m.paletteRaw) PtSetResource(m.paletteRaw, Pt_ARG_RAW_DRAW_F, &rawDrawPaletteModeM, 0);
  m.thresholdMin = b.make("PtLabelSeuilAffineModeMMin", m.pane);
  // Makes the first live draw paint the background and start the sweep at the left.
  damage_modeM_ok = 0;
  return ApCloseDBase(b.db);
}

void setModuleVaVModeM(int on) {
  ParamDop* p = currentParamDop();
  if (on == 1) {
    // Refused before anything is changed, so a record without pulse 1 keeps its mode and its
    // widgets.
    if (!p || p->pulse != 1) return;
    CurrentParamSpectre.modeM = 1;
    // A pane that already exists is kept; building again would overwrite its pointers while the
    // old widgets stay on screen.
    if (!modeMWidgets.pane) setModeMPres();
    if (PtWidget_t* b = ApWidget("PtButtonModeM")) PtSetResource(b, Pt_ARG_TEXT_STRING, "Vis-a-vis", 0);
    if (p) affParamModeM(p);
    return;
  }
  CurrentParamSpectre.modeM = 0;
  if (p) saveParamCurrentProbe(p);
  // Destroying the pane takes its children along, so all stored pointers are cleared right after;
  // the null tests elsewhere rely on it.
  if (modeMWidgets.pane) PtDestroyWidget(modeMWidgets.pane);
  initWidgetPointerModeM();
  damage_modeM_ok = 0;
  if (PtWidget_t* bottom = ApWidget("PtRawBottomDopp")) PtDamageWidget(bottom);
  if (PtWidget_t* b = ApWidget("PtButtonModeM")) PtSetResource(b, Pt_ARG_TEXT_STRING, "Mode M", 0);
}

void affParamModeM(ParamDop* p) {
  // Does nothing while the module is off, so callers need not test for it.
  if (!p || !modeMWidgets.pane) return;
  showCurrentDepthPosition(*p);
  showCurrentParamModeM(*p);
  showScaleDepthModeM(*p);
  showCurrentSeuilPalette();
  moveRectDepthModeM(*p);
  affSpeedLimitations(p);
}

void adjustDepth(int y, int unit) {
  ParamDop* p = currentParamDop();
  if (!p) return;
  const int M = CurrentParamSpectre.modeM == 1 ? 1 : 0;
  const DepthTarget t = depthForPixel(y, flag_visu_modeM, M, CurrentParamSpectre.modeMValue[0], p->gate,
                                      unitDelta(*p, M), p->probefrequency);
  // The new depth must be in the record before getNewResolHS() reads it. The repaint comes last
  // and shows the depth depthForPixel() returned, which need not match the row asked for.
  p->depth = static_cast<uint8_t>(t.depth);
  setDepthRelative(unit, t.relative);
  const int previous = p->resolcode;
  getNewResolHS(p, M);
  setParamResolution(previous, p->resolcode, p->mode_hs);
  affParamDopp(p, 0);
  affParamModeM(p);
}

void showAffModeM() {
  if (!acquiring() && modeMWidgets.image) PtDamageWidget(modeMWidgets.image);
  affParamDopp(currentParamDop(), 0);
}

void showFocusWindow(int focus) {
  mode_focus_doppler = focus == 1 ? 1 : 0;
  // The pane with the focus gets 0xE5FFE7 and the other 0xB8CADE. The focus is recorded even when
  // the M-mode pane does not exist.
  const long spectrum = focus == 0 ? 0xE5FFE7 : 0xB8CADE;
  const long modeM = focus == 0 ? 0xB8CADE : 0xE5FFE7;
  for (const char* name : {"PtPaneWinDopp", "PtPaneIndiceDopp"})
    if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_FILL_COLOR, spectrum, 0);
  if (modeMWidgets.pane) PtSetResource(modeMWidgets.pane, Pt_ARG_FILL_COLOR, modeM, 0);
}

void registerModeMFollowers() {
  // The hook takes no argument, so the lambda supplies the 0 that selects the switch-off path.
  setModeMSwitchedOff([] { setModuleVaVModeM(0); });
  setModeMLabelsPainter(affParamModeM);
}

void registerModeMCallbacks() {
  // These handlers are local to this unit and are reached from outside through the registered
  // names, so a name must change together with its users.
  ApRegisterCallback("on_pointing", on_pointing);
  ApRegisterCallback("on_dragRectDepthModeM", on_dragRectDepthModeM);
  ApRegisterCallback("on_endDraggingRectDepthModeM", on_endDraggingRectDepthModeM);
  ApRegisterCallback("on_changeDepthModeM", on_changeDepthModeM);
  ApRegisterCallback("on_paneModeM", on_paneModeM);
  ApRegisterCallback("on_paneSpectre", on_paneSpectre);
  ApRegisterCallback("on_changeModuleVaVModeM", on_changeModuleVaVModeM);
  ApRegisterCallback("on_dialogParamModeM", on_dialogParamModeM);
  ApRegisterCallback("on_changeSeuilPaletteModeM", on_changeSeuilPaletteModeM);
  ApRegisterCallback("fillParamModeM", fillParamModeM);
  ApRegisterCallback("on_validParamModeM", on_validParamModeM);
}
