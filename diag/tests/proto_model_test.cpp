// The vessel list operations as one table of lists: before, operation, after.
// A list is written as tokens "name/side[flags]": side R, L or N; flags x
// (removed from review), a (acquired: its vessel file holds "name#index" of
// the setup), >k (contralateral partner is vessel k).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <sstream>

#include "diag/exam/proto_model.h"
#include "diag/exam/working_set.h"
#include "diag/tests/diag_root.h"

namespace {

// The operation under test; the switch in Table maps each value to one call of the model.
enum class Op { Insert, Delete, Rename, Pair };

// One row of the table. k is the insert position, the vessel to delete or the vessel whose base
// name is renamed; Pair ignores it. The two current indices default to 0, so rows give them only
// when the operation should move or keep another current vessel.
struct ListCase {
  const char* what;
  const char* before;
  Op op;
  int k;
  const char* inserted;  // "name/side" for Insert
  const char* after;
  int current_before = 0;
  int current_after = 0;
};

// gtest prints each case in the test list (and so in the CTest names): its
// text, not its bytes, which hold pointers.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }

// Any letter other than R and L counts as side none.
int sideCode(char c) { return c == 'R' ? SIDE_RIGHT : c == 'L' ? SIDE_LEFT : SIDE_NONE; }

// Splits at blanks, so names in the table cannot contain any; an empty text gives an empty list.
std::vector<std::string> tokens(const char* list) {
  std::istringstream in(list);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

class VesselListTest : public DiagRootTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  Exam exam;
  // Keyed by the vessel's address, which stays the same when the vessel moves in the list, so the
  // text its file held at the start can still be found under a new index.
  std::map<const Vessel*, std::string> tags;
  // Taken when the fixture is constructed, before the test changes the global, and put back in
  // TearDown.
  const int current_before_test = index_exam_current;

  void TearDown() override {
    index_exam_current = current_before_test;
    DiagRootTest::TearDown();
  }

  // Makes the list from its text in two passes. In "MCA/Ra>1" the side is the character after the
  // slash and the flags follow it. A partner index is a single digit, so lists stay within ten
  // vessels.
  void build(const char* list) {
    auto toks = tokens(list);
    std::vector<int> partner(toks.size(), -1);
    for (size_t i = 0; i < toks.size(); ++i) {
      const std::string& t = toks[i];
      size_t slash = t.find('/');
      Vessel* v = create_exam(t.substr(0, slash).c_str(), sideCode(t[slash + 1]));
      for (size_t p = slash + 2; p < t.size(); ++p) {
        if (t[p] == 'x') v->v.removed = 1;
        if (t[p] == 'a') {
          v->v.acquired = 1;
          // Name and contents both carry the starting index: vessel 0 gets the file for index 0,
          // holding "MCA#0". The contents keep that number when the file is renamed.
          std::snprintf(v->v.file_name, sizeof v->v.file_name, "%s", vesselFileName(static_cast<int>(i)).c_str());
          tags[v] = t.substr(0, slash) + "#" + std::to_string(i);
          writeFile("/home/RestoreExam/" + std::string(v->v.file_name), tags[v]);
        }
        if (t[p] == '>') partner[i] = t[p + 1] - '0';
      }
      exam.vessels.emplace_back(v);
    }
    // Links wait until every vessel exists, because a partner may stand later in the list, as in
    // "MCA/Ra>1 MCA/La>0".
    for (size_t i = 0; i < toks.size(); ++i)
      if (partner[i] >= 0) exam.vessels[i]->visavis = exam.vessels[partner[i]].get();
    exam.head.nb_vaisseau = static_cast<uint32_t>(toks.size());
  }

  // The reverse of build, in a fixed order of flags: x, a, then the link. The expected text of a
  // row must use the same order, as the two are compared as strings.
  std::string show() {
    std::string out;
    for (size_t i = 0; i < exam.vessels.size(); ++i) {
      const Vessel& v = *exam.vessels[i];
      if (i) out += ' ';
      out += v.v.name;
      out += '/';
      // The side code picks the letter: 1 is R, 2 is L, 3 is N; code 0 would print a question
      // mark.
      out += "?RLN"[sideOf(v.v)];
      if (v.v.removed) out += 'x';
      if (v.v.acquired) out += 'a';
      // Finds the partner's index by comparing addresses; nothing is read through the link.
      for (size_t j = 0; j < exam.vessels.size(); ++j)
        if (v.visavis == exam.vessels[j].get()) out += '>' + std::to_string(j);
    }
    return out;
  }
};

TEST_P(VesselListTest, Table) {
  const ListCase& c = GetParam();
  build(c.before);
  // The model works partly through globals: index_exam_current must follow the vessel it pointed
  // to, and proto_current lends it the fixture's list until the operation is done.
  proto_current = &exam;
  index_exam_current = c.current_before;
  switch (c.op) {
    case Op::Insert: {
      std::string t = c.inserted;
      Vessel* v = create_exam(t.substr(0, t.find('/')).c_str(), sideCode(t[t.find('/') + 1]));
      ASSERT_EQ(add_exam(v, &exam, c.k), &exam);
      break;
    }
    case Op::Delete: ASSERT_EQ(del_vaisseau_lst(&exam, c.k), &exam); break;
    case Op::Rename: renameAllSameVessel(&exam, c.k); break;
    case Op::Pair: searchAllVisavis(&exam); break;
  }
  proto_current = nullptr;
  EXPECT_EQ(show(), c.after) << c.what;
  // The count in the header is stored apart from the list, so each operation has to keep the two
  // equal.
  EXPECT_EQ(exam.head.nb_vaisseau, exam.vessels.size());
  EXPECT_EQ(index_exam_current, c.current_after) << c.what;
  // Every acquired vessel finds its own spectrum under its (new) index.
  for (size_t i = 0; i < exam.vessels.size(); ++i) {
    // Checks both the name and the contents. After an insert at 0, the file for index 1 must hold
    // "MCA#0" and the one for index 2 "ACA#1". Moving the files in the wrong order would overwrite
    // one of them and show here.
    const Vessel* v = exam.vessels[i].get();
    if (!v->v.acquired) continue;
    std::string file = "file_vaisseau" + std::to_string(i);
    EXPECT_STREQ(v->v.file_name, file.c_str()) << c.what;
    EXPECT_EQ(readFile("/home/RestoreExam/" + file), tags[v]) << c.what << " vessel " << i;
  }
}

// In the renaming rows the number of plus signs counts the shown vessels of the same base and side
// that come earlier, so "MCA++" after a removed "MCA+" becomes "MCA+". In the delete rows,
// removing vessel 1 shifts current index 3 to 2, while removing vessel 2 leaves current index 1
// alone.
const ListCase kCases[] = {
    {"insert at the count appends without renames", "MCA/Ra ACA/La", Op::Insert, 2, "PCA/R",
     "MCA/Ra ACA/La PCA/R"},
    {"insert at 0 moves every file up", "MCA/Ra ACA/La", Op::Insert, 0, "PCA/R",
     "PCA/R MCA/Ra ACA/La"},
    {"insert in the middle, an unacquired vessel between", "MCA/Ra ICA/R ACA/La", Op::Insert, 1,
     "MCA+/R", "MCA/Ra MCA+/R ICA/R ACA/La"},
    {"delete in the middle moves the files down", "MCA/Ra ICA/Ra ACA/La VA/Na", Op::Delete, 1, "",
     "MCA/Ra ACA/La VA/Na", 3, 2},
    {"delete after the current vessel keeps it", "MCA/Ra ICA/Ra ACA/La", Op::Delete, 2, "",
     "MCA/Ra ICA/Ra", 1, 1},
    {"delete a partner drops the link", "MCA/Ra>1 MCA/La>0", Op::Delete, 1, "", "MCA/Ra"},
    {"delete the last remaining vessel", "MCA/Ra", Op::Delete, 0, "", ""},
    {"three right MCA, one removed: MCA and MCA+ shown", "MCA/R MCA+/Rx MCA++/R", Op::Rename, 0,
     "", "MCA/R MCA+/Rx MCA+/R"},
    {"renaming clears the links of the same base only", "MCA/R>2 MCA+/R MCA/L>0 ACA/R>4 ACA/L>3",
     Op::Rename, 1, "", "MCA/R MCA+/R MCA/L ACA/R>4 ACA/L>3"},
    {"renaming leaves the other side alone", "MCA/L MCA++/R MCA+++/L", Op::Rename, 1, "",
     "MCA/L MCA/R MCA+++/L"},
    {"pairing: right and left of the same name", "MCA/R ACA/R MCA/L ACA/L", Op::Pair, 0, "",
     "MCA/R>2 ACA/R>3 MCA/L>0 ACA/L>1"},
    {"pairing: side none never paired", "VA/N VA/R VA/N", Op::Pair, 0, "", "VA/N VA/R VA/N"},
    {"pairing: same side never paired", "MCA/R MCA/R", Op::Pair, 0, "", "MCA/R MCA/R"},
    {"pairing: a removed vessel is ignored", "MCA/R MCA/Lx MCA/L", Op::Pair, 0, "",
     "MCA/R>2 MCA/Lx MCA/L>0"},
    {"pairing keeps a link whose partner is shown", "MCA/R>3 MCA/L MCA/R MCA/L", Op::Pair, 0, "",
     "MCA/R>3 MCA/L>2 MCA/R>1 MCA/L>0"},
    {"pairing replaces a link to a removed partner", "MCA/R>1 MCA/Lx MCA/L", Op::Pair, 0, "",
     "MCA/R>2 MCA/Lx MCA/L>0"},
    {"pairing compares whole names", "MCA/R MCA+/L", Op::Pair, 0, "", "MCA/R MCA+/L"},
};

// Named from the case's text: the default name prints the case's bytes
// (pointers included), which changes from build to build.
std::string caseName(const ::testing::TestParamInfo<ListCase>& info) {
  // The index in front keeps names unique even when two texts become equal after the replacement.
  std::string name = std::to_string(info.index) + "_";
  // gtest accepts only letters, digits and underscores in a name. The cast is needed because
  // isalnum is undefined for negative char values.
  for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Lists, VesselListTest, ::testing::ValuesIn(kCases), caseName);

// The archive holds MCA right, a removed MCA+ right, MCA++ right and PCA left, at indices 0 to 3.
// The live list differs, so an answer taken from the wrong one is noticed.
TEST(VesselQueries, OnTheArchiveWhenSet) {
  Exam live, archive;
  for (const char* n : {"MCA", "ACA"}) live.vessels.emplace_back(create_exam(n, SIDE_RIGHT));
  archive.vessels.emplace_back(create_exam("MCA", SIDE_RIGHT));
  archive.vessels.emplace_back(create_exam("MCA+", SIDE_RIGHT));
  archive.vessels.back()->v.removed = 1;
  archive.vessels.emplace_back(create_exam("MCA++", SIDE_RIGHT));
  archive.vessels.emplace_back(create_exam("PCA", SIDE_LEFT));
  proto_current = &live;
  proto_Archive = &archive;
  EXPECT_EQ(getIndexNextSameVessel("MCA", SIDE_RIGHT, 1), 2);
  // The live list does have an ACA, at index 1; the same call returns that 1 below, once
  // proto_Archive is null.
  EXPECT_EQ(getIndexNextSameVessel("ACA", SIDE_RIGHT, 0), 0);  // none: 0
  EXPECT_EQ(nameVesselExistAfter("MCA+", SIDE_RIGHT, 1), 1);
  EXPECT_EQ(nameValidVesselExistAfter("MCA", SIDE_RIGHT, 3), 0);
  // PCA at index 3 is the only left vessel, so the starting index itself is counted.
  EXPECT_EQ(getNbVesselAfter(SIDE_LEFT, 3), 1);
  EXPECT_EQ(getNbVesselAfter(SIDE_NONE, 0), 0);
  EXPECT_EQ(getNbSameVesselValidBefore(SIDE_LEFT, 2), 0);
  EXPECT_EQ(getNbVesselDisplayed(&archive), 3);
  EXPECT_EQ(getNumPotentialVisavis(&archive, archive.vessels[3].get()), -1);
  Vessel left;
  std::strcpy(left.v.name, "MCA++");
  left.v.side = SIDE_LEFT;
  // The answer is 0 although index 2 has the identical name: this query goes by the base name,
  // unlike searchAllVisavis, which compares whole names.
  EXPECT_EQ(getNumPotentialVisavis(&archive, &left), 0);
  proto_Archive = nullptr;
  EXPECT_EQ(getIndexNextSameVessel("ACA", SIDE_RIGHT, 0), 1);
  // Both lists are locals, so neither global may keep pointing at them after the test.
  proto_current = nullptr;
}

// The states are globals, so the test sets each one first and resets them at the end. A state that
// was never saved must not turn into modified, and the snapshot's state changes only while
// flag_snapshot is set.
TEST(SavedStates, ModifiedOnlyWhenSaved) {
  examSaved = STATE_SAVED;
  playbackSaved = STATE_NEVER_SAVED;
  snapshotSaved = STATE_SAVED;
  flag_snapshot = 0;
  setModifiedState();
  EXPECT_EQ(getSavedState(KIND_EXAM), STATE_MODIFIED);
  EXPECT_EQ(getSavedState(KIND_FULL), STATE_NEVER_SAVED);
  EXPECT_EQ(getSavedState(KIND_SNAPSHOT), STATE_SAVED);  // no snapshot shown
  flag_snapshot = 1;
  setModifiedState();
  EXPECT_EQ(getSavedState(KIND_SNAPSHOT), STATE_MODIFIED);
  EXPECT_EQ(getSavedState(7), 0);
  saveCurrentNameArchive(KIND_FULL, "fdiag240101_101010");
  // The name has 18 characters and a terminator, which fits the 20 bytes.
  char name[20];
  getCurrentNameArchive(KIND_FULL, name);
  EXPECT_STREQ(name, "fdiag240101_101010");
  // A kind without a stored name overwrites the buffer with "none" instead of leaving the previous
  // text.
  getCurrentNameArchive(1, name);
  EXPECT_STREQ(name, "none");
  flag_snapshot = 0;
  examSaved = snapshotSaved = playbackSaved = STATE_NEVER_SAVED;
}

}  // namespace
