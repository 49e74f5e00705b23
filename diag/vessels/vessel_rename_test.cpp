// Renaming a vessel of the examination: unique names per side, the partner
// question and its three answers, renumbering of names and vessel files, the
// restore copy after each rename, and names that fill the whole field.
#include "diag/vessels/vessel_rename.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "diag/tests/exam_list_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

using VesselRenameTest = ExamListTest;

// One row of the table. Vessels are written name/side; in restored, ACA/R=MCA/R means that the
// vessel now named ACA/R came back with the spectrum stored while it was MCA/R, which shows that
// the files stayed with their vessels.
struct RenameCase {
  const char* what;
  std::vector<std::string> vessels;
  int k;
  std::string name;
  int side;
  const char* answer;  // partner question: nullptr when none may be asked
  int result;
  std::string names;
  const char* restored;  // the restore copy read back, when checked
};

// The name field holds 47 characters and a terminating zero. k48 is cut to k47, and on a clash 47
// + 1 reaches the field size of 48, so uniqueName gives up instead of adding a plus.
const std::string k47(47, 'x');
const std::string k48(48, 'x');

TEST_F(VesselRenameTest, NamesSidesPartnersAndFiles) {
  const RenameCase cases[] = {
      {"a left vessel named like another left one", {"MCA/L", "ACA/L"}, 1, "MCA", SIDE_LEFT, nullptr, 0,
       "MCA/L MCA+/L", nullptr},
      {"a right vessel may share a left name", {"MCA/L", "ACA/R"}, 1, "MCA", SIDE_RIGHT, nullptr, 0, "MCA/L MCA/R",
       nullptr},
      {"no side clashes with a left vessel", {"MCA/L", "BA/N"}, 1, "MCA", SIDE_NONE, nullptr, 0, "MCA/L MCA+/N",
       nullptr},
      {"a side clashes with a vessel of no side", {"BA/N", "ACA/L"}, 1, "BA", SIDE_LEFT, nullptr, 0, "BA/N BA+/L",
       nullptr},
      {"Yes: the partner follows", {"MCA/Ra", "MCA/La", "BA/N"}, 0, "ACA", SIDE_RIGHT, "1", 0, "ACA/R ACA/L BA/N",
       "ACA/R=MCA/R ACA/L=MCA/L BA/N"},
      {"No: the partner keeps its name, unlinked", {"MCA/R", "MCA/L"}, 0, "ACA", SIDE_RIGHT, "2", 0, "ACA/R MCA/L",
       nullptr},
      {"Cancel: nothing changes", {"MCA/R", "MCA/L"}, 0, "ACA", SIDE_RIGHT, "3", -1, "MCA/R MCA/L", nullptr},
      {"a paired vessel unchanged is refused unasked", {"MCA/R", "MCA/L"}, 1, "MCA", SIDE_LEFT, nullptr, -1,
       "MCA/R MCA/L", nullptr},
      {"Yes to no side deletes the partner, later files move down", {"MCA/Ra", "MCA/La", "BA/Na", "ICA/La"}, 0, "MCA",
       SIDE_NONE, "1", 0, "MCA/N BA/N ICA/L", "MCA/N=MCA/R BA/N=BA/N ICA/L=ICA/L"},
      {"the side moved to the partner's side, Yes: it takes the other", {"MCA/R", "MCA/L"}, 0, "MCA", SIDE_LEFT, "1",
       0, "MCA/L MCA/R", nullptr},
      {"same-name vessels numbered in order", {"MCA/R", "ACA/R", "MCA+/R"}, 1, "MCA", SIDE_RIGHT, nullptr, 0,
       "MCA/R MCA+/R MCA++/R", nullptr},
      {"a gap left by the old name closes", {"MCA/R", "MCA+/R", "MCA++/R"}, 1, "ACA", SIDE_RIGHT, nullptr, 0,
       "MCA/R ACA/R MCA+/R", nullptr},
      {"an empty name is refused", {"MCA/R"}, 0, "", SIDE_RIGHT, nullptr, -1, "MCA/R", nullptr},
      {"48 characters keep the 47 the field holds", {"BA/N"}, 0, k48, SIDE_LEFT, nullptr, 0,
       k47 + "/L", nullptr},
      {"a full name that would need a \"+\" is refused", {k47 + "/L", "BA/L"}, 1, k48, SIDE_LEFT, nullptr, -1,
       k47 + "/L BA/L", nullptr},
  };
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(c.what);
    Exam* exam = load(c.vessels);
    // Preset to saved, so that a refused rename is seen to leave the state alone and a successful
    // one to change it.
    examSaved = STATE_SAVED;
    const uint64_t dialogs = td::dialogs();
    if (c.answer) td::answer(c.answer);
    EXPECT_EQ(renameVessel(exam, c.k, c.name.c_str(), c.side), c.result);
    // Only the difference counts, since the dialog counter is not reset between rows. An empty
    // name or an unchanged paired vessel must be refused before the question opens.
    EXPECT_EQ(td::dialogs() - dialogs, c.answer ? 1u : 0u);
    EXPECT_EQ(names(exam), c.names);
    EXPECT_EQ(examSaved, c.result == 0 ? STATE_MODIFIED : STATE_SAVED);
    if (c.restored) {
      EXPECT_EQ(restored(), c.restored);
    }
    // Partners are the vessels of one name on the two sides.
    for (const auto& v : exam->vessels) {
      // Having no partner is legal, as for a vessel of side none or after the No answer; a link
      // that does exist must join equal names and point back.
      if (!v->visavis) continue;
      EXPECT_STREQ(v->visavis->v.name, v->v.name);
      EXPECT_EQ(v->visavis->visavis, v.get());
    }
  }
}

// With proto_current null, the test exam == proto_current in renameVessel fails and
// saveRestoreProto is not reached, though names and vessel files still change.
TEST_F(VesselRenameTest, ReviewedArchiveRenumbersItsOwnFolderOnly) {
  // The interrupted live examination's restore copy stays as it is.
  writeFile(FILE_RESTORE_EXAM, "interrupted examination");
  mode_archive = 2;
  // Set before load, so that the vessel files land in the review folder.
  setWorkingSetDir(DIR_REVIEW_EXAM);
  std::filesystem::create_directories(dev(DIR_REVIEW_EXAM));
  Exam* exam = load({"MCA/Ra", "MCA/La", "BA/Na"});
  proto_Archive = exam;
  proto_current = nullptr;
  // Yes together with side none deletes the partner at index 1, so BA moves from file 2 to file 1
  // and file 2 disappears.
  td::answer("1");
  ASSERT_EQ(renameVessel(exam, 0, "MCA", SIDE_NONE), 0);
  EXPECT_EQ(names(exam), "MCA/N BA/N");
  EXPECT_EQ(readFile(std::string(DIR_REVIEW_EXAM) + "/file_vaisseau0"), "MCA/R");
  EXPECT_EQ(readFile(std::string(DIR_REVIEW_EXAM) + "/file_vaisseau1"), "BA/N");
  EXPECT_FALSE(exists(std::string(DIR_REVIEW_EXAM) + "/file_vaisseau2"));
  EXPECT_EQ(readFile(FILE_RESTORE_EXAM), "interrupted examination");
}

}  // namespace
