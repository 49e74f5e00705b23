#include "diag/pages/review_pane_draw.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/dialogs/widget_text.h"
#include "common/display/palette.h"
#include "common/display/spectre_image.h"
#include "common/display/stored_trace.h"
#include "common/processing/colonne_spectre.h"
#include "devlib/board_tables.h"
#include "diag/labels/param_labels.h"
#include "diag/pages/page_background.h"
#include "diag/pages/pane_widgets.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

namespace {

// A block that holds a column; the blocks before the first acquired column
// (and those an examination file does not keep) are all zero.
bool holdsColumn(const SpectrumBlock& b) {
  return std::any_of(b.w, b.w + 128, [](uint16_t x) { return x != 0; });
}

}  // namespace

void drawStoredVesselPane(const Vessel& vessel, display::DrawPoint origin, int white) {
  if (vessel.v.acquired != 1 || vessel.blocks.size() < static_cast<size_t>(NB_BLOCKS_VESSEL)) return;
  // The tracers take the table as the rings hold it; they only read.
  std::vector<uint8_t*> table(NB_BLOCKS_VESSEL);
  for (int i = 0; i < NB_BLOCKS_VESSEL; ++i)
    table[i] = reinterpret_cast<uint8_t*>(const_cast<uint16_t*>(vessel.blocks[i].w));
  const ParamDop& p = vessel.param;
  const int b = p.decalage;
  traceSpectreImgDIAG(table.data(), FIRST_BLOCK_STORED, 0, NB_BLOCKS_VESSEL, origin, NB_BLOCKS_STORED, 1);
  // The remembered resolution starts at the first block holding a column:
  // the first block's byte 270 is an envelope word, not a resolution.
  int resol = -1;
  int n = 0;
  for (int i = FIRST_BLOCK_STORED; i < NB_BLOCKS_VESSEL; i += 2, ++n) {
    const SpectrumBlock& block = vessel.blocks[static_cast<size_t>(i)];
    if (holdsColumn(block)) {
      const int r = block.w[colw::kResolution];
      // The image advances one pixel per two columns: so does the line.
      if (flag_resol_monit_OK == 1 && resol >= 0 && r != resol)
        showResolutionChange({origin.x + (i - FIRST_BLOCK_STORED) / 2, origin.y});
      resol = r;
    }
    const display::DrawPoint at{origin.x + n, origin.y};
    if (p.indiceP == 1) traceEnveloppeImagePres(table.data(), p.courbe_aff, b, i, at, white, 1);
    if (p.indiceN == 1) traceEnveloppeImagePresN(table.data(), p.courbe_aff, b, i, at, white, 1);
  }
  if (p.indiceP == 1) traceMarkerImagePres(table.data(), b, origin, 1, 1);
  if (p.indiceN == 1) traceMarkerImagePresN(table.data(), b, origin, 1, 1);
}

void drawBufferP(PtWidget_t* widget, PhTile_t* damage) {
  PtSuperClassDraw(PtBasic, widget, damage);
  int slot = -1;
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (ptRawAffV[s] == widget) {
      slot = s;
      break;
    }
  if (slot < 0) {
    std::printf("Error nb widget out of limit\n");
    return;
  }
  Vessel* vessel = listVinOrder[slot];
  if (!vessel) return;
  const int white = reviewWhiteBackground();
  // The spectrum's ground follows the background, as on the printed page.
  setPaletteSpectre(white);
  PhRect_t canvas;
  PtCalcCanvas(widget, &canvas);
  PtClipAdd(widget, &canvas);
  drawStoredVesselPane(*vessel, {canvas.ul.x, canvas.ul.y}, white);
  PtClipRemove();
}

void affSpeedLabels(const Vessel& vessel, PtWidget_t* div10, PtWidget_t* div20) {
  static const char* const k10[] = {"1s", "2s", "4s", "8s"};
  static const char* const k20[] = {"2s", "4s", "8s", "16s"};
  const int code = vessel.param.speed;
  if (code % 10 != 0 || code < 0 || code > 30) return;
  setText(div10, k10[code / 10]);
  setText(div20, k20[code / 10]);
}

void affSpeedP(const Vessel& vessel, int slot) {
  affSpeedLabels(vessel, ptLabelEchTpsP10Div[slot], ptLabelEchTpsP20Div[slot]);
}

void affSigneP(const Vessel& vessel, int slot) { affSigne(vessel.param.signe, ptLabelSignPPlus[slot]); }

void speedCursorText(const ParamDop& p, int b, char* out, int size) {
  const char* format;
  const char* unit;
  const float step = scaleStep(&p, p.resolcode, &format, &unit);
  std::snprintf(out, static_cast<size_t>(size), format, (b - p.decalage) * step);
}
