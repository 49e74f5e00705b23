// The display parameters dialog once open: the envelope rules and the curve
// word they give, the unit, the refusal of "No spectrum" without an
// envelope, OK giving the window back, the index boxes' bounds.
#include "monitor/menu/display_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/display/envelope_trace.h"
#include "common/display/spectre_image.h"
#include "common/processing/index_catalogue.h"
#include "common/processing/param_spectre.h"
#include "monitor/display/index_combos.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/menu/monitor_menu.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/trends/trend_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

// Each `before` is the state just after the click has flipped its toggle and before the rules run.
// Members left out of an initializer take their defaults: toggles off, both usable flags true. A
// case that expects greyed controls must therefore say so explicitly.
TEST(EnvelopeRules, TogglesAndCurveWord) {
  using T = EnvelopeToggle;
  struct Case {
    const char* what;
    EnvelopeChoice before;
    T changed;
    bool resolutionOk;
    EnvelopeChoice after;
    int word;
  } cases[] = {
      {"upper with mean", {.upper = true, .mean = true}, T::Upper, true, {.upper = true, .mean = true}, 3},
      {"+/- with mean", {.dir = true, .mean = true}, T::Dir, true, {.dir = true, .mean = true}, 6},
      {"+/- clears upper and lower", {.upper = true, .lower = true, .dir = true}, T::Dir, true, {.dir = true}, 4},
      {"lower clears +/-", {.lower = true, .dir = true}, T::Lower, true, {.lower = true}, 1},
      {"upper and lower", {.upper = true, .lower = true, .mean = true}, T::Lower, true,
       {.upper = true, .lower = true, .mean = true}, 3},
      {"no envelope greys mean and no spectrum", {.mean = true, .noSpectrum = true}, T::Upper, true,
       {.meanUsable = false, .noSpectrumUsable = false}, 0},
      {"mean alone is no envelope", {.mean = true}, T::Mean, true, {.meanUsable = false, .noSpectrumUsable = false},
       0},
      {"another control changes nothing", {.mean = true, .noSpectrum = true}, T::Other, true,
       {.mean = true, .noSpectrum = true}, 2},
      {"no spectrum stays greyed without resolved columns", {.upper = true, .noSpectrumUsable = false}, T::Upper,
       false, {.upper = true, .noSpectrumUsable = false}, 1},
      {"an envelope makes both usable again", {.upper = true, .meanUsable = false, .noSpectrumUsable = false},
       T::Upper, true, {.upper = true}, 1},
  };
  for (const Case& c : cases) {
    // The rules change their argument in place, so they get a copy and the table keeps its input.
    EnvelopeChoice e = c.before;
    applyEnvelopeRules(c.changed, e, c.resolutionOk);
    EXPECT_EQ(e.upper, c.after.upper) << c.what;
    EXPECT_EQ(e.lower, c.after.lower) << c.what;
    EXPECT_EQ(e.dir, c.after.dir) << c.what;
    EXPECT_EQ(e.mean, c.after.mean) << c.what;
    EXPECT_EQ(e.noSpectrum, c.after.noSpectrum) << c.what;
    EXPECT_EQ(e.meanUsable, c.after.meanUsable) << c.what;
    EXPECT_EQ(e.noSpectrumUsable, c.after.noSpectrumUsable) << c.what;
    // The word is taken after the rules. With upper, lower and "+/-" all set it would be 1 + 4 = 5
    // before them; once "+/-" has cleared the other two it is 4.
    EXPECT_EQ(envelopeCurveWord(e), c.word) << c.what;
  }
}

// The sign follows the order of the arguments: the smaller threshold first gives -1, swapped it
// gives 1. closeDisplayDialog only looks for a result other than 0.
TEST(SpectrumParameterChange, ComparesLikeMemory) {
  ParamSpectre a{}, b{};
  EXPECT_EQ(getSpectrumParameterChange(&a, &b), 0);
  b.threshold = 1;
  EXPECT_EQ(getSpectrumParameterChange(&a, &b), -1);
  EXPECT_EQ(getSpectrumParameterChange(&b, &a), 1);
}

