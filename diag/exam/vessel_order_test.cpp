/*
 * Checks how vessels are laid out in listVinOrder, using examinations written as short strings.
 * examOf builds and pairs the vessels, a filling function runs, and rows or direct slot reads
 * compare the result. The table is global and holds plain pointers, so each check reads it while
 * its examination is still alive. The cases cover pairing, exclusion, single slots and the
 * capacity limits.
 */
#include "diag/exam/vessel_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "MCA/R", "MCA/L", "BA/N"; a trailing "x" excludes the vessel, "s" gives it
// a slot of its own.
std::unique_ptr<Exam> examOf(const std::vector<std::string>& specs) {
  auto exam = std::make_unique<Exam>();
  for (const std::string& s : specs) {
    const size_t slash = s.find('/');
    const std::string name = s.substr(0, slash);
    const std::string flags = s.substr(slash + 1);
    const int side = flags[0] == 'R' ? SIDE_RIGHT : flags[0] == 'L' ? SIDE_LEFT : SIDE_NONE;
    Vessel* v = create_exam(name.c_str(), side);
    v->v.removed = flags.find('x') != std::string::npos;
    v->v.single_slot = flags.find('s') != std::string::npos;
    // The examination takes ownership of the raw pointer from create_exam here.
    exam->vessels.emplace_back(v);
  }
  exam->head.nb_vaisseau = static_cast<uint32_t>(exam->vessels.size());
  // Pairing has to follow the removed flags, because an excluded vessel is never chosen as
  // partner.
  searchAllVisavis(exam.get());
  return exam;
}

// Filled rows as "right|left", "-" for an empty slot, rows joined by " ; ".
std::string rows() {
  int last = -1;
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (listVinOrder[s]) last = s;
  std::ostringstream out;
  for (int s = 0; s <= last; s += 2) {
    if (s) out << " ; ";
    out << (listVinOrder[s] ? listVinOrder[s]->v.name : "-") << "|"
        << (listVinOrder[s + 1] ? listVinOrder[s + 1]->v.name : "-");
  }
  return out.str();
}

