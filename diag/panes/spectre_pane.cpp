/*
 * Draws the spectrum ring into the upper Doppler pane and moves a frozen view through it.
 * rawDrawTop is the draw function: while acquiring it adds the columns that came since its last
 * call, otherwise it draws a whole page from num_col_aff. The scroll functions go through
 * affSpectre, which computes the indices, stores the page start in num_col_aff and damages the
 * pane, so the picture itself follows in rawDrawTop. The live sweep keeps its place between draws
 * in pos_col_aff and last_col_drawn, and damage_spectre_ok tells whether its background is
 * painted.
 */
#include "diag/panes/spectre_pane.h"

#include <algorithm>

#include "common/display/envelope_trace.h"
#include "common/display/live_sweep.h"
#include "common/display/marker_trace.h"
#include "common/display/palette.h"
#include "common/display/palette_strip.h"
#include "common/display/spectre_image.h"
#include "common/processing/colonne_spectre.h"
#include "common/processing/index_catalogue.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/index_labels.h"
#include "diag/labels/param_labels.h"
#include "diag/processing/column_modem_params.h"
#include "diag/processing/column_processing.h"
#include "diag/processing/index_set.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/state/window_state.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_types.h"
#include "platform/gui/pt_widget.h"

int pos_col_aff = 0;
int damage_spectre_ok = 0;
int damage_modeM_ok = 0;

namespace {

// Held at 1 or more because it serves as divisor and loop step: 0 would divide by zero in
// drawSpectreAt and never advance the loops of displayDataAt.
int speed() { return std::max(speedDopp, 1); }
int toFlag(const ParamDop& p) { return p.type_probe == 2 ? 1 : 0; }

PtWidget_t* topPane() { return ApWidget("PtRawTopDopp"); }

void drawSpectreAt(int c, display::DrawPoint origin) {
  uint8_t* const* table = fftTimerStarted.load() == 1 ? bufferOrder : tab_ech_FFT;
  // An index outside the ring or an empty entry returns before the sweep position moves, so it
  // takes no pixel.
  if (c < 0 || c >= buff_spectre_length || !table[c]) return;
  const ParamDop& p = *currentParamDop();
  const int n = speed();
  // Taken before pos_col_aff advances, so the image, envelopes and markers of a drawn column share
  // one x.
  const display::DrawPoint at{origin.x + pos_col_aff, origin.y};
  // One column in n gets a pixel: at speed 4, columns 0, 4 and 8 stand side by side.
  if (c % n == 0) {
    pos_col_aff = pos_col_aff >= kPaneWidth ? 0 : pos_col_aff + 1;
    const auto* col = reinterpret_cast<const ColonneSpectre*>(table[c]);
    const uint16_t resol = col->w(colw::kResolution);
    traceSpectre(col->bins, resol, at, p.decalage, 0, 0);
    // Compared before resol_M1[0] is overwritten below, so the label is refreshed only when the
    // resolution changes.
    if (fftTimerStarted.load() == 1 && resol != resol_M1[0]) affResolDopp2(currentParamDop());
    resol_M1[0] = resol;
    if (p.indiceP == 1) traceEnveloppeRT(table, p.decalage, buff_spectre_length, c, at, courbeAff, n, 0, 0);
    if (p.indiceN == 1) traceEnveloppeNRT(table, p.decalage, buff_spectre_length, c, at, courbeAff, n, 0);
  }
  // Outside the step test: the marker tracers are also called for the columns that get no pixel.
  if (p.indiceP == 1) traceMarker(table, p.decalage, buff_spectre_length, c, at, n, 0, toFlag(p));
  if (p.indiceN == 1) traceMarkerN(table, p.decalage, buff_spectre_length, c, at, n, 0, toFlag(p));
}

// The last live column drawn. A sweep starts with column 0 of the ring, so
// a new one counts the ring's last column as drawn.
int last_col_drawn = -1;

// The live columns from the one after the last drawn up to num_col_aff_acq:
// pulses that came faster than the pane was drawn leave several to draw,
// each at its own sweep place.
void drawLiveColumns(display::DrawPoint origin) {
  // Read once, so the count, the columns drawn and the final mark agree even if the acquisition
  // moves on during the loop.
  const int target = num_col_aff_acq;
  const int count = liveColumnsBehind(last_col_drawn, target, buff_spectre_length);
  // Oldest first, because each drawn column advances the sweep: with target 10 and 3 columns
  // behind, 8, 9 and 10 are drawn in that order.
  for (int back = count - 1; back >= 0; --back) drawSpectreAt(ringColumnBefore(target, back, buff_spectre_length), origin);
  last_col_drawn = target;
}

void displayDataAt(int first, display::DrawPoint origin) {
  const ParamDop& p = *currentParamDop();
  const int n = speed();
  // One past the page's last column, cut at the ring's length: a page from 0 at speed 8 would
  // reach 6400, but a ring of 4000 stops it at 4000.
  const int end = std::min(getNumColEndPage(first) + 1, buff_spectre_length);
  // The image goes down first so that the lines traced afterwards lie on top of it.
  traceSpectreImg(bufferOrder, first, 0, n, buff_spectre_length, origin, kPaneWidth, 0);
  int x = origin.x;
  for (int k = first; k < end; k += n, ++x) {
    const auto* col = reinterpret_cast<const ColonneSpectre*>(bufferOrder[k]);
    // The loop header still advances x, so an empty entry leaves a gap and the later columns keep
    // their places.
    if (!col) continue;
    const uint16_t resol = col->w(colw::kResolution);
    // Columns before the first valid one hold no resolution.
    if (k < num_last_colonne) continue;
    // The page's first column and the first valid one get no line, since resol_M1[0] may still
    // hold the value of an earlier page or of the live sweep.
    if (flag_resol_monit_OK == 1 && k > std::max(first, num_last_colonne) && resol != resol_M1[0])
      showResolutionChange({x, origin.y});
    resol_M1[0] = resol;
    if (p.indiceP == 1) traceEnveloppeRT(bufferOrder, p.decalage, buff_spectre_length, k, {x, origin.y}, courbeAff, n, 0, 0);
    if (p.indiceN == 1) traceEnveloppeNRT(bufferOrder, p.decalage, buff_spectre_length, k, {x, origin.y}, courbeAff, n, 0);
  }
  // Markers take a second pass, so no envelope segment of a later column is traced over them.
  x = origin.x;
  for (int k = first; k < end; k += n, ++x) {
    if (p.indiceP == 1) traceMarker(bufferOrder, p.decalage, buff_spectre_length, k, {x, origin.y}, n, 0, toFlag(p));
    if (p.indiceN == 1) traceMarkerN(bufferOrder, p.decalage, buff_spectre_length, k, {x, origin.y}, n, 0, toFlag(p));
  }
}

display::DrawPoint originOf(PtWidget_t* w) {
  PhRect_t canvas;
  PtCalcCanvas(w, &canvas);
  return {canvas.ul.x, canvas.ul.y};
}

void afterScroll() {
  affSpeedDopp();
  affResolDopp2(currentParamDop());
}

}  // namespace