// Gives each test four gates of its own, with 0 and 2 in use and 0 active, and a temporary
// settings folder. A test adjusts the gates or settings first and then calls open(), because the
// dialog takes its first state from them.
class DisplayDialog : public trend_test::TrendZoneTest {
 protected:
  void SetUp() override {
    TrendZoneTest::SetUp();
    // SetUp runs for each test, but the static initializer registers the callbacks once per
    // process.
    static const bool registered = [] {
      registerMenuCallbacks();
      return true;
    }();
    (void)registered;
    char tmpl[] = "/tmp/tcd_display_dialog_XXXXXX";
    // mkdtemp replaces the X's in place, so the template must be a writable array. TCD_ROOT then
    // sends the settings file written by the dialog into this folder.
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    std::filesystem::create_directories(root_ + "/home/config");
    // Handed over before the lines below overwrite these globals.
    saved_.keep(CurrentParamSpectre, pCurrentDopp, num_spectre_actif, flag_resol_monit_OK, flag_monitoring_saved);
    for (int g = 0; g < 4; ++g) {
      std::memset(&gates_[g], 0, sizeof gates_[g]);
      pCurrentDopp[g] = &gates_[g];
    }
    // After the zero fill, probeType is 0 on every gate; this puts 0 and 2 in use and leaves 1 and
    // 3 out, so tests can check that unused gates are passed over.
    gates_[0].probeType = gates_[2].probeType = 1;
    // Curve word 1 with showForward 1 and showReverse 0 makes the dialog open with the upper
    // toggle set, the state the click tests start from.
    gates_[0].courbe = gates_[2].courbe = 1;
    gates_[0].scaleUnit = 2;
    gates_[0].resolution = 5;
    CurrentParamSpectre.showForward = 1;
    CurrentParamSpectre.showReverse = 0;
    num_spectre_actif = 0;
    flag_resol_monit_OK = 1;
    flag_monitoring_saved = 0;
  }
  // Runs after a failed test too, when the dialog may still be open and the window blocked.
  // Dialogs go first, then pending widget work is processed, then whatever block remains is
  // lifted.
  void TearDown() override {
    while (PtWidget_t* d = ApWidget("indices_courbe_aff")) PtDestroyWidget(d);
    PtBkgdHandlerProcess();
    if (list_blocked) PtUnblockWindows(list_blocked);
    list_blocked = nullptr;
    TrendZoneTest::TearDown();
    std::filesystem::remove_all(root_);
    unsetenv("TCD_ROOT");
  }
  void open() {
    // The one dialog of that name: a click finds its buttons, not those of a dialog an earlier test left.
    while (PtWidget_t* d = ApWidget("indices_courbe_aff")) PtDestroyWidget(d);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_NE(ApCreateModule("indices_courbe_aff", window_, nullptr), nullptr);
    ASSERT_EQ(flag_window, 1);
    ASSERT_EQ(PtWindowIsBlocked(window_), 1);
  }
  static bool set(const char* name) { return td::get(name, "set") == "1"; }
  static bool blocked(const char* name) { return td::get(name, "blocked") == "1"; }

  DoppGate gates_[4];
  std::string root_;
};

// Follows the word through the clicks: upper with mean is 1 + 2 = 3, "+/-" in place of upper is 4
// + 2 = 6, no envelope is 0, and lower alone is 1.
TEST_F(DisplayDialog, EnvelopeClicksWriteTheCurveWordToEveryGateInUse) {
  open();
  ASSERT_TRUE(set("PtToggleEnvMax"));
  ASSERT_TRUE(td::click("PtToggleEnvMean"));
  EXPECT_EQ(gates_[0].courbe, 3);
  EXPECT_EQ(gates_[2].courbe, 3);
  EXPECT_EQ(gates_[1].courbe, 0) << "a gate not in use keeps its word";
  EXPECT_EQ(courbeAff, 3);
  ASSERT_TRUE(td::click("PtToggleEnvPlusMoins"));
  EXPECT_FALSE(set("PtToggleEnvMax"));
  EXPECT_EQ(gates_[0].courbe, 6);
  // Upper is now off, yet forward stays shown because "+/-" counts as forward.
  EXPECT_EQ(CurrentParamSpectre.showForward, 1);
  EXPECT_EQ(CurrentParamSpectre.showReverse, 0);
  // Every envelope off: Mean and No spectrum cleared and greyed.
  ASSERT_TRUE(td::click("PtToggleEnvPlusMoins"));
  EXPECT_FALSE(set("PtToggleEnvMean"));
  EXPECT_TRUE(blocked("PtToggleEnvMean"));
  EXPECT_TRUE(blocked("PtToggleButtonNoSpectrum"));
  EXPECT_EQ(gates_[0].courbe, 0);
  EXPECT_EQ(CurrentParamSpectre.showForward, 0);
  ASSERT_TRUE(td::click("PtToggleEnvMaxN"));
  // The lower envelope makes Mean usable again but does not set it, so the word below is 1 and not
  // 3.
  EXPECT_FALSE(blocked("PtToggleEnvMean"));
  EXPECT_EQ(CurrentParamSpectre.showReverse, 1);
  EXPECT_EQ(gates_[0].courbe, 1);
}

