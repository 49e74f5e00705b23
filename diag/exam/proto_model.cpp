/*
 * Maintains the vessel list of an examination and the saved state of its archives. Vessel files
 * are numbered by list index, so inserting or deleting a vessel also renames the files of those
 * that move. Vessels of one base name are told apart by trailing plus signs, and left/right
 * partners hold plain pointers to each other that must be cleared before a vessel is freed. The
 * index queries go through currentExam, so they follow the archive examination while one is open.
 */
#include "diag/exam/proto_model.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "diag/exam/working_set.h"

Exam* proto_current = nullptr;
Exam* proto_Archive = nullptr;
int index_exam_current = 0;

int examSaved = STATE_NEVER_SAVED;
int snapshotSaved = STATE_NEVER_SAVED;
int playbackSaved = STATE_NEVER_SAVED;
char nameExamCurrent[20];
char nameEventCurrent[20];
char namePlaybackCurrent[20];
int flag_snapshot = 0;

Exam* currentExam() { return proto_Archive ? proto_Archive : proto_current; }

Vessel* currentVessel() {
  Exam* exam = currentExam();
  // The index is a separate global that can outlive a change of examination, so it is checked
  // against the current list each time.
  if (!exam || index_exam_current < 0 || index_exam_current >= static_cast<int>(exam->vessels.size())) return nullptr;
  return exam->vessels[static_cast<size_t>(index_exam_current)].get();
}

int sideOf(const Vaisseau& v) {
  if (v.side == 0) return SIDE_RIGHT;
  if (v.side > SIDE_NONE) return SIDE_NONE;
  return v.side;
}

// The length is bounded by the name field, so a name that fills it without a terminator is still
// read correctly. "MCA++" gives "MCA"; without a plus the whole name is kept.
std::string baseName(const char* name) {
  std::string s(name, strnlen(name, sizeof(Vaisseau::name)));
  return s.substr(0, s.find('+'));
}

namespace {

void setFileName(Vessel& vessel, int index) {
  std::snprintf(vessel.v.file_name, sizeof vessel.v.file_name, "%s", vesselFileName(index).c_str());
}

void syncCount(Exam* exam) { exam->head.nb_vaisseau = static_cast<uint32_t>(exam->vessels.size()); }

// Only the value 1 excludes a vessel. An excluded one stays in the list and keeps its index and
// file number.
bool shown(const Vessel& v) { return v.v.removed != 1; }

}  // namespace

// The caller owns the returned vessel until add_exam puts it into an examination.
Vessel* create_exam(const char* name, int side) {
  Vessel* vessel = new (std::nothrow) Vessel();
  if (!vessel) return nullptr;
  std::strncpy(vessel->v.name, name ? name : "", sizeof vessel->v.name);
  vessel->v.name[sizeof vessel->v.name - 1] = '\0';
  vessel->v.name_confirmed = 1;
  vessel->v.side = static_cast<uint16_t>(side);
  return vessel;
}

Exam* add_exam(Vessel* vessel, Exam* exam, int k) {
  const int count = static_cast<int>(exam->vessels.size());
  if (k < 0 || k > count) return nullptr;
  try {
    // Room is reserved before the vessel is wrapped in a unique_ptr, so the insert cannot fail for
    // lack of memory. On a nullptr return the vessel still belongs to the caller.
    exam->vessels.reserve(exam->vessels.size() + 1);
  } catch (const std::bad_alloc&) {
    std::printf("erreur realloc: %s\n", std::strerror(ENOMEM));
    return nullptr;
  }
  exam->vessels.insert(exam->vessels.begin() + k, std::unique_ptr<Vessel>(vessel));
  // Here count is still the old size. Inserting at 1 into three vessels renames entries 2 and 3,
  // then moves file 2 to 3 and file 1 to 2.
  for (int i = k + 1; i <= count; ++i) setFileName(*exam->vessels[i], i);
  // Top down, so no file is overwritten before it moved.
  for (int j = count; j >= k + 1; --j) renameFileVaisseau(j - 1, j);
  syncCount(exam);
  return exam;
}