void damageWindowDoppler() {
  damage_spectre_ok = 0;
  damage_modeM_ok = 0;
}

void repaintDopplerPanes() {
  if (PtWidget_t* w = topPane()) PtDamageWidget(w);
  if (CurrentParamSpectre.modeM == 1)
    if (PtWidget_t* image = ApWidget("PtRawTrendModeM")) PtDamageWidget(image);
}

int getNumColBeginPage(int c) {
  // With 12000 columns at speed 2 the last full page starts at 10400, so a request for 11000 gives
  // 10400. With 4000 columns at speed 8 this is -2400, which the return raises to 0.
  const int last = buff_spectre_length - kPaneWidth * speed();
  if (c == -1 || c > last) c = last;
  // Not held at the first valid column: a vessel frozen before a full page
  // was acquired must end at the right edge, where the stored blocks are.
  return std::max(c, 0);
}

// Inclusive, and not limited to the ring; callers in this file cut it to the ring's length before
// indexing.
int getNumColEndPage(int first) { return speed() * kPaneWidth + first - 1; }

void rawDrawTop(PtWidget_t* w, PhTile_t* damage) {
  // Returns before PtClipAdd, so that each clip added below is matched by the PtClipRemove at the
  // end.
  if (flag_archive == 1 || flag_error_386 < 0) return;
  PhRect_t canvas;
  PtCalcCanvas(w, &canvas);
  PtClipAdd(w, &canvas);
  setPaletteSpectre(0);
  if (fftStarted.load() == 1 || fftTimerStarted.load() == 1) {
    // Only the first live draw paints the background. Doing it each time would wipe the swept
    // columns, as later calls draw just the new ones.
    if (damage_spectre_ok == 0) {
      PtSuperClassDraw(PtBasic, w, damage);
      damage_spectre_ok = 1;
      last_col_drawn = buff_spectre_length - 1;
    }
    drawLiveColumns({canvas.ul.x, canvas.ul.y});
  } else {
    // Cleared on a frozen draw so that the next acquisition starts on a fresh background.
    damage_spectre_ok = 0;
    PtSuperClassDraw(PtBasic, w, damage);
    displayDataAt(getNumColBeginPage(num_col_aff), {canvas.ul.x, canvas.ul.y});
  }
  PtClipRemove();
}

