/*
 * Builds the recap table's texts from the index catalogue and the vessels' records, then writes
 * them to labels. The first filled slot fixes the columns: its six index ids give the titles, and
 * outside cursor mode recapCell shows a value only if the vessel's id matches the title's. Ids and
 * unit classes are range-checked before they index a table, so an unknown one ends in an empty
 * title or a fallback format.
 */
#include "diag/pages/recap_cells.h"

#include <cstdio>

#include "common/dialogs/widget_text.h"
#include "common/display/palette.h"
#include "common/processing/index_catalogue.h"
#include "common/processing/index_names.h"
#include "common/records/probe_physics.h"
#include "diag/exam/vessel_order.h"
#include "diag/labels/param_labels.h"
#include "platform/gui/photon.h"

namespace {

constexpr const char* kNone = "---";

// The id is unsigned, so one comparison covers both ends: a stored -1 becomes a huge number and
// gives null.
const StructIndice* catalogueEntry(uint32_t id) { return id < static_cast<uint32_t>(kNbIndices) ? &TabIndiceSRC[id] : nullptr; }

// Gives -1 for an unknown index or a unit number outside the unit tables; format then falls back
// to one decimal.
int unitClassOf(uint32_t id) {
  const StructIndice* e = catalogueEntry(id);
  return e && e->unitNo >= 0 && e->unitNo < kNbIndexUnits ? e->unitNo : -1;
}

// Velocities and frequencies carry the flow direction's sign.
bool signedClass(int unit_class) { return unit_class == 0 || unit_class == 1; }

std::string format(int unit_class, float value) {
  char text[32];
  std::snprintf(text, sizeof text, unit_class >= 0 ? list_prec2[unit_class] : "%1.1f", static_cast<double>(value));
  return text;
}

// One direction's part: the value signed for the direction, "---" when not
// valid, "NC" when the index is not the header's.
std::string part(float value, bool negate, uint32_t valid, uint32_t id, uint32_t header_id, int unit_class) {
  // Tested before validity, so a different index reads "NC" even when its value is not valid.
  if (id != header_id) return "NC";
  if (!valid) return kNone;
  // Zero is left alone because its negative, -0.0, would print with a minus sign.
  if (negate && signedClass(unit_class) && value != 0.0f) value = -value;
  return format(unit_class, value);
}

}  // namespace

std::string recapUnitLabel(int unit_class) {
  if (unit_class < 0 || unit_class >= kNbIndexUnits) return "";
  const std::string label = std::string("(") + list_unit[unit_class] + ")";
  // A unit that is a single space would show as "( )" and counts as no unit.
  return label == "( )" ? "" : label;
}

RecapTitle recapTitle(uint32_t id) {
  const StructIndice* e = catalogueEntry(id);
  RecapTitle t;
  if (e && e->nameNo >= 0 && e->nameNo < kNbIndexNames) t.name = pStr_IndiceShort[e->nameNo];
  if (e) t.unit = recapUnitLabel(e->unitNo);
  return t;
}

std::string recapVesselText(const char* name) {
  std::string out;
  bool start = true;
  for (const char* c = name; *c && out.size() < 6; ++c) {
    // "Left Common Carotid" gives "LCC": a space arms the next letter, so a run of spaces acts as
    // one.
    if (*c == ' ') start = true;
    else if (start) out += *c, start = false;
  }
  return out;
}

std::string recapDepthText(const ParamDop& p) { return depthText(p, ""); }

RecapCell recapCell(const ParamDop& p, const IndexSlot& slot, uint32_t header_id) {
  const int unit_class = unitClassOf(slot.id);
  // This text stays when neither direction is displayed.
  RecapCell cell{kNone, "arial12", false};
  const bool forward = p.indiceP != 0, reverse = p.indiceN != 0;
  std::string a, b;
  // signe 1 negates the forward value and signe 0 the reverse one, so a pair of positive values
  // shows opposite signs: 60 and 20 with signe 0 give 60 and -20.
  if (forward) a = part(slot.value_p, p.signe == 1, slot.valid_p, slot.id, header_id, unit_class);
  if (reverse) b = part(slot.value_n, p.signe == 0, slot.valid_n, slot.id, header_id, unit_class);
  if (forward && reverse) cell = {a + "/" + b, "arial09", false};
  else if (forward) cell.text = a;
  else if (reverse) cell.text = b;
  // Cursor mode replaces the cell built above. It uses the forward slot value alone and does not
  // compare the id with the header's; the sign is turned only when the forward direction is
  // displayed.
  if (p.mode_curseur == 1) {
    // As the vessel's pane shows it: an index the cursors do not give is
    // "NC", one they gave no value for "---" (its stored value is stale).
    const StructIndice* e = catalogueEntry(slot.id);
    float value = slot.value_p;
    if (forward && p.signe == 1 && signedClass(unit_class) && value != 0.0f) value = -value;
    const std::string text = !e || e->mark == 0 ? "NC" : slot.valid_p ? format(unit_class, value) : kNone;
    cell = {text, "arial12", true};
  }
  return cell;
}

void fillRecapLabels(const std::function<void(int, const RecapTitle&)>& setTitle, PtWidget_t* const name[],
                     PtWidget_t* const depth[], PtWidget_t* const value[][6]) {
  // The slot list may have gaps, so the header vessel is the first non-null one. With an empty
  // list nothing is written, not even the titles.
  int first = -1;
  for (int s = 0; s < NB_SLOTS_PREVIEW && first < 0; ++s)
    if (listVinOrder[s]) first = s;
  if (first < 0) return;
  std::printf("premier vaisseau non NULL : %d\n", first);
  const ParamDop& head = listVinOrder[first]->param;
  for (int k = 0; k < 6; ++k) setTitle(k, recapTitle(head.indice[k].id));
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s) {
    const Vessel* v = listVinOrder[s];
    if (!v) continue;
    const ParamDop& p = v->param;
    setText(name[s], recapVesselText(v->v.name));
    setText(depth[s], recapDepthText(p));
    for (int k = 0; k < 6; ++k) {
      PtWidget_t* w = value[s][k];
      if (!w) continue;
      // The header vessel passes through here too, and its ids match by definition.
      const RecapCell cell = recapCell(p, p.indice[k], head.indice[k].id);
      PtSetResource(w, Pt_ARG_TEXT_STRING, cell.text.c_str(), 0);
      PtSetResource(w, Pt_ARG_TEXT_FONT, cell.font.c_str(), 0);
      // The colour is set on each fill, so a label that was red goes back to black when its cell
      // no longer is.
      PtSetResource(w, Pt_ARG_COLOR, cell.red ? getColorRed() : 0x000000u, 0);
    }
  }
}