Exam* del_vaisseau_lst(Exam* exam, int k) {
  const int count = static_cast<int>(exam->vessels.size());
  if (k < 0 || k >= count) return nullptr;
  Vessel* gone = exam->vessels[k].get();
  // The erase below frees the vessel, so every partner pointer to it has to go first.
  for (auto& other : exam->vessels)
    if (other->visavis == gone) other->visavis = nullptr;
  exam->vessels.erase(exam->vessels.begin() + k);
  // Bottom up, each file takes the name of the entry it moved to.
  for (int i = k; i < count - 1; ++i) {
    setFileName(*exam->vessels[i], i);
    renameFileVaisseau(i + 1, i);
  }
  syncCount(exam);
  // Keeps the index on the same vessel when an earlier one goes. When the indexed vessel itself is
  // deleted, the index then stands on its successor.
  if (k < index_exam_current) --index_exam_current;
  return exam;
}

// Numbers the matching vessels in list order: the first gets the bare base name, the second one
// plus, the third two. Excluded vessels and those of another side keep their names.
int renameAllSameVessel(Exam* exam, int k) {
  if (!exam || k < 0 || k >= static_cast<int>(exam->vessels.size())) return -1;
  const std::string base = baseName(exam->vessels[k]->v.name);
  const int side = sideOf(exam->vessels[k]->v);
  int met = 0;
  for (auto& vessel : exam->vessels) {
    if (baseName(vessel->v.name) != base) continue;
    // Pairing compares full names, which may change here, so pairs of this base name are dropped
    // on all sides. searchAllVisavis can build them again.
    vessel->visavis = nullptr;
    if (sideOf(vessel->v) != side || !shown(*vessel)) continue;
    std::string name = base + std::string(met, '+');
    // Leaves the last byte of the field for the terminator, at the cost of plus signs on a very
    // long name.
    if (name.size() >= sizeof vessel->v.name) name.resize(sizeof vessel->v.name - 1);
    std::memset(vessel->v.name, 0, sizeof vessel->v.name);
    std::memcpy(vessel->v.name, name.data(), name.size());
    ++met;
  }
  return met ? 0 : -1;
}

// Links both vessels to each other on the first match. Full names are compared, so MCA+ on the
// left pairs with MCA+ on the right and not with MCA.
Vessel* visavis(Exam* exam, Vessel* vessel) {
  vessel->visavis = nullptr;
  const int side = sideOf(vessel->v);
  for (auto& w : exam->vessels) {
    if (!shown(*w)) continue;
    const int ws = sideOf(w->v);
    if (ws == side || ws == SIDE_NONE) continue;
    if (std::strncmp(w->v.name, vessel->v.name, sizeof vessel->v.name) != 0) continue;
    vessel->visavis = w.get();
    w->visavis = vessel;
    break;
  }
  return vessel->visavis;
}

void searchAllVisavis(Exam* exam) {
  for (auto& vessel : exam->vessels) {
    if (!shown(*vessel) || sideOf(vessel->v) == SIDE_NONE) continue;
    // A partner that is still shown is kept; one that has been excluded is replaced by a new
    // search.
    if (vessel->visavis && shown(*vessel->visavis)) continue;
    visavis(exam, vessel.get());
  }
}