void drawSpectre(int c) {
  if (PtWidget_t* w = topPane()) drawSpectreAt(c, originOf(w));
}

int displayData(int c) {
  const int first = getNumColBeginPage(c);
  if (PtWidget_t* w = topPane()) displayDataAt(first, originOf(w));
  return first;
}

int affSpectre(int c) {
  const int first = getNumColBeginPage(c);
  ParamDop* p = currentParamDop();
  // Emptied before any column is processed, so nothing from the page shown before enters the new
  // indices.
  canalM1.calcul = CalculIndice{};
  canalM1.result = TraitementResult{};
  setindices(p);
  const int end = std::min(first + kPaneWidth * speed(), buff_spectre_length);
  // Runs from the first valid column, not from the page's own start: with 1000 valid and a page
  // from 5000 at speed 1, columns 1000 to 5799 are processed in order. If the page ends before the
  // first valid column, the loop does nothing.
  for (int k = std::min(num_last_colonne, end); k < end; ++k) {
    traitement(bufferOrder, k, 1);
    traitement(bufferOrder, k, -1);
  }
  displayIndexLabels(p);
  // Stored in its limited form before the pane is damaged, because rawDrawTop starts its page from
  // it.
  num_col_aff = first;
  if (PtWidget_t* w = topPane()) PtDamageWidget(w);
  // The page's last column carries the M-mode settings it was taken with;
  // the lower pane follows the page.
  const int last = std::min(getNumColEndPage(first), buff_spectre_length - 1);
  if (state_instrument != 2 && last >= 0 && bufferOrderModeM[last] && recupParamModeM(bufferOrderModeM[last], p) == 1)
    affParamDopp(p, 1);
  if (PtWidget_t* lower = ApWidget(CurrentParamSpectre.modeM == 1 ? "PtRawTrendModeM" : "PtRawBottomDopp"))
    PtDamageWidget(lower);
  return first;
}

void scrollRight(int n) {
  // May run past the ring's end; affSpectre brings it back to the last full page and stores that.
  num_col_aff += speed() * n;
  affSpectre(num_col_aff);
  afterScroll();
}

void scrollLeft(int n) {
  num_col_aff -= speed() * n;
  // Limited here, before affSpectre, because getNumColBeginPage takes -1 as a request for the last
  // page: scrolling left from 0 by one column would otherwise jump to the end.
  if (num_col_aff < num_last_colonne || num_col_aff < 0) num_col_aff = std::max(num_last_colonne, 0);
  affSpectre(num_col_aff);
  afterScroll();
}

void scrollHome() {
  affSpectre(std::max(num_last_colonne, 0));
  afterScroll();
}

void scrollEnd() {
  affSpectre(-1);
  afterScroll();
}

int on_destroyWindow(PtWidget_t*, void*, PtCallbackInfo_t*) {
  damage_spectre_ok = 0;
  if (CurrentParamSpectre.modeM == 1) damage_modeM_ok = 0;
  return Pt_CONTINUE;
}

void initSpectrePane() {
  // Widgets are looked up by name and skipped when not found, so this has to run once the window
  // exists for the bindings to take hold.
  if (PtWidget_t* window = ApWidget("doppler")) PtAddCallback(window, Pt_CB_DESTROYED, on_destroyWindow, nullptr);
  if (PtWidget_t* w = topPane()) PtSetResource(w, Pt_ARG_RAW_DRAW_F, &rawDrawTop, 0);
  if (PtWidget_t* w = ApWidget("PtRawPaletteSpectre")) PtSetResource(w, Pt_ARG_RAW_DRAW_F, &drawPalette, 0);
}
