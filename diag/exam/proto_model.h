// The examination in memory: a header that owns its vessels, each vessel with
// its settings record and, once acquired, its block table. The operations on
// the vessel list (insert, delete with renumbering of the vessel files,
// repeated-vessel naming, left/right pairing, queries) and the saved states.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/records/proto_records.h"

// A vessel in memory: the stored record plus what its pointer slots held.
struct Vessel {
  Vaisseau v{};
  ParamDop param{};
  std::vector<SpectrumBlock> blocks;  // NB_BLOCKS_VESSEL entries while acquired
  Vessel* visavis = nullptr;          // contralateral vessel
};

struct FichePatient;
struct FicheUser;

// An examination (or a protocol being run).
struct Exam {
  ProtoHeader head{};
  std::vector<std::unique_ptr<Vessel>> vessels;  // head.nb_vaisseau follows its size
  std::shared_ptr<FichePatient> patient;         // the examination's cards
  std::shared_ptr<FicheUser> user;
};

// The live examination, and an examination opened from the archive. While the
// archive one is set, every query works on it.
extern Exam* proto_current;
extern Exam* proto_Archive;
extern int index_exam_current;
Exam* currentExam();
// The vessel at index_exam_current of currentExam(); nullptr when none.
Vessel* currentVessel();

// Side as the code reads it: 0 is right, above 3 is none.
int sideOf(const Vaisseau& v);
// Name up to its first "+".
std::string baseName(const char* name);

// A zeroed vessel with the name (at most 48 bytes), the side, name confirmed.
Vessel* create_exam(const char* name, int side);
// Inserts at index k (0..count), renumbering the vessel files of the entries
// that move; nullptr when memory runs out (examination unchanged).
Exam* add_exam(Vessel* vessel, Exam* exam, int k);
// Removes index k, renumbering the vessel files that follow.
Exam* del_vaisseau_lst(Exam* exam, int k);
// Renames the shown vessels sharing the base name and side of vessel k
// (MCA, MCA+, MCA++); 0, or -1 when none is left.
int renameAllSameVessel(Exam* exam, int k);

// Left/right pairing.
void searchAllVisavis(Exam* exam);
Vessel* visavis(Exam* exam, Vessel* vessel);
// Index of the first shown vessel with the vessel's base name on another side
// (not none); -1 when there is none.
int getNumPotentialVisavis(Exam* exam, const Vessel* vessel);

// Queries on the current examination (the archive one when set).
int getNbVesselAfter(int side, int k);
int getNbSameVesselValidBefore(int side, int k);
int getIndexNextSameVessel(const char* name, int side, int k);
int nameVesselExistAfter(const char* name, int side, int k);
int nameValidVesselExistAfter(const char* name, int side, int k);
int getNbVesselDisplayed(Exam* exam);

void freeProto(Exam* exam);

// Saved states: kinds 2 examination, 3 snapshot, 4 full examination; states
// 1 saved, 2 never saved, 3 modified since saved.
enum { KIND_EXAM = 2, KIND_SNAPSHOT = 3, KIND_FULL = 4 };
enum { STATE_SAVED = 1, STATE_NEVER_SAVED = 2, STATE_MODIFIED = 3 };
extern int examSaved, snapshotSaved, playbackSaved;
extern char nameExamCurrent[20], nameEventCurrent[20], namePlaybackCurrent[20];
extern int flag_snapshot;
void setSavedState(int kind, int state);
int getSavedState(int kind);
void setModifiedState();
void saveCurrentNameArchive(int kind, const char* name);
void getCurrentNameArchive(int kind, char* buffer);