TEST(VesselOrderTest, PreviewOrderPairsRightAndLeftVessels) {
  struct Case {
    const char* what;
    std::vector<std::string> vessels;
    int result;
    const char* rows;
  };
  // In the single-slot case X takes slot 0 and the cursor becomes 1. The right MCA goes to slot 1
  // without its partner, the cursor moves to 3, and the left MCA lands in slot 4. The empty row of
  // slots 2 and 3 closes up, giving "X|MCA ; MCA|-". In the lending case the excluded right ACA
  // puts the left ACA in slot 1, and the right MCA follows in slot 2.
  const Case cases[] = {
      {"pair on one row", {"MCA/R", "MCA/L"}, 100, "MCA|MCA"},
      {"left first, pair still right then left", {"MCA/L", "MCA/R"}, 100, "MCA|MCA"},
      {"second left measurement under its pair", {"MCA/R", "MCA/L", "MCA+/L"}, 100, "MCA|MCA ; -|MCA+"},
      {"excluded left partner leaves its slot empty", {"MCA/R", "MCA/Lx"}, 100, "MCA|-"},
      {"left vessel of an excluded right stands alone", {"MCA/Rx", "MCA/L"}, 100, "-|MCA"},
      {"excluded right lends its row to its potential partner",
       {"ACA/Rx", "MCA/R", "ACA/L"}, 100, "-|ACA ; MCA|-"},
      {"unpaired vessels take a row each", {"BA/N", "VA/N"}, 100, "BA|- ; VA|-"},
      {"excluded unpaired vessel takes no slot", {"BA/Nx", "VA/N"}, 100, "VA|-"},
      {"single-slot vessel shifts the next row to the right column",
       {"X/Ns", "MCA/R", "MCA/L"}, 100, "X|MCA ; MCA|-"},
      {"two pairs keep protocol order", {"ACA/R", "MCA/R", "ACA/L", "MCA/L"}, 100, "ACA|ACA ; MCA|MCA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto exam = examOf(c.vessels);
    EXPECT_EQ(setVessalInOrderPreview(exam.get()), c.result);
    EXPECT_EQ(rows(), c.rows);
    for (size_t i = 0; i < exam->vessels.size(); ++i) {
      // An excluded vessel's position is not written by the preview order, so there is nothing to
      // compare.
      if (exam->vessels[i]->v.removed) continue;
      EXPECT_EQ(exam->vessels[i]->v.position, i);
    }
  }
}

TEST(VesselOrderTest, LimitsOfBothOrders) {
  struct Case {
    const char* what;
    int count;
    const char* vessel;
    int mode;
    int result;
  };
  // An unpaired vessel uses a whole row of two slots, so 50 fill the preview and the 51st fails.
  // Exactly 100 vessels pass the size check, so the last case fails on missing slots instead.
  const Case cases[] = {
      {"101 vessels, preview", 101, "MCA/R", 0, -1},
      {"101 vessels, acquisition", 101, "MCA/R", 1, -1},
      {"100 vessels fill every slot in acquisition order", 100, "BA/N", 1, 100},
      {"50 unpaired vessels fill the preview", 50, "BA/N", 0, 100},
      {"the 51st unpaired vessel finds no row", 51, "BA/N", 0, -1},
      {"100 right vessels need 100 rows", 100, "MCA/R", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto exam = examOf(std::vector<std::string>(static_cast<size_t>(c.count), c.vessel));
    EXPECT_EQ(setVessalInOrder(exam.get(), c.mode), c.result);
  }
  // The refused examination leaves no slot beyond the list and no vessel twice.
  auto exam = examOf(std::vector<std::string>(51, "BA/N"));
  setVessalInOrderPreview(exam.get());
  std::vector<Vessel*> seen;
  for (Vessel* v : listVinOrder) {
    if (!v) continue;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), v), 0);
    seen.push_back(v);
  }
  // The first 50 vessels were placed before the refusal, one per row.
  EXPECT_EQ(seen.size(), 50u);
}

TEST(VesselOrderTest, AcquisitionOrderSkipsExcludedVessels) {
  auto exam = examOf({"MCA/R", "MCA/Lx", "BA/N", "X/Ns"});
  EXPECT_EQ(setVessalInOrderAcquisition(exam.get()), 3);
  EXPECT_STREQ(listVinOrder[0]->v.name, "MCA");
  EXPECT_STREQ(listVinOrder[1]->v.name, "BA");
  EXPECT_STREQ(listVinOrder[2]->v.name, "X");
  EXPECT_EQ(listVinOrder[3], nullptr);
  // BA is in slot 1 but keeps index 2, since the excluded left MCA still counts in the list.
  EXPECT_EQ(exam->vessels[2]->v.position, 2);
}

TEST(VesselOrderTest, FollowingLeftMeasurementsStopAtThePageEnd) {
  // A pair then many further left measurements: the rows stop at slot 99.
  std::vector<std::string> specs{"MCA/R", "MCA/L"};
  for (int i = 0; i < 60; ++i) specs.push_back("MCA+/L");
  auto exam = examOf(specs);
  // checkInsertVesselLeftSide does not clear the table itself, so pointers left by another test
  // have to be wiped first.
  std::fill(listVinOrder, listVinOrder + NB_SLOTS_PREVIEW, nullptr);
  // The first extra measurement goes to slot 3 and moves the cursor to 2. The last goes to slot 99
  // from cursor 96, which ends at 98 after 49 of the 60.
  EXPECT_EQ(checkInsertVesselLeftSide(exam.get(), 1, 0), 98);
  ASSERT_NE(listVinOrder[99], nullptr);
  EXPECT_STREQ(listVinOrder[99]->v.name, "MCA+");
  EXPECT_EQ(listVinOrder[98], nullptr);
  // 49 rows of further measurements; the rest find no row and the preview refuses.
  EXPECT_EQ(setVessalInOrderPreview(exam.get()), -1);
}

}  // namespace
