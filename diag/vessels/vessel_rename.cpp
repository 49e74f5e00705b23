#include "diag/vessels/vessel_rename.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/records/name_field.h"
#include "diag/exam/vessel_order.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/labels/flow_messages.h"
#include "diag/labels/param_labels.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/ap_runtime.h"

namespace {

enum class Partner { None, Follow, Unlink };

std::string nameOf(const Vaisseau& v) { return std::string(v.name, strnlen(v.name, sizeof v.name)); }
void setName(Vaisseau& v, const std::string& name) { copyNameField(v.name, sizeof v.name, name); }
// Two sides clash when equal or when either is none.
bool clashesBySide(int a, int b) { return a == SIDE_NONE || b == SIDE_NONE || a == b; }

int indexOf(const Exam* exam, const Vessel* vessel) {
  for (size_t i = 0; i < exam->vessels.size(); ++i)
    if (exam->vessels[i].get() == vessel) return static_cast<int>(i);
  return -1;
}

// The candidate with one "+" per vessel it clashes with: a vessel other than
// those being renamed with exactly that name, on the new side or with no
// side, or any side when the new one is none. Empty when the name field
// cannot hold it with its terminating zero.
std::string uniqueName(const Exam* exam, std::string candidate, int side, const Vessel* self,
                       const Vessel* partner) {
  auto clashes = [&](const std::string& name) {
    for (const auto& w : exam->vessels)
      if (w.get() != self && w.get() != partner && nameOf(w->v) == name && clashesBySide(sideOf(w->v), side))
        return true;
    return false;
  };
  while (clashes(candidate)) {
    if (candidate.size() + 1 >= sizeof(Vaisseau::name)) return {};
    candidate += '+';
  }
  return candidate;
}


// The shown vessels of one base name and side take "+" counts in
// examination order, each the next count no other shown vessel holds by the
// side rule (a vessel with no side clashes with every side); vessels left out
// of the review count for nothing, as in the other list operations.
void renumberGroup(Exam* exam, const std::string& base, int side) {
  auto inGroup = [&](const Vessel& w) { return w.v.removed != 1 && sideOf(w.v) == side && baseName(w.v.name) == base; };
  auto heldOutside = [&](const std::string& name) {
    for (const auto& w : exam->vessels)
      if (w->v.removed != 1 && !inGroup(*w) && nameOf(w->v) == name && clashesBySide(sideOf(w->v), side))
        return true;
    return false;
  };
  size_t plus = 0;
  for (auto& w : exam->vessels) {
    if (!inGroup(*w)) continue;
    while (heldOutside(base + std::string(plus, '+'))) ++plus;
    if (base.size() + plus >= sizeof(Vaisseau::name)) break;  // no room: the rest keep their names
    setName(w->v, base + std::string(plus, '+'));
    ++plus;
  }
}

// Every vessel of the two base names is numbered again and looks for its
// partner again.
void renumberAndPair(Exam* exam, const std::string& old_base, const std::string& new_base) {
  for (const std::string& base : {old_base, new_base}) {
    for (auto& w : exam->vessels)
      if (baseName(w->v.name) == base) w->visavis = nullptr;
    for (int side : {SIDE_RIGHT, SIDE_LEFT, SIDE_NONE}) renumberGroup(exam, base, side);
  }
  searchAllVisavis(exam);
}

// The partner's vessel file goes with it; the following ones move down.
void deletePartner(Exam* exam, Vessel* partner) {
  const int p = indexOf(exam, partner);
  if (p < 0) return;
  std::remove(vesselFilePath(vesselFileName(p)).c_str());
  del_vaisseau_lst(exam, p);
}

}  // namespace

int renameVessel(Exam* exam, int k, const char* text, int side) {
  if (!exam || k < 0 || k >= static_cast<int>(exam->vessels.size())) return -1;
  Vessel* vessel = exam->vessels[static_cast<size_t>(k)].get();
  char field[sizeof(Vaisseau::name)];
  copyNameField(field, sizeof field, text ? text : "");
  const std::string name = field;
  if (name.empty()) return -1;
  if (side < SIDE_RIGHT || side > SIDE_NONE) side = SIDE_NONE;

  Partner partner = Partner::None;
  const int old_side = sideOf(vessel->v);
  const std::string old_base = baseName(vessel->v.name);
  if (vessel->visavis && old_side != SIDE_NONE) {
    if (side == old_side && name == nameOf(vessel->v)) return -1;
    switch (launchMsgVisavis(side == SIDE_NONE)) {
      case 1: partner = Partner::Follow; break;
      case 2: partner = Partner::Unlink; break;
      default: return -1;
    }
  }
  // Yes erases the partner's name: it never makes the new name clash.
  Vessel* pair = vessel->visavis;
  const std::string unique = uniqueName(exam, name, side, vessel, partner == Partner::Follow ? pair : nullptr);
  if (unique.empty()) return -1;

  if (partner == Partner::Unlink) {
    pair->visavis = nullptr;
    vessel->visavis = nullptr;
  }
  setName(vessel->v, unique);
  vessel->v.side = static_cast<uint16_t>(side);
  if (partner == Partner::Follow) {
    vessel->visavis = nullptr;
    pair->visavis = nullptr;
    if (side == SIDE_NONE) {
      deletePartner(exam, pair);
    } else {
      setName(pair->v, unique);
      pair->v.side = side == SIDE_RIGHT ? SIDE_LEFT : SIDE_RIGHT;
    }
  }
  renumberAndPair(exam, old_base, baseName(vessel->v.name));
  setVessalInOrderPreview(exam);
  setModifiedState();
  std::printf("vessel name = %s, side:%d\n", vessel->v.name, side);
  if (exam == currentExam() && indexOf(exam, vessel) == index_exam_current) {
    affVesselName(vessel->v.name, ApWidget("PtLabelVaisseauDopp"));
    affVesselSide(vessel->v.side, ApWidget("PtLabelSideDopp"));
  }
  // Names and vessel files may have moved; a reviewed archive keeps its own.
  if (exam == proto_current) saveRestoreProto(exam);
  return 0;
}
