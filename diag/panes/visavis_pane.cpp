/*
 * Draws the stored spectrum of the vessel paired with the current one in the lower Doppler pane,
 * and shows that vessel's stored indices beside it. rawDrawBotDopp is the pane's draw function: it
 * follows the current vessel's visavis link and fills the pane with a plain colour when there is
 * no acquired partner. affVisavis draws a vessel given by the caller at once, through the same two
 * helpers.
 */
#include "diag/panes/visavis_pane.h"

#include <algorithm>
#include <vector>

#include "common/display/palette.h"
#include "common/display/spectre_image.h"
#include "common/display/stored_trace.h"
#include "diag/exam/proto_model.h"
#include "diag/labels/index_labels.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

namespace {

PtWidget_t* bottomPane() { return ApWidget("PtRawBottomDopp"); }

// A block that holds a column: its spectrum bytes carry at least the zero
// line. Blocks before the first acquired column, and those an examination
// file does not keep, are empty.
bool hasColumn(const SpectrumBlock& b) {
  // The 128 words are the 256 spectrum bytes, and a single non-zero one is enough.
  return std::any_of(b.w, b.w + 128, [](uint16_t x) { return x != 0; });
}

void affVisavisAt(Vessel* vessel, display::DrawPoint origin) {
  // The loops below index NB_BLOCKS_VESSEL blocks, so a vessel with fewer is not drawn at all.
  if (vessel->blocks.size() < static_cast<size_t>(NB_BLOCKS_VESSEL)) return;
  std::vector<uint8_t*> table(NB_BLOCKS_VESSEL);
  // The table points into the vessel's own blocks without copying them, so they must not be
  // resized while the tracers run.
  for (int i = 0; i < NB_BLOCKS_VESSEL; ++i) table[i] = reinterpret_cast<uint8_t*>(vessel->blocks[i].w);
  const ParamDop& p = vessel->param;
  const int b = p.decalage;
  traceSpectreImgDIAG(table.data(), 0, 0, NB_BLOCKS_VESSEL, origin, NB_BLOCKS_VESSEL, 0);
  // A change of resolution is looked for between blocks that hold columns.
  int resol = -1;
  for (int i = 0; i < NB_BLOCKS_VESSEL; ++i) {
    const display::DrawPoint at{origin.x + i, origin.y};
    if (!hasColumn(vessel->blocks[i])) {
      // Forgets the resolution across a gap: 5, an empty block, then 6 draws no line, while 5
      // directly followed by 6 draws one at the second block.
      resol = -1;
      continue;
    }
    const int r = vessel->blocks[i].w[colw::kResolution];
    if (flag_resol_monit_OK == 1 && resol >= 0 && r != resol) showResolutionChange(at);
    resol = r;
    if (p.indiceP == 1) traceEnveloppeImagePres(table.data(), p.courbe_aff, b, i, at, 0, 0);
    if (p.indiceN == 1) traceEnveloppeImagePresN(table.data(), p.courbe_aff, b, i, at, 0, 0);
  }
  // Traced after the loop, so the markers lie over the envelopes of all the columns.
  if (p.indiceP == 1) traceMarkerImagePres(table.data(), b, origin, 0, 0);
  if (p.indiceN == 1) traceMarkerImagePresN(table.data(), b, origin, 0, 0);
}

// The partner's six stored values of both directions in its index panes.
void showVisavisIndices(Vessel* vessel) {
  const ParamDop& p = vessel->param;
  for (int k = 0; k < 6; ++k) {
    // Both directions read the same p.indice[k]; the 1 or -1 argument tells which one goes to the
    // label.
    displayIndiceImage(ptLabelIndiceVaV[k], &p.indice[k], &p, 1, p.mode_curseur);
    displayIndiceImage(ptLabelIndiceVaVN[k], &p.indice[k], &p, -1, p.mode_curseur);
  }
}

}  // namespace

void rawDrawBotDopp(PtWidget_t* w, PhTile_t* damage) {
  // Leaves before the clip is added; both branches below reach PtClipRemove, which keeps the two
  // calls paired.
  if (flag_archive == 1) return;
  PhRect_t canvas;
  PtCalcCanvas(w, &canvas);
  PtClipAdd(w, &canvas);
  setPaletteSpectre(0);
  Vessel* current = currentVessel();
  Vessel* other = current ? current->visavis : nullptr;
  // No current vessel, no partner and a partner not yet acquired all lead to the plain fill.
  if (other && other->v.acquired == 1) {
    PtSuperClassDraw(PtBasic, w, damage);
    affVisavisAt(other, {canvas.ul.x, canvas.ul.y});
    showVisavisIndices(other);
  } else {
    PgSetFillColor(kColorNoVisavis);
    // Covers the whole canvas, so the image of an earlier partner does not stay on the screen.
    PgDrawRect(&canvas, Pg_DRAW_FILL);
  }
  PtClipRemove();
}

void affVisavis(Vessel* vessel) {
  PtWidget_t* w = bottomPane();
  // Unlike rawDrawBotDopp, this does not look at v.acquired and sets neither palette nor clip; the
  // choice of vessel is the caller's.
  if (!w || !vessel) return;
  PhRect_t canvas;
  PtCalcCanvas(w, &canvas);
  affVisavisAt(vessel, {canvas.ul.x, canvas.ul.y});
  showVisavisIndices(vessel);
}

void initVisavisPane() {
  if (PtWidget_t* w = bottomPane()) PtSetResource(w, Pt_ARG_RAW_DRAW_F, &rawDrawBotDopp, 0);
}
