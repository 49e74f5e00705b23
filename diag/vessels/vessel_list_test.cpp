// Changes of the vessel list: repeated measurements and their names, vessels
// outside the protocol, the vessel limit, deletion with renumbered files,
// removal from the review, and the restore copy after each (a crash reloads
// it: every vessel must come back with its own spectrum file).
#include "diag/vessels/vessel_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "diag/exam/vessel_order.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/settings.h"
#include "diag/review/review_remove.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/exam_list_fixture.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_loop.h"

namespace {

using VesselListTest = ExamListTest;

TEST_F(VesselListTest, InsertedVesselRewritesTheRestoreCopy) {
  Exam* exam = load({"MCA/Ra", "MCA/La", "BA/Na"});
  ASSERT_EQ(addVaisseauIP(exam, 0), 0);
  EXPECT_EQ(names(exam), "MCA/R MCA+/R MCA/L BA/N");
  // Each vessel comes back with its own spectrum, not its neighbour's.
  EXPECT_EQ(restored(), "MCA/R=MCA/R MCA+/R MCA/L=MCA/L BA/N=BA/N");
}

TEST_F(VesselListTest, RepeatedMeasurementsAreNamedInOrder) {
  Exam* exam = load({"MCA/R", "MCA/L"});
  exam->vessels[0]->param.indice[2].valid_p = 1;
  exam->vessels[0]->param.indice[2].valid_n = 1;
  ASSERT_EQ(addVaisseauIP(exam, 0), 0);
  ASSERT_EQ(addVaisseauIP(exam, 1), 0);
  EXPECT_EQ(names(exam), "MCA/R MCA+/R MCA++/R MCA/L");
  ASSERT_EQ(addVaisseauIP(exam, 0), 0);
  EXPECT_EQ(names(exam), "MCA/R MCA+/R MCA++/R MCA+++/R MCA/L");
  // The copy keeps the settings but none of the indices.
  const ParamDop& added = exam->vessels[1]->param;
  EXPECT_EQ(added.depth, exam->vessels[0]->param.depth);
  EXPECT_EQ(added.indice[2].valid_p, 0u);
  EXPECT_EQ(added.indice[2].valid_n, 0u);
  EXPECT_EQ(exam->vessels[0]->param.indice[2].valid_p, 1u);
  // The right and left MCA stay paired; the repeats stand alone.
  EXPECT_EQ(exam->vessels[0]->visavis, exam->vessels[4].get());
  EXPECT_EQ(exam->vessels[1]->visavis, nullptr);
}

TEST_F(VesselListTest, VesselOutsideTheProtocolAndTheLimit) {
  Exam* exam = load({"MCA/R", "MCA/L"});
  ASSERT_EQ(addVaisseauHP(exam, 1), 0);
  EXPECT_EQ(names(exam), "MCA/R MCA/L -/N");
  EXPECT_EQ(exam->vessels[2]->v.name_confirmed, 1);
  EXPECT_EQ(exam->vessels[2]->param.depth, exam->vessels[1]->param.depth);

  // Fifty unpaired vessels fill the review: the 51st is refused and the list
  // stays as it was, files and names included.
  std::vector<std::string> full(50, "BA/N");
  full[0] = "BA/Na";
  exam = load(full);
  const std::string before = names(exam);
  EXPECT_EQ(addVaisseauHP(exam, 0), -1);
  EXPECT_EQ(addVaisseauIP(exam, 0), -1);
  EXPECT_EQ(names(exam), before);
  EXPECT_EQ(exam->vessels.size(), 50u);
  EXPECT_STREQ(exam->vessels[0]->v.file_name, "file_vaisseau0");
  EXPECT_EQ(readFile("/home/RestoreExam/file_vaisseau0"), "BA/N");
  EXPECT_FALSE(exists("/home/RestoreExam/file_vaisseau1"));
}

TEST_F(VesselListTest, DeletionRenumbersFilesAndAsksFirst) {
  Exam* exam = load({"MCA/Ra", "MCA+/Ra", "MCA/La"});
  examSaved = STATE_SAVED;
  td::answer("2");  // Cancel
  EXPECT_EQ(launchDeleteSelectedSpectrum(), 0);
  EXPECT_EQ(names(exam), "MCA/R MCA+/R MCA/L");

  td::answer("1");
  EXPECT_EQ(launchDeleteSelectedSpectrum(), 0);
  EXPECT_EQ(names(exam), "MCA/R MCA/L");
  EXPECT_EQ(restored(), "MCA/R=MCA+/R MCA/L=MCA/L");
  EXPECT_EQ(index_exam_current, 0);
  EXPECT_EQ(examSaved, STATE_MODIFIED);
  EXPECT_EQ(exam->vessels[0]->visavis, exam->vessels[1].get());

  // The last shown vessel is never deleted.
  exam->vessels[1]->v.removed = 1;
  const uint64_t dialogs = td::dialogs();
  td::answer("1");
  EXPECT_EQ(deleteVesselFromProtocol(0), -1);
  EXPECT_EQ(td::dialogs() - dialogs, 1u);
  EXPECT_EQ(names(exam), "MCA/R MCA/Lx");
}

TEST_F(VesselListTest, RemovalFromTheReviewKeepsTheFiles) {
  Exam* exam = load({"MCA/Ra", "MCA/La", "BA/Na"});
  playbackSaved = STATE_SAVED;
  td::answer("1");
  on_deleteSelectedSpectrum(nullptr, nullptr, nullptr);
  EXPECT_EQ(names(exam), "MCA/Rx MCA/L BA/N");
  EXPECT_EQ(exam->vessels[1]->visavis, nullptr);
  EXPECT_EQ(index_exam_current, 1);
  EXPECT_EQ(playbackSaved, STATE_MODIFIED);
  EXPECT_EQ(restored(), "MCA/Rx=MCA/R MCA/L=MCA/L BA/N=BA/N");
  EXPECT_EQ(setVessalInOrderPreview(exam), 100);
  EXPECT_EQ(listVinOrder[0], nullptr);
  EXPECT_EQ(listVinOrder[1], exam->vessels[1].get());

  // Two more removals: the last shown vessel stays.
  td::answer("1");
  on_deleteSelectedSpectrum(nullptr, nullptr, nullptr);
  td::answer("1");
  td::answer("1");
  on_deleteSelectedSpectrum(nullptr, nullptr, nullptr);
  EXPECT_EQ(names(exam), "MCA/Rx MCA/Lx BA/N");
}

TEST_F(VesselListTest, PrintToggleLeavesOutAndTakesBackButKeepsTheLastShown) {
  Exam* exam = load({"MCA/Ra", "BA/Na"});
  examSaved = STATE_SAVED;
  PtWidget_t* toggle = PtCreateWidget(PtToggleButton, nullptr, 0, nullptr);
  ASSERT_NE(toggle, nullptr);
  index_exam_current = 0;
  PtSetResource(toggle, Pt_ARG_FLAGS, Pt_SET, Pt_SET);
  on_selectVesselPrint(toggle, nullptr, nullptr);
  EXPECT_EQ(exam->vessels[0]->v.removed, 1);
  EXPECT_EQ(examSaved, STATE_MODIFIED);
  // The other one is the last shown: refused, the toggle cleared.
  index_exam_current = 1;
  on_selectVesselPrint(toggle, nullptr, nullptr);
  EXPECT_EQ(exam->vessels[1]->v.removed, 0);
  EXPECT_EQ(PtGetLong(toggle, Pt_ARG_FLAGS) & Pt_SET, 0);
  // Taken back.
  index_exam_current = 0;
  on_selectVesselPrint(toggle, nullptr, nullptr);
  EXPECT_EQ(exam->vessels[0]->v.removed, 0);
  PtDestroyWidget(toggle);
}

}  // namespace
