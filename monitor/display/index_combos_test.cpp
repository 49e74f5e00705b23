// The display-parameter dialog's set-up: the index rows offered by probe
// class, display unit and curve choice, and the copy kept for Cancel.
#include "monitor/display/index_combos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "common/processing/index_names.h"
#include "monitor/state/start_globals.h"
#include "monitor/trends/trend_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

// The fixture puts its own zeroed gate into slot 0 of pCurrentDopp and makes that slot the active
// one, so the dialog code reads whatever a test writes into gate_.
class IndexCombos : public trend_test::TrendZoneTest {
 protected:
  void SetUp() override {
    TrendZoneTest::SetUp();
    std::memset(&gate_, 0, sizeof gate_);
    gate_.probeType = 1;
    saved_ = pCurrentDopp[0];
    pCurrentDopp[0] = &gate_;
    num_spectre_actif = 0;
  }
  // The old pointer must go back into the slot because gate_ ends with the fixture and would be
  // left dangling there. A dialog opened by a test is destroyed here too, while the base class's
  // window is still up.
  void TearDown() override {
    pCurrentDopp[0] = saved_;
    if (PtWidget_t* d = ApWidget("indices_courbe_aff")) PtDestroyWidget(d);
    TrendZoneTest::TearDown();
  }
  // A set drops order and duplicates, so its size counts distinct row ids.
  static std::set<int> offered() {
    std::set<int> rows;
    for (const StructIndice* p : TabIndiceValide)
      if (p) rows.insert(p->id);
    return rows;
  }
  DoppGate gate_;
  DoppGate* saved_ = nullptr;
};

TEST_F(IndexCombos, RowsFollowProbeClassUnitAndCurve) {
  struct Case {
    int probeClass, unit, curve;
    std::set<int> in, out;
  };
  // A row in neither list is not checked. The curve narrows the choice within a unit: class 1 with
  // unit 1 offers 2, 4, 6 and 8 for curve 7, but loses 4 and 8 for curve 1.
  const Case cases[] = {
      {0, 2, 7, {0, 14, 16, 17, 18, 19, 20, 21, 22, 24}, {1, 2, 3, 12, 13, 15, 23}},
      {1, 1, 7, {2, 4, 6, 8}, {1, 3, 5, 7, 12, 13}},
      {1, 2, 7, {1, 3, 5, 7, 12, 13}, {2, 4, 6, 8}},
      {1, 2, 2, {3, 7, 13}, {1, 5, 12}},
      {1, 1, 1, {2, 6}, {4, 8}},
  };
  for (const Case& c : cases) {
    gate_.probeIndex = uint8_t(c.probeClass);
    gate_.scaleUnit = uint8_t(c.unit);
    gate_.courbe = uint8_t(c.curve);
    addIndice_in_ComboDopp(gate_);
    const std::set<int> rows = offered();
    for (int r : c.in) EXPECT_TRUE(rows.count(r)) << "class " << c.probeClass << " unit " << c.unit << " row " << r;
    for (int r : c.out) EXPECT_FALSE(rows.count(r)) << "class " << c.probeClass << " unit " << c.unit << " row " << r;
  }
  // Unit 1 and curve 1 are left over from the last case. Class 0 must still give ten rows, as many
  // as its case above lists for unit 2 and curve 7.
  gate_.probeIndex = 0;
  addIndice_in_ComboDopp(gate_);
  EXPECT_EQ(offered().size(), 10u);
}

TEST_F(IndexCombos, SetUpShowsTheGateAndKeepsACopyForCancel) {
  gate_.probeIndex = 1;
  gate_.scaleUnit = 2;
  gate_.courbe = 2;  // mean only: Mean and No spectrum are blocked
  gate_.indexChoice[0] = 1;
  CurrentParamSpectre.smoothing = 1;
  CurrentParamSpectre.threshold = 12;
  // The Cancel copy is reset first, so that the comparison at the end tests what the dialog's
  // set-up wrote.
  CurrentParamSpectreInit = ParamSpectre{};
  ASSERT_NE(ApCreateModule("indices_courbe_aff", window_, nullptr), nullptr);
  EXPECT_EQ(flag_window, 1);
  EXPECT_EQ(td::get("PtToggleCMS", "set"), "1");
  EXPECT_EQ(td::get("PtToggleKHZ", "set"), "0");
  EXPECT_EQ(td::get("PtToggleEnvMean", "set"), "1");
  EXPECT_EQ(td::get("PtToggleEnvMean", "blocked"), "1");
  EXPECT_EQ(td::get("PtToggleButtonSmoothing", "set"), "1");
  EXPECT_EQ(td::get("PtLabelVersionProg", "text_string"), "Version 4.62a");
  EXPECT_EQ(td::get("PtComboBoxIndex0", "text_string"), pStr_Indice[TabIndiceSRC[1].nameNo]);
  EXPECT_EQ(std::memcmp(&CurrentParamSpectreInit, &CurrentParamSpectre, sizeof CurrentParamSpectre), 0);
  // This parameter is a global that outlives the test, so it is put back to 0.
  CurrentParamSpectre.smoothing = 0;
}

}  // namespace
