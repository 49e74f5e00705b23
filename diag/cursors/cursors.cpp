/*
 * Moves the measurement cursors over a frozen spectrum by slider, by dragging or automatically
 * onto the last beat, and keeps the widgets in step with the stored positions. The positions live
 * in the vessel's ParamDop; the move functions place lines, fields and slider from them. Its
 * mode_curseur says whether the cursors are on and must be set before moveSliderSpeedValueAll,
 * which hides the lines while it is 0. Handlers that move a cursor then refresh the indices or
 * redraw the page.
 */
#include "diag/cursors/cursors.h"

#include <algorithm>
#include <cstdio>

#include "common/dialogs/widget_area.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/index_labels.h"
#include "diag/labels/param_labels.h"
#include "diag/modem/modem_module.h"
#include "diag/panes/spectre_pane.h"
#include "diag/panes/widget_drag.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

int num_active_curseur_H = 0;
int num_active_curseur_V = 0;
// 1 while the cursors show, so that the next press handled by on_moveCurseurAuto turns them off;
// showFrozenCursors sets it again from the vessel's own flag.
int flag_visu_curseur = 0;
int flag_slider = 0;

namespace {

constexpr long kRed = 0xFF0000, kLightGreen = 0x96FFA0, kWhite = 0xFFFFFF;
constexpr int kPaneHeight = 256;
const char* const kLines[2] = {"PtLineSpeedValue0", "PtLineSpeedValue1"};
const char* const kFields[2] = {"PtTextSpeedValue0", "PtTextSpeedValue1"};
const char* const kRCLines[2] = {"PtLineRCValue0", "PtLineRCValue1"};

PtWidget_t* W(const char* name) { return ApWidget(name); }

bool frozen() { return fftStarted.load() != 1 && fftTimerStarted.load() != 1; }

// The result indexes arrays of two, so a number other than 0 or 1 is reported and becomes 0.
int cursorIndex(int cursor, const char* message) {
  if (cursor == 0 || cursor == 1) return cursor;
  std::printf("%s\n", message);
  return 0;
}

void placeAt(PtWidget_t* w, int x, int y) {
  if (!w) return;
  PhArea_t a = widgetArea(w);
  a.pos.x = static_cast<short>(x);
  a.pos.y = static_cast<short>(y);
  PtSetResource(w, Pt_ARG_AREA, &a, 0);
}

PhArea_t paneArea() { return widgetArea(W("PtRawTopDopp")); }

// Line y = pane bottom - 2 x position; the field centred on it.
void moveGroupSlider(int cursor, int position) {
  const PhArea_t pane = paneArea();
  // Position 0 lies 256 pixels below the pane's top and position 127 lies 2 below it.
  const int y = pane.pos.y + kPaneHeight - 2 * position;
  PtWidget_t* line = W(kLines[cursor]);
  placeAt(line, widgetArea(line).pos.x, y);
  PtWidget_t* field = W(kFields[cursor]);
  placeAt(field, widgetArea(field).pos.x, y - widgetArea(field).size.h / 2);
}

void moveSliderRCValue(int cursor, int position) {
  const PhArea_t pane = paneArea();
  PtWidget_t* line = W(kRCLines[cursor]);
  placeAt(line, pane.pos.x + pane.size.w - position, widgetArea(line).pos.y);
}

// Lines of cursors that are off stay out of the pane; the slider and the
// value fields stay, so that a move of the slider switches them on.
void hideCursorLines() {
  // Each line leaves along the axis that its move function computes afresh; the other coordinate
  // is read back from the widget there and has to survive.
  for (const char* name : kLines) placeAt(W(name), widgetArea(W(name)).pos.x, -2000);
  for (const char* name : kRCLines) placeAt(W(name), -3000, widgetArea(W(name)).pos.y);
}

void cursorsOn(ParamDop* p) {
  if (p->mode_curseur != 0) return;
  // Set before moveSliderSpeedValueAll, which would otherwise hide the lines again.
  p->mode_curseur = 1;
  showCursorState(1);
  flag_visu_curseur = 1;
  moveSliderSpeedValueAll(p);
}

int on_sliderMove(PtWidget_t* slider, ApInfo_t*, PtCallbackInfo_t*) {
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  cursorsOn(p);
  // Comes after cursorsOn, which may have made cursor 0 the active one.
  num_active_curseur_H = 1;
  moveSliderSpeedValue(1, p, static_cast<int>(PtGetLong(slider, Pt_ARG_GAUGE_VALUE)));
  showActiveCurseurSpeedValue(p->mode_curseur);
  if (p->mode_curseur == 1) displayIndicePN(num_col_aff);
  return Pt_CONTINUE;
}

int on_dragCursorSpeedValue(PtWidget_t* line, ApInfo_t*, PtCallbackInfo_t* info) {
  ParamDop* p = currentParamDop();
  // A drag starts only on a frozen spectrum with the cursors on.
  if (!p || !frozen() || p->mode_curseur == 0) return Pt_CONTINUE;
  startWidgetDrag(line, W("PtRawTopDopp"), 1, 7, info);
  return Pt_CONTINUE;
}

// Finds which line was dropped, converts the drop to a stored position and lets the move functions
// place the line exactly. dragged_widget is cleared only once it proves to be one of the four
// cursor lines.
int on_endDraggingCursorSpeedValue(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* info) {
  PtWidget_t* line = dragged_widget;
  if (!info || !info->event || info->event->type != Ph_EV_DRAG || info->event->subtype != Ph_EV_DRAG_COMPLETE)
    return Pt_CONTINUE;
  int h = -1, v = -1;
  for (int k = 0; k < 2; ++k) {
    if (line && line == W(kLines[k])) h = k;
    if (line && line == W(kRCLines[k])) v = k;
  }
  if (h < 0 && v < 0) return Pt_CONTINUE;
  dragged_widget = nullptr;
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  const auto* drop = static_cast<const PhDragEvent_t*>(PhGetData(info->event));
  short wx, wy;
  PtGetAbsPosition(PtWidgetParent(line), &wx, &wy);
  // Taking off the parent's absolute position puts the drop in the coordinates that the widget
  // areas and paneArea use.
  placeAt(line, drop->rect.ul.x - wx, drop->rect.ul.y - wy);
  cursorsOn(p);
  const PhArea_t pane = paneArea();
  if (h >= 0) {
    num_active_curseur_H = h;
    // The position comes from the drop event and not from the line's area, because cursorsOn may
    // just have moved the line back to its stored place.
    moveSliderSpeedValue(h, p, adjustCursorSpeedValue(pane.pos.y, drop->rect.ul.y - wy));
    showActiveCurseurSpeedValue(p->mode_curseur);
  } else {
    num_active_curseur_V = v;
    p->pos_rc[v] = static_cast<uint16_t>(adjustCursorRCValue(pane.pos.x, drop->rect.ul.x - wx));
    moveSliderRCValue(v, p->pos_rc[v]);
  }
  if (p->mode_curseur == 1) displayIndicePN(num_col_aff);
  return Pt_CONTINUE;
}

int on_changeCurseurSpeedValue(PtWidget_t* field, ApInfo_t*, PtCallbackInfo_t*) {
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  num_active_curseur_H = field == W(kFields[1]) ? 1 : 0;
  std::printf("num_active_curseur_H = %d\n", num_active_curseur_H);
  // The slider takes over the stored position of the cursor just chosen.
  if (PtWidget_t* slider = W("PtSliderSpeedValue"))
    PtSetResource(slider, Pt_ARG_GAUGE_VALUE, getCurrentSliderPosH(p, num_active_curseur_H), 0);
  showActiveCurseurSpeedValue(p->mode_curseur);
  return Pt_CONTINUE;
}

int on_moveCurseurAuto(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  ParamDop* p = currentParamDop();
  if (!p || !frozen()) return Pt_CONTINUE;
  if (flag_visu_curseur) {
    // The flag goes to 0 first, so that moveSliderSpeedValueAll below hides the lines at the end
    // of its moves.
    p->mode_curseur = 0;
    fillPosCurseurDefault(p);
    flag_visu_curseur = 0;
  } else {
    fillPosCurseurAuto(p);
    p->mode_curseur = 1;
    flag_visu_curseur = 1;
  }
  moveSliderSpeedValueAll(p);
  showActiveCurseurSpeedValue(p->mode_curseur);
  showCursorState(p->mode_curseur);
  affSpectre(num_col_aff);
  return Pt_CONTINUE;
}

}  // namespace

