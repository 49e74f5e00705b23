/*
 * Changes an examination's vessel list, then brings names, partners and the restore copy back into
 * step with it. Each list operation returns -1 for a null exam or an index outside the list before
 * touching anything. An added vessel is put in on trial and taken out again if the preview cannot
 * place it, while a removal is refused up front when at most one vessel is shown. Names are
 * settled before partners are searched, and a restore copy is written after both.
 */
#include "diag/vessels/vessel_list.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diag/exam/proto_model.h"
#include "diag/exam/vessel_order.h"
#include "diag/files/exam_file.h"
#include "diag/files/settings.h"
#include "diag/labels/flow_messages.h"
#include "diag/labels/param_labels.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/pt_types.h"

namespace {

bool shown(const Vessel& v) { return v.v.removed != 1; }

int shownCount(const Exam* exam) {
  int n = 0;
  for (const auto& v : exam->vessels) n += shown(*v);
  return n;
}

// Works on a copy, so the source vessel keeps its own indices valid.
ParamDop settingsWithoutIndices(const ParamDop& source) {
  ParamDop p = source;
  for (IndexSlot& slot : p.indice) slot.valid_n = slot.valid_p = 0;
  return p;
}

// Same-name vessels of one side are numbered again (MCA, MCA+, ...) and
// every vessel looks for its partner again.
void renameAndPair(Exam* exam, const std::string& base, int side) {
  // One member of the group is enough to start the numbering, hence the break; after a deletion
  // none may be left, and then only the partner search runs.
  for (size_t i = 0; i < exam->vessels.size(); ++i) {
    const Vaisseau& v = exam->vessels[i]->v;
    if (baseName(v.name) == base && sideOf(v) == side) {
      renameAllSameVessel(exam, static_cast<int>(i));
      break;
    }
  }
  searchAllVisavis(exam);
}

// A reviewed archive has no restore copy of its own.
void rewriteRestoreCopy(Exam* exam) {
  if (mode_archive != 2 && exam == proto_current) saveRestoreProto(exam);
}

std::vector<std::string> namesOf(const Exam* exam) {
  std::vector<std::string> names;
  for (const auto& v : exam->vessels) names.emplace_back(v->v.name, strnlen(v->v.name, sizeof v->v.name));
  return names;
}

// Takes the new vessel at index k back out when the review cannot place it;
// the other vessels get their names and partners back.
int keepIfPlaced(Exam* exam, int k, const std::vector<std::string>& names) {
  if (setVessalInOrderPreview(exam) >= 0) return 0;
  std::printf("delete vessel\n");
  del_vaisseau_lst(exam, k);
  // With the new vessel gone, position i again matches the i-th name saved before the insertion.
  // The field is zeroed first because a shorter old name, say MCA over MCA+, would otherwise leave
  // the plus behind.
  for (size_t i = 0; i < exam->vessels.size() && i < names.size(); ++i) {
    char* name = exam->vessels[i]->v.name;
    std::memset(name, 0, sizeof exam->vessels[i]->v.name);
    std::memcpy(name, names[i].data(), names[i].size());
  }
  for (auto& v : exam->vessels) v->visavis = nullptr;
  searchAllVisavis(exam);
  setVessalInOrderPreview(exam);
  std::printf("delete OK\n");
  return -1;
}

// The first shown vessel at or after k, else the first shown one.
int nextShown(const Exam* exam, int k) {
  const int n = static_cast<int>(exam->vessels.size());
  for (int i = 0; i < n; ++i) {
    // The modulo wraps past the end and also accepts k equal to the size: with 4 vessels, k = 3
    // and only vessel 1 shown, it visits 3, 0, 1 and returns 1.
    const int j = (k + i) % n;
    if (shown(*exam->vessels[static_cast<size_t>(j)])) return j;
  }
  return 0;
}

bool refuseLastShown(const Exam* exam, const char* line) {
  if (shownCount(exam) > 1) return false;
  std::printf("%s\n", line);
  launchMsgUnableToDeleteVessel();
  return true;
}

}  // namespace