// Looser than visavis: only base names are compared, so MCA can find MCA+, and no pointer is
// changed.
int getNumPotentialVisavis(Exam* exam, const Vessel* vessel) {
  const std::string base = baseName(vessel->v.name);
  const int side = sideOf(vessel->v);
  for (size_t i = 0; i < exam->vessels.size(); ++i) {
    const Vessel& w = *exam->vessels[i];
    const int ws = sideOf(w.v);
    if (shown(w) && ws != side && ws != SIDE_NONE && baseName(w.v.name) == base)
      return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Calls test(vessel) from index `from` up to `to` (inclusive, clamped).
template <typename Test>
int firstIndex(int from, int to, Test test) {
  Exam* exam = currentExam();
  if (!exam) return -1;
  const int last = static_cast<int>(exam->vessels.size()) - 1;
  if (from < 0) from = 0;
  // Clamping lets callers pass 1 << 30 for "to the end". An empty list gives last = -1 and the
  // loop does not run.
  if (to > last) to = last;
  for (int i = from; i <= to; ++i)
    if (test(*exam->vessels[i])) return i;
  return -1;
}

}  // namespace

// Returns 1 or 0, not a count. Index k itself is included, and so are excluded vessels.
int getNbVesselAfter(int side, int k) {
  return firstIndex(k, 1 << 30, [&](const Vessel& w) { return sideOf(w.v) == side; }) >= 0;
}

int getNbSameVesselValidBefore(int side, int k) {
  return firstIndex(0, k, [&](const Vessel& w) { return shown(w) && sideOf(w.v) == side; }) >= 0;
}

int getIndexNextSameVessel(const char* name, int side, int k) {
  const std::string base = baseName(name);
  int i = firstIndex(k, 1 << 30, [&](const Vessel& w) {
    return shown(w) && sideOf(w.v) == side && baseName(w.v.name) == base;
  });
  // No match gives 0, the same value as a match at index 0.
  return i < 0 ? 0 : i;
}

// Counts excluded vessels too, which nameValidVesselExistAfter leaves out.
int nameVesselExistAfter(const char* name, int side, int k) {
  const std::string base = baseName(name);
  return firstIndex(k, 1 << 30, [&](const Vessel& w) {
           return sideOf(w.v) == side && baseName(w.v.name) == base;
         }) >= 0;
}

int nameValidVesselExistAfter(const char* name, int side, int k) {
  const std::string base = baseName(name);
  return firstIndex(k, 1 << 30, [&](const Vessel& w) {
           return shown(w) && sideOf(w.v) == side && baseName(w.v.name) == base;
         }) >= 0;
}

int getNbVesselDisplayed(Exam* exam) {
  int n = 0;
  for (auto& vessel : exam->vessels) n += shown(*vessel);
  std::printf("nb_vessel_displayed = %d\n", n);
  return n;
}

void freeProto(Exam* exam) {
  if (!exam) return;
  // The globals are cleared before the delete so that currentExam cannot return a freed
  // examination.
  if (proto_current == exam) proto_current = nullptr;
  if (proto_Archive == exam) proto_Archive = nullptr;
  delete exam;
}

void setSavedState(int kind, int state) {
  switch (kind) {
    case KIND_EXAM: examSaved = state; break;
    case KIND_SNAPSHOT: snapshotSaved = state; break;
    case KIND_FULL: playbackSaved = state; break;
    default: break;
  }
}

int getSavedState(int kind) {
  switch (kind) {
    case KIND_EXAM: return examSaved;
    case KIND_SNAPSHOT: return snapshotSaved;
    case KIND_FULL: return playbackSaved;
    default: return 0;
  }
}

// Only a saved state turns into modified; never saved stays as it is. The snapshot follows only
// while flag_snapshot is 1.
void setModifiedState() {
  if (playbackSaved == STATE_SAVED) playbackSaved = STATE_MODIFIED;
  if (examSaved == STATE_SAVED) examSaved = STATE_MODIFIED;
  if (flag_snapshot == 1 && snapshotSaved == STATE_SAVED) snapshotSaved = STATE_MODIFIED;
}

namespace {
char* nameOfKind(int kind) {
  switch (kind) {
    case KIND_EXAM: return nameExamCurrent;
    case KIND_SNAPSHOT: return nameEventCurrent;
    case KIND_FULL: return namePlaybackCurrent;
    default: return nullptr;
  }
}
}  // namespace

void saveCurrentNameArchive(int kind, const char* name) {
  char* dest = nameOfKind(kind);
  if (!dest) return;
  // One size serves all three names because the buffers are all 20 bytes; longer names are cut to
  // 19 characters.
  std::snprintf(dest, sizeof nameExamCurrent, "%s", name);
}

// The caller's buffer must hold 20 bytes. An unknown kind gives "none".
void getCurrentNameArchive(int kind, char* buffer) {
  const char* name = nameOfKind(kind);
  std::snprintf(buffer, sizeof nameExamCurrent, "%s", name ? name : "none");
}