// The shift is the baseline's position, so the sign tells the side: with a shift of 32, position
// 52 reads +20 steps and position 12 reads -20.
std::string cursorValueText(const ParamDop& p, int position) {
  const char* format;
  const char* unit;
  const float step = scaleStep(&p, p.resolcode, &format, &unit);
  char text[32];
  std::snprintf(text, sizeof text, format, (position - p.decalage) * step);
  return text;
}

// Two rows make one position: with the pane's top at 50, row 205 gives (50 + 255 - 205) / 2 = 50.
int adjustCursorSpeedValue(int paneTop, int lineY) { return std::clamp((paneTop + 255 - lineY) / 2, 0, 127); }
int adjustCursorRCValue(int paneLeft, int lineX) { return std::clamp(paneLeft + 800 - lineX, 0, 800); }

void placeCursorsOnBeats(ParamDop* p, const std::vector<BeatMark>& beats, int speed) {
  speed = std::max(speed, 1);
  int x = 0, length = 0;
  // Each beat overwrites the one before, so the last one counts; with an empty list the horizontal
  // cursors stay where they were.
  for (const BeatMark& b : beats) {
    p->pos_curseur[0] = static_cast<uint16_t>(std::clamp(p->decalage + b.maxHeight / 2, 0, 127));
    p->pos_curseur[1] = static_cast<uint16_t>(std::clamp(p->decalage + b.minHeight / 2, 0, 127));
    // Offsets are in columns and x is in pixels, hence the division: pixel 700, offset 40 and
    // speed 2 give 700 - 20 - 1 = 679, which is 121 from the right edge.
    x = b.pixel - b.offset / speed - 1;
    length = b.length;
  }
  int rc0 = std::min(800 - x, 800);
  std::printf("pos V0 = %d\n", rc0);
  // An empty list leaves length at 0 and takes this branch too. Only the RC cursors fall back; the
  // horizontal ones keep the heights of the last beat.
  if (length < 30 || length > 600) {
    rc0 = 200;
    length = 200;
  }
  const int rc1 = std::min(rc0 + length / speed, 800);
  std::printf("pos V1 = %d, deltaRC = %d\n", rc1, length);
  // An x beyond 800 makes rc0 negative, which would wrap to a large number in the unsigned field.
  p->pos_rc[0] = static_cast<uint16_t>(std::max(rc0, 0));
  p->pos_rc[1] = static_cast<uint16_t>(rc1);
}