TEST_F(DisplayDialog, UnitPairSetsTheActiveGateAndItsLabel) {
  PtWidget_t* unitLabel = PtCreateWidget(PtLabel, window_, 0, nullptr);
  ptLabelUnitResolDopp[0] = unitLabel;
  open();
  ASSERT_TRUE(set("PtToggleCMS"));
  ASSERT_TRUE(td::click("PtToggleKHZ"));
  // The click touched kHz only; cm/s was cleared by the handler.
  EXPECT_FALSE(set("PtToggleCMS"));
  EXPECT_EQ(gates_[0].scaleUnit, 1);
  EXPECT_STREQ(PtGetString(unitLabel, Pt_ARG_TEXT_STRING), "kHz");
  ASSERT_TRUE(td::click("PtToggleCMS"));
  EXPECT_FALSE(set("PtToggleKHZ"));
  EXPECT_EQ(gates_[0].scaleUnit, 2);
  EXPECT_STREQ(PtGetString(unitLabel, Pt_ARG_TEXT_STRING), "cm/s");
  EXPECT_EQ(gates_[2].scaleUnit, 0) << "only the active gate";
  // The global must not go on pointing at this test's label.
  ptLabelUnitResolDopp[0] = nullptr;
}

TEST_F(DisplayDialog, NoSpectrumWithoutEnvelopeKeepsTheDialogOpenWithTheWarning) {
  gates_[0].courbe = gates_[2].courbe = 0;  // no envelope
  CurrentParamSpectre.noSpectrum = 1;  // as a stored preset may hold it
  open();
  const uint64_t alerts = td::dialogs();
  // The answer is prepared before the click, because the warning is raised inside the click's own
  // callback.
  td::answer("1");
  ASSERT_TRUE(td::click("PtButtonOKParamAff"));
  EXPECT_EQ(td::dialogs(), alerts + 1);
  EXPECT_NE(ApWidget("indices_courbe_aff"), nullptr);
  // A refused OK gives nothing back: the flag stays raised and the window blocked.
  EXPECT_EQ(flag_window, 1);
  EXPECT_EQ(PtWindowIsBlocked(window_), 1);
  // The lower envelope alone is an envelope: OK then closes.
  ASSERT_TRUE(td::click("PtToggleEnvMaxN"));
  // Still set from the preset: the new envelope made the control usable without clearing it.
  ASSERT_TRUE(set("PtToggleButtonNoSpectrum"));
  ASSERT_TRUE(td::click("PtButtonOKParamAff"));
  // Lets the destruction finish before the dialog is looked up by name.
  PtBkgdHandlerProcess();
  EXPECT_EQ(ApWidget("indices_courbe_aff"), nullptr);
  EXPECT_EQ(CurrentParamSpectre.noSpectrum, 1);
  EXPECT_EQ(PtWindowIsBlocked(window_), 0);
}

