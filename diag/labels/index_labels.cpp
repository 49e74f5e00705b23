/*
 * Writes index values into their labels and the index name and unit into the pane around each
 * label. displayIndice handles the live entries and displayIndiceImage the stored ones; both hold
 * the table numbers in range, choose between value, NC and dashes, and finish with
 * setIndexPaneCaption. displayIndicePN first computes the live entries again from the cursors,
 * then has displayIndexLabels show them.
 */
#include "diag/labels/index_labels.h"

#include <algorithm>
#include <cstdio>

#include "common/display/palette.h"
#include "common/processing/index_catalogue.h"
#include "common/processing/index_names.h"
#include "diag/processing/column_processing.h"
#include "diag/processing/index_set.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_types.h"
#include "platform/gui/pt_widget.h"

PtWidget_t* ptLabelIndice[6];
PtWidget_t* ptLabelIndiceN[6];
PtWidget_t* ptLabelIndiceVaV[6];
PtWidget_t* ptLabelIndiceVaVN[6];

namespace {

// The index's short name and unit as the title of the label's pane. A broken
// pane must not end an examination: report and go on.
int setIndexPaneCaption(PtWidget_t* label, int name, int unit, const char* format) {
  PtWidget_t* pane = PtWidgetParent(label);
  if (!pane) {
    std::puts("PtWidgetParent == NULL !!!");
    return -1;
  }
  // The name table itself may be null, so it is tested before the name is read.
  const char* shortName = pStr_IndiceShort ? pStr_IndiceShort[name] : nullptr;
  if (!shortName || !*shortName) {
    std::puts("error recup label name!!");
    return -1;
  }
  char caption[96];
  // The format has to take exactly two strings, name then unit; a caption over 95 characters is
  // cut.
  std::snprintf(caption, sizeof caption, format, shortName, list_unit[unit]);
  PtSetResource(pane, Pt_ARG_TITLE, caption, 0);
  return 0;
}

}  // namespace

int displayIndice(PtWidget_t* label, StructIndice* e, ParamDop* p, int direction, int cursor_mode) {
  if (!label || !e || !p) return -1;
  // A unit or name number outside its table falls back to a fixed row, so the lookups below stay
  // in bounds.
  const int unit = (e->unitNo >= 0 && e->unitNo < kNbIndexUnits) ? e->unitNo : 2;
  const int name = (e->nameNo >= 0 && e->nameNo < kNbIndexNames) ? e->nameNo : 0;
  char text[32];
  if (cursor_mode) {
    // Clears the flag in the live entry itself, so the entry stays invalid after the painting;
    // displayIndiceImage works on a local flag instead.
    if (direction == -1) e->valid = 0;
  } else if ((direction == 1 && p->indiceP == 0) || (direction == -1 && p->indiceN == 0)) {
    e->valid = 0;
  }
  // Tested before valid: an index that cursors cannot give shows NC even when its entry holds a
  // valid value.
  if (cursor_mode && direction == 1 && e->mark == 0)
    std::snprintf(text, sizeof text, "NC");
  else if (e->valid)
    std::snprintf(text, sizeof text, list_prec2[unit], double(e->value));
  else
    std::snprintf(text, sizeof text, "-----");
  PtSetResource(label, Pt_ARG_TEXT_STRING, text, 0);
  PtSetResource(label, Pt_ARG_COLOR, cursor_mode ? getColorRed() : 0x000000u, 0);
  return setIndexPaneCaption(label, name, unit, "%s (%s)");
}

int displayIndiceImage(PtWidget_t* label, const IndexSlot* slot, const ParamDop* p, int direction, int cursor_mode) {
  if (!label || !slot || !p) return -1;
  // The identifier is unsigned, so this one comparison also stops values such as 0xFFFFFFFF before
  // the catalogue is read.
  if (slot->id >= static_cast<uint32_t>(kNbIndices)) {
    std::printf("stored index %u has no catalogue row\n", slot->id);
    PtSetResource(label, Pt_ARG_TEXT_STRING, "---", 0);
    return -1;
  }
  const StructIndice& row = TabIndiceSRC[slot->id];
  const int unit = (row.unitNo >= 0 && row.unitNo < kNbIndexUnits) ? row.unitNo : 2;
  const int name = (row.nameNo >= 0 && row.nameNo < kNbIndexNames) ? row.nameNo : 0;
  bool valid = (direction == 1 ? slot->valid_p : slot->valid_n) != 0;
  // Every non-zero mode hides the reverse value, but NC and the red colour below are tied to mode
  // 1. In mode 2 an invalid forward value therefore shows black dashes.
  if (cursor_mode != 0) {
    if (direction == -1) valid = false;
  } else if ((direction == 1 && p->indiceP == 0) || (direction == -1 && p->indiceN == 0)) {
    valid = false;
  }
  char text[32];
  if (cursor_mode == 1 && direction == 1 && row.mark == 0)
    std::snprintf(text, sizeof text, "NC");
  else if (valid)
    std::snprintf(text, sizeof text, list_prec2[unit], double(direction == 1 ? slot->value_p : slot->value_n));
  else
    std::snprintf(text, sizeof text, "---");
  PtSetResource(label, Pt_ARG_TEXT_STRING, text, 0);
  PtSetResource(label, Pt_ARG_COLOR, cursor_mode == 1 ? getColorRed() : 0x000000u, 0);
  return setIndexPaneCaption(label, name, unit, "%s(%s)");
}

int boundCursorColumn(int c) {
  // With 12000 columns at speed 1 the bound is 11200: -1 and 11900 both give 11200, while 500 is
  // kept.
  const int bound = buff_spectre_length - std::max(speedDopp, 1) * 800;
  if (c == -1 || c > bound) c = bound;
  // The short ring at speed 8 holds less than a page: stay inside it.
  return std::max({c, num_last_colonne, 0});
}

void displayIndicePN(int column) {
  ParamDop* p = currentParamDop();
  // The channel's earlier results are cleared and setindices restarts the entries before the
  // cursor computation, so nothing from the previous column carries over.
  canalM1.calcul = CalculIndice{};
  canalM1.result = TraitementResult{};
  setindices(p);
  traitementCurseur(bufferOrder, boundCursorColumn(column));
  displayIndexLabels(p);
}

void displayIndexLabels(ParamDop* p) {
  for (int k = 0; k < 6; ++k) {
    displayIndice(ptLabelIndice[k], &TabIndice()[k], p, 1, p->mode_curseur);
    displayIndice(ptLabelIndiceN[k], &TabIndiceN()[k], p, -1, p->mode_curseur);
  }
}