// Runs the processing again over the columns of the shown page and collects a BeatMark at each
// column flagged as closing a beat. It resets and reuses the shared canalM1, so its earlier
// contents are lost.
void fillPosCurseurAuto(ParamDop* p) {
  const int speed = std::max(speedDopp, 1);
  const int first = getNumColBeginPage(num_col_aff);
  // One pixel covers `speed` columns, so a page spans kPaneWidth x speed of them, cut off at the
  // end of the buffer.
  const int end = std::min(first + kPaneWidth * speed, buff_spectre_length);
  // The forward processing itself, not the cursors' form of it.
  const int flag = p->mode_curseur;
  p->mode_curseur = 0;
  initStructEnvSpectreM1();
  canalM1.calcul = CalculIndice{};
  std::vector<BeatMark> beats;
  for (int c = std::max(first, num_last_colonne); c < end; ++c) {
    traitement(bufferOrder, c, 1);
    const auto* col = reinterpret_cast<const ColonneSpectre*>(bufferOrder[c]);
    // The flag is read after traitement has run on the same column.
    if (!col || col->w(colw::kFwdBeatFlag) != 1) continue;
    const CalculIndice& in = canalM1.calcul;
    beats.push_back({(c - first) / speed, in.sysHeight, std::max<int>(in.minHeight, 0), col->w(colw::kFwdSysDist),
                     in.period});
  }
  // Restored before the positions are filled in; the loop has no early return that could leave the
  // flag at 0.
  p->mode_curseur = static_cast<uint8_t>(flag);
  placeCursorsOnBeats(p, beats, speed);
}