TEST_F(DisplayDialog, OkAppliesSmoothingAndThresholdAndGivesTheWindowBack) {
  flag_monitoring_saved = 2;
  CurrentParamSpectre.smoothing = 0;
  open();
  ASSERT_TRUE(td::click("PtToggleButtonSmoothing"));
  // The field is read again whenever a control is handled, so the OK click below picks up 33 at
  // the latest.
  ASSERT_TRUE(td::set("PtNumericIntegerNoiseThreshold", "numeric_value", "33"));
  ASSERT_TRUE(td::click("PtButtonOKParamAff"));
  PtBkgdHandlerProcess();
  EXPECT_EQ(ApWidget("indices_courbe_aff"), nullptr);
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(PtWindowIsBlocked(window_), 0);
  EXPECT_EQ(CurrentParamSpectre.smoothing, 1);
  EXPECT_EQ(CurrentParamSpectre.threshold, 33);
  EXPECT_EQ(flag_monitoring_saved, 1) << "a saved monitoring becomes changed";
  // Read back from the temporary root, which shows that the smoothing mode reached the file and
  // not only memory.
  const std::string settings = [&] {
    std::ifstream in(root_ + "/home/config/fileInit.cfg");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_NE(settings.find("Mode_smoothing"), std::string::npos) << settings;
}

TEST_F(DisplayDialog, IndexBoxItemsOutsideOneToTwentyFiveChangeNothing) {
  gates_[0].probeIndex = 1;
  gates_[0].courbe = 7;
  open();
  const StructIndice* first = TabIndiceValide[0];
  ASSERT_NE(first, nullptr);
  PtWidget_t* box = ApWidget("PtComboBoxIndex2");
  ASSERT_NE(box, nullptr);
  struct Case {
    int item;
    bool takes;
  } cases[] = {{0, false}, {26, false}, {1, true}};
  for (const Case& c : cases) {
    // Slot 2 starts at element 2 * 6 = 12. The marker 99 is put back for each case, so an earlier
    // write cannot hide a later one.
    gates_[0].indexChoice[12] = 99;
    PtListCallback_t list{};
    list.item_pos = static_cast<unsigned short>(c.item);
    PtCallbackInfo_t info{};
    info.reason = Pt_CB_SELECTION;
    info.reason_subtype = Pt_LIST_SELECTION_FINAL;
    info.cbdata = &list;
    // Called directly so that positions the list itself may not offer can be passed.
    on_combo_indice_aff(box, nullptr, &info);
    EXPECT_EQ(gates_[0].indexChoice[12], c.takes ? uint32_t(first->id) : 99u) << "item " << c.item;
  }
  // A browse through the list is not a choice.
  gates_[0].indexChoice[12] = 99;
  PtListCallback_t list{};
  list.item_pos = 1;
  PtCallbackInfo_t info{};
  // Item 1 was accepted above, so only the subtype can be the reason it is refused here.
  info.reason_subtype = Pt_LIST_SELECTION_BROWSE;
  info.cbdata = &list;
  on_combo_indice_aff(box, nullptr, &info);
  EXPECT_EQ(gates_[0].indexChoice[12], 99u);
  // Through the box as the operator chooses.
  ASSERT_TRUE(td::select("PtComboBoxIndex2", 2));
  // Item 2 is the second entry, TabIndiceValide[1].
  EXPECT_EQ(gates_[0].indexChoice[12], uint32_t(TabIndiceValide[1]->id));
}

TEST_F(DisplayDialog, DefaultReverseIndicesShowDashesOnGatesInUse) {
  PtWidget_t* used = PtCreateWidget(PtLabel, window_, 0, nullptr);
  PtWidget_t* unused = PtCreateWidget(PtLabel, window_, 0, nullptr);
  PtSetResource(unused, Pt_ARG_TEXT_STRING, "x", 0);
  // The fourth label array, at gate 2, which is in use, and at gate 1, which is not; "x" must
  // survive on the latter.
  ptLabelIndexValueN3[2] = used;
  ptLabelIndexValueN3[1] = unused;
  setDefaultIndicesN();
  EXPECT_STREQ(PtGetString(used, Pt_ARG_TEXT_STRING), "-----");
  EXPECT_STREQ(PtGetString(unused, Pt_ARG_TEXT_STRING), "x");
  ptLabelIndexValueN3[2] = ptLabelIndexValueN3[1] = nullptr;
}

}  // namespace
