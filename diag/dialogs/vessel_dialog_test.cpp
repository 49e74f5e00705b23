// The vessel dialog and the add-same-or-next dialog worked as the operator
// would, from another thread while the program waits in them: territory
// toggles and their lists, the territory and side cycles, the keys (none
// while the name field has the focus), the mask the examination keeps, and
// the next-vessel choices with their settings file.
#include "diag/dialogs/vessel_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/records/vessel_list.h"
#include "common/vessels/vessel_editor.h"
#include "diag/dialogs/add_same_next_dialog.h"
#include "diag/dialogs/menu_actions.h"
#include "diag/files/load_protocol.h"
#include "diag/flow/examination_flow.h"
#include "diag/review/review_keys.h"
#include "diag/tests/answer_dialog.h"
#include "diag/tests/exam_list_fixture.h"
#include "platform/config/pxconfig.h"

namespace {

class VesselDialogTest : public ExamListTest {
 protected:
  static void SetUpTestSuite() {
    registerVesselDialogCallbacks();
    registerAddSameNextCallbacks();
    registerReviewKeyCallbacks();
    registerFlowCallbacks();
    ExamListTest::SetUpTestSuite();
  }
  void SetUp() override {
    ExamListTest::SetUp();
    const char* groups[kNbTerritories][2] = {{"MCA", "ACA"}, {"ICA", "CCA"}, {"Brachial", nullptr},
                                             {"Femoral", nullptr}, {}, {}, {}, {}};
    for (int g = 0; g < kNbTerritories; ++g) {
      VesselList_tab[g] = VesselTerritory{};
      for (const char* n : groups[g]) {
        if (!n) continue;
        std::array<char, kVesselNameSize> name{};
        std::strncpy(name.data(), n, name.size() - 1);
        VesselList_tab[g].vessels.push_back(name);
        ++VesselList_tab[g].count;
      }
    }
    flag_rename_vessel = 1;
    addV_HP = 0;
    mode_focus_text = 0;
    mode_next_vessel = 1;
    flag_ask_next_vessel = 0;
    flag_add_vessel_real = 0;
  }
  void TearDown() override {
    flag_archive = 0;
    ExamListTest::TearDown();
  }
  static std::string get(const char* widget, const char* resource) { return td::get(widget, resource); }
  static void key(const char* name) {
    std::string reply;
    EXPECT_TRUE(td::command(std::string("key ") + name, reply)) << reply;
  }
};

TEST_F(VesselDialogTest, TerritoryTogglesListTheirNamesAndTheExaminationKeepsThem) {
  Exam* exam = load({"MCA/R", "MCA/L", "BA/N"});
  exam->head.territoire = kCervical | kLowerArterial;
  answerDialog(
      "editVaisseau", openDialogVessel,
      [] {
        // The examination's territories in the list's order, then the
        // unnamed-vessel label.
        EXPECT_EQ(get("listVaisseau", "items"), "Femoral|ICA|CCA|-");
        // The vessel's name (MCA) is none of them: nothing stands highlighted.
        EXPECT_EQ(get("listVaisseau", "selected"), "0");
        EXPECT_EQ(get("PtToggleVcerv", "set") + get("PtToggleAMInf", "set") + get("PtToggleTcra", "set"), "110");
        EXPECT_EQ(get("editVaisseau", "window_title"), "Rename current vessel");
        EXPECT_EQ(get("EditVaisseau", "text_string"), "MCA");
        EXPECT_EQ(get("PtComboBoxSide", "selected"), "1");
        EXPECT_EQ(get("PtToggleDroite", "set"), "1");
        // One switched on lists only its own; one switched off lists all
        // that remain.
        td::click("PtToggleTcra");
        EXPECT_EQ(get("listVaisseau", "items"), "MCA|ACA|-");
        td::click("PtToggleAMInf");
        EXPECT_EQ(get("listVaisseau", "items"), "ICA|CCA|MCA|ACA|-");
        // The first set in the cycle (transcranial) gives way to cervical.
        td::click("PtButtonChangeTerritory");
        EXPECT_EQ(get("listVaisseau", "items"), "ICA|CCA|-");
        EXPECT_EQ(get("PtToggleTcra", "set") + get("PtToggleVcerv", "set"), "01");
        // Six more steps reach genital, the next one wraps to transcranial.
        for (int i = 0; i < 6; ++i) key(i % 2 ? "F2" : "0xF0D9");
        EXPECT_EQ(get("PtToggleVgen", "set"), "1");
        EXPECT_EQ(get("listVaisseau", "items"), "-");
        key("F2");
        EXPECT_EQ(get("listVaisseau", "items"), "MCA|ACA|-");
        // None set: the cycle starts at transcranial.
        td::click("PtToggleTcra");
        EXPECT_EQ(get("listVaisseau", "items"), "");
        key("F2");
        EXPECT_EQ(get("PtToggleTcra", "set"), "1");
        // The body buttons keep one territory alone.
        td::click("PtToggleVcerv");
        td::click("PtButtonInf");
        EXPECT_EQ(get("listVaisseau", "items"), "Femoral|-");
        EXPECT_EQ(get("PtToggleVcerv", "set") + get("PtToggleTcra", "set"), "00");
        td::click("PtButtonhead");
        EXPECT_EQ(get("listVaisseau", "items"), "MCA|ACA|-");
        td::click("PtButtonBras2");
        EXPECT_EQ(get("listVaisseau", "items"), "Brachial|-");
        td::select("listVaisseau", 1);
        EXPECT_EQ(get("EditVaisseau", "text_string"), "Brachial");
        // The partner keeps its name.
        td::answer("2");
        td::click("PtButtonEditOk");
      },
      "PtButtonCancelV");
  EXPECT_EQ(exam->head.territoire, kUpperArterial);
  EXPECT_EQ(names(exam), "Brachial/R MCA/L BA/N");
  EXPECT_EQ(flag_window, 0);
}

TEST_F(VesselDialogTest, KeysActOnlyWhileTheNameFieldHasNoFocus) {
  Exam* exam = load({"MCA/R", "BA/N"});
  index_exam_current = 1;
  answerDialog(
      "editVaisseau", openDialogVessel,
      [] {
        EXPECT_EQ(get("PtComboBoxSide", "selected"), "3");
        td::click("EditVaisseau");
        ASSERT_EQ(mode_focus_text, 1);
        for (const char* k : {"Return", "space", "0xF0D6", "Escape", "0xF0D7", "F1", "0xF0D8", "F2", "0xF0D9"}) {
          key(k);
          SCOPED_TRACE(k);
          EXPECT_EQ(get("editVaisseau", "realized"), "1");
          EXPECT_EQ(get("PtComboBoxSide", "selected"), "3");
          EXPECT_EQ(get("PtToggleTcra", "set"), "1");
        }
        td::click("listVaisseau");
        ASSERT_EQ(mode_focus_text, 0);
        key("F1");
        EXPECT_EQ(get("PtComboBoxSide", "selected") + get("PtToggleDroite", "set"), "11");
        key("0xF0D8");
        EXPECT_EQ(get("PtComboBoxSide", "selected") + get("PtToggleGauche", "set"), "21");
        // The side toggle and the combo box follow each other.
        td::click("PtToggleSans");
        EXPECT_EQ(get("PtComboBoxSide", "selected"), "3");
        td::select("PtComboBoxSide", 1);
        EXPECT_EQ(get("PtToggleDroite", "set") + get("PtToggleSans", "set"), "10");
        td::set("EditVaisseau", "text_string", "PCA");
        key("space");
      },
      "PtButtonCancelV");
  EXPECT_EQ(names(exam), "MCA/R PCA/R");
  EXPECT_EQ(mode_focus_text, 0);

  // Confirm and cancel by each of their keys.
  struct KeyCase {
    const char* key;
    const char* names;
  };
  for (const KeyCase& c : {KeyCase{"Return", "MCA/R ACA/N"}, KeyCase{"0xF0D6", "MCA/R ACA/N"},
                           KeyCase{"Escape", "MCA/R BA/N"}, KeyCase{"0xF0D7", "MCA/R BA/N"}}) {
    SCOPED_TRACE(c.key);
    exam = load({"MCA/R", "BA/N"});
    index_exam_current = 1;
    answerDialog(
        "editVaisseau", openDialogVessel,
        [&] {
          td::set("EditVaisseau", "text_string", "ACA");
          key(c.key);
        },
        "PtButtonCancelV");
    EXPECT_EQ(names(exam), c.names);
  }
}

TEST_F(VesselDialogTest, BadNamesKeepTheDialogOpen) {
  Exam* exam = load({"MCA/R", "MCA/L", std::string(47, 'x') + "/L", "BA/L"});
  answerDialog(
      "editVaisseau", openDialogVessel,
      [] {
        td::set("EditVaisseau", "text_string", "");
        td::click("PtButtonEditOk");
        EXPECT_EQ(get("editVaisseau", "realized"), "1");
        // Unchanged name and side of a paired vessel.
        td::set("EditVaisseau", "text_string", "MCA");
        td::click("PtButtonEditOk");
        EXPECT_EQ(get("editVaisseau", "realized"), "1");
        // Cancel in the partner question.
        td::set("EditVaisseau", "text_string", "ACA");
        td::answer("3");
        td::click("PtButtonEditOk");
        EXPECT_EQ(get("editVaisseau", "realized"), "1");
        td::click("PtButtonCancelV");
      },
      "PtButtonCancelV");
  EXPECT_EQ(names(exam), "MCA/R MCA/L " + std::string(47, 'x') + "/L BA/L");
  // A name filling the field cannot take a "+".
  index_exam_current = 3;
  answerDialog(
      "editVaisseau", openDialogVessel,
      [] {
        td::set("EditVaisseau", "text_string", std::string(48, 'x'));
        td::click("PtButtonEditOk");
        EXPECT_EQ(get("editVaisseau", "realized"), "1");
        td::click("PtButtonCancelV");
      },
      "PtButtonCancelV");
  EXPECT_EQ(names(exam), "MCA/R MCA/L " + std::string(47, 'x') + "/L BA/L");
}

TEST_F(VesselDialogTest, NamingAStoredVesselShowsThePreviousSide) {
  load({"MCA/L", "BA/N"});
  index_exam_current = 1;
  flag_rename_vessel = 0;
  answerDialog(
      "editVaisseau", openDialogVessel,
      [] {
        EXPECT_EQ(get("editVaisseau", "window_title"), "Name current vessel & go to next");
        EXPECT_EQ(get("PtButtonCancelV", "text_string"), "Default");
        EXPECT_EQ(get("PtComboBoxSide", "selected"), "2");
        // The choice to be asked is kept in the settings file.
        td::click("PtToggleButtonNameVesselAuto");
        td::click("PtButtonCancelV");
      },
      "PtButtonCancelV");
  EXPECT_EQ(flag_name_vessel, 1);
  EXPECT_NE(readFile("/home/config/fileInit.cfg").find("flag_name_vessel = 1"), std::string::npos)
      << readFile("/home/config/fileInit.cfg");
  flag_name_vessel = 0;
}

TEST_F(VesselDialogTest, AddSameOrNextChoicesKeysAndArchive) {
  Exam* exam = load({"MCA/R"});
  answerDialog(
      "addSameNext", openDialogAddNextVessel,
      [] {
        EXPECT_EQ(get("PtToggleButtonAddNext", "set") + get("PtToggleButtonAddSame", "set"), "10");
        EXPECT_EQ(get("PtToggleButtonAskNextVessel", "set"), "1");
        EXPECT_EQ(get("PtPaneSelectNextVessel", "title"), "Config next vessel");
        for (const char* k : {"Tab", "Down", "Up", "0xF0D8", "0xF0D9"}) {
          const std::string before = get("PtToggleButtonAddSame", "set");
          key(k);
          SCOPED_TRACE(k);
          EXPECT_NE(get("PtToggleButtonAddSame", "set"), before);
          EXPECT_NE(get("PtToggleButtonAddNext", "set"), get("PtToggleButtonAddSame", "set"));
        }
        // An odd number of swaps: "Same".
        td::click("PtToggleButtonAskNextVessel");
        key("Return");
      },
      "PtButtonAddNextVesselCancel");
  EXPECT_EQ(mode_next_vessel, 0);
  EXPECT_EQ(flag_ask_next_vessel, 1);
  const std::string settings = readFile("/home/config/fileInit.cfg");
  EXPECT_NE(settings.find("mode_next_vessel = 0"), std::string::npos) << settings;
  EXPECT_NE(settings.find("flag_ask_next_vessel = 1"), std::string::npos) << settings;
  EXPECT_EQ(flag_window, 0);

  // An archive only takes the next vessel; an open-ended protocol calls it
  // a new vessel.
  flag_archive = 2;
  exam->head.flag_explorer = 1;
  answerDialog(
      "addSameNext", openDialogAddNextVessel,
      [] {
        EXPECT_EQ(get("PtToggleButtonAddNext", "set") + get("PtToggleButtonAddSame", "set"), "10");
        EXPECT_EQ(get("PtToggleButtonAddSame", "blocked"), "1");
        EXPECT_EQ(get("PtToggleButtonAddNext", "text_string"), "New vessel");
        EXPECT_EQ(get("PtToggleButtonAskNextVessel", "set"), "0");
        key("Tab");
        EXPECT_EQ(get("PtToggleButtonAddNext", "set"), "1");
        key("0xF0D7");
      },
      "PtButtonAddNextVesselCancel");
  EXPECT_EQ(mode_next_vessel, 0);
  EXPECT_EQ(flag_window, 0);
}

}  // namespace