void fillPosCurseurDefault(ParamDop* p) {
  p->pos_rc[0] = p->pos_rc[1] = 0;
  // At the baseline both cursors read zero, since cursorValueText subtracts the same shift.
  p->pos_curseur[0] = p->pos_curseur[1] = p->decalage;
}

int getCurrentSliderPosH(const ParamDop* p, int cursor) {
  return p->pos_curseur[cursorIndex(cursor, "erreur num_curseur_H!!")];
}

// The position is stored as given, so callers bring it within 0..127 first, as the drop handler
// does through adjustCursorSpeedValue.
void moveSliderSpeedValue(int cursor, ParamDop* p, int position) {
  cursor = cursorIndex(cursor, "unknown curseur speed value!!!");
  p->pos_curseur[cursor] = static_cast<uint16_t>(position);
  moveGroupSlider(cursor, position);
  if (PtWidget_t* field = W(kFields[cursor]))
    PtSetResource(field, Pt_ARG_TEXT_STRING, cursorValueText(*p, position).c_str(), 0);
  if (PtWidget_t* slider = W("PtSliderSpeedValue")) PtSetResource(slider, Pt_ARG_GAUGE_VALUE, position, 0);
}

void moveSliderSpeedValueAll(ParamDop* p) {
  moveSliderSpeedValue(1, p, p->pos_curseur[1]);
  // Cursor 0 comes last because both calls set the one slider, which must end up showing the
  // active cursor.
  moveSliderSpeedValue(0, p, p->pos_curseur[0]);
  num_active_curseur_H = 0;
  showActiveCurseurSpeedValue(p->mode_curseur);
  for (int k = 0; k < 2; ++k) moveSliderRCValue(k, p->pos_rc[k]);
  if (p->mode_curseur == 0) hideCursorLines();
}

void showActiveCurseurSpeedValue(int cursorFlag) {
  for (int k = 0; k < 2; ++k) {
    // The active field is red with the cursors on and light green with them off; the other one is
    // white.
    const long fill = k == num_active_curseur_H ? (cursorFlag == 1 ? kRed : kLightGreen) : kWhite;
    if (PtWidget_t* field = W(kFields[k])) PtSetResource(field, Pt_ARG_FILL_COLOR, fill, 0);
  }
}

void showCursorState(int on) {
  if (PtWidget_t* b = W("PtButtonCurseurAuto")) PtSetResource(b, Pt_ARG_FILL_COLOR, on ? kRed : kLightGreen, 0);
}

void moveHorizontalCursorInOut(int out) {
  if (out != 0 && out != 1) return;
  // The moves are relative, so a second call in the same direction would shift the widgets twice
  // and one call back would not return them.
  if ((out == 1) == (flag_slider == 1)) return;
  const int dy = out ? -2000 : 2000, dx = out ? -3000 : 3000;
  for (const char* name : {"PtSliderSpeedValue", kFields[0], kFields[1], kLines[0], kLines[1]}) {
    PtWidget_t* w = W(name);
    placeAt(w, widgetArea(w).pos.x, widgetArea(w).pos.y + dy);
  }
  for (const char* name : kRCLines) {
    PtWidget_t* w = W(name);
    placeAt(w, widgetArea(w).pos.x + dx, widgetArea(w).pos.y);
  }
  flag_slider = out;
  PtFlush();
}

void showFrozenCursors(ParamDop* p) {
  // The widgets come back before they are placed: the return adds 2000 or 3000 to where they stand
  // and would spoil positions already set.
  moveHorizontalCursorInOut(0);
  flag_visu_curseur = p->mode_curseur == 1 ? 1 : 0;
  moveSliderSpeedValueAll(p);
  showCursorState(p->mode_curseur);
}

void registerCursorCallbacks() {
  ApRegisterCallback("on_sliderMove", on_sliderMove);
  ApRegisterCallback("on_dragCursorSpeedValue", on_dragCursorSpeedValue);
  ApRegisterCallback("on_endDraggingCursorSpeedValue", on_endDraggingCursorSpeedValue);
  ApRegisterCallback("on_changeCurseurSpeedValue", on_changeCurseurSpeedValue);
  ApRegisterCallback("on_moveCurseurAuto", on_moveCurseurAuto);
}