int addVaisseauIP(Exam* exam, int k) {
  if (!exam || k < 0 || k >= static_cast<int>(exam->vessels.size())) return -1;
  const Vessel& current = *exam->vessels[static_cast<size_t>(k)];
  // A temporary name that may already exist: repeating MCA in MCA, MCA+ inserts a second MCA+, and
  // renameAndPair then numbers the three MCA, MCA+, MCA++.
  const std::string name = std::string(current.v.name, strnlen(current.v.name, sizeof current.v.name)) + "+";
  const int side = sideOf(current.v);
  Vessel* added = create_exam(name.c_str(), side);
  if (!added) return -1;
  added->param = settingsWithoutIndices(current.param);
  // Must be taken before add_exam, since keepIfPlaced matches it by position against the list
  // without the new vessel.
  const std::vector<std::string> names = namesOf(exam);
  if (!add_exam(added, exam, k + 1)) {
    delete added;
    return -1;
  }
  const std::string base = baseName(added->v.name);
  renameAndPair(exam, base, side);
  if (keepIfPlaced(exam, k + 1, names) != 0) return -1;
  // The files after the new vessel now carry other numbers.
  rewriteRestoreCopy(exam);
  return 0;
}

int addVaisseauHP(Exam* exam, int k) {
  if (!exam || k < 0 || k >= static_cast<int>(exam->vessels.size())) return -1;
  Vessel* added = create_exam(label_no_name_vessel, SIDE_NONE);
  if (!added) return -1;
  added->param = settingsWithoutIndices(exam->vessels[static_cast<size_t>(k)]->param);
  added->v.name_confirmed = 1;
  const std::vector<std::string> names = namesOf(exam);
  // Appending leaves the index of each existing vessel as it was; last is also where keepIfPlaced
  // finds the new one if it has to go.
  const int last = static_cast<int>(exam->vessels.size());
  if (!add_exam(added, exam, last)) {
    delete added;
    return -1;
  }
  searchAllVisavis(exam);
  return keepIfPlaced(exam, last, names);
}

int deleteVessel(Exam* exam, int k) {
  if (!exam || k < 0 || k >= static_cast<int>(exam->vessels.size())) return -1;
  if (refuseLastShown(exam, "un seul vaisseau restant !!! --> interdiction suppression...")) return -1;
  const Vaisseau& gone = exam->vessels[static_cast<size_t>(k)]->v;
  // Base name and side are copied out now because gone refers into the vessel that the deletion
  // takes away.
  const std::string base = baseName(gone.name);
  const int side = sideOf(gone);
  del_vaisseau_lst(exam, k);
  renameAndPair(exam, base, side);
  rewriteRestoreCopy(exam);
  return nextShown(exam, k >= static_cast<int>(exam->vessels.size()) ? 0 : k);
}

int leaveVesselOut(Exam* exam, int k) {
  if (!exam || k < 0 || k >= static_cast<int>(exam->vessels.size())) return -1;
  if (refuseLastShown(exam, "un seul vaisseau restant affiche dans preview!!! --> interdiction suppression..."))
    return -1;
  Vessel* vessel = exam->vessels[static_cast<size_t>(k)].get();
  vessel->v.removed = 1;
  // The back link is cut only if it still points here, so a partner already paired with another
  // vessel is left alone.
  if (vessel->visavis && vessel->visavis->visavis == vessel) vessel->visavis->visavis = nullptr;
  vessel->visavis = nullptr;
  renameAndPair(exam, baseName(vessel->v.name), sideOf(vessel->v));
  rewriteRestoreCopy(exam);
  return nextShown(exam, k + 1);
}

int on_selectVesselPrint(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* toggle = widget ? widget : ApWidget("PtToggleButtonPrintVessel");
  Exam* exam = currentExam();
  const int k = index_exam_current;
  if (!toggle || !exam || k < 0 || k >= static_cast<int>(exam->vessels.size())) return Pt_CONTINUE;
  const bool exclude = (PtWidgetFlags(toggle) & Pt_SET) != 0;
  Vessel* vessel = exam->vessels[static_cast<size_t>(k)].get();
  if (exclude && vessel->v.removed != 1 && shownCount(exam) < 2) {
    // The review keeps at least one vessel.
    std::printf("un seul vaisseau restant affiche dans preview!!! --> interdiction suppression...\n");
    // The toggle is already set at this point; the Pt_SET mask clears that bit alone, so the
    // button matches the unchanged vessel.
    PtSetResource(toggle, Pt_ARG_FLAGS, 0L, Pt_SET);
    return Pt_CONTINUE;
  }
  vessel->v.removed = exclude ? 1 : 0;
  renameAndPair(exam, baseName(vessel->v.name), sideOf(vessel->v));
  rewriteRestoreCopy(exam);
  affModePrintVessel(vessel->v.removed);
  affVesselName(vessel->v.name, ApWidget("PtLabelVaisseauDopp"));
  setModifiedState();
  return Pt_CONTINUE;
}
