// The vessel dialog in the running program, headless on the simulated
// board: a vessel renamed from its label with its partner following, the
// territories kept by the examination, a partner deleted with the vessel
// files renumbered (the restore copy read back names the right files), the
// add-same-or-next choice recorded in the settings file and launched as
// chosen; then the same examination reviewed from a full archive, renamed
// in its own folder with the restore copy left alone.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/vessels/vessel_editor.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/proto_file.h"
#include "diag/tests/program_root.h"
#include "diag/tests/stored_exam.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::Program;

class TcddiagVesselDialogTest : public ProgramRootTest {
 protected:
  static std::string names(const Exam& exam) {
    std::string out;
    for (const auto& v : exam.vessels)
      out += (out.empty() ? "" : " ") + std::string(v->v.name) + "/" + "?RLN"[sideOf(v->v)];
    return out;
  }
  // Acquires a while and freezes.
  static void freeze(Program& p) {
    ASSERT_TRUE(waitColumns(p, columns(p), 200)) << p.output();
    EXPECT_EQ(p.driver("key space"), "ok");
    EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
  }
  static std::string label(Program& p) {
    return p.driver("get PtLabelVaisseauDopp text_string") + " " + p.driver("get PtLabelSideDopp text_string");
  }
  static void end(Program& p) {
    ASSERT_TRUE(p.signal(SIGTERM));
    p.waitExit();
  }
};

// The body buttons of the vessel dialog tell their territory in a balloon
// while the pointer is over them; the Doppler window's toggle asks for the
// name of a stored vessel, and the next start shows it as it was left.
TEST_F(TcddiagVesselDialogTest, BodyButtonBalloonsAndTheDopplerWindowsNameToggle) {
  // Two vessels of the unnamed-vessel name: those the toggle asks to name.
  ASSERT_NO_FATAL_FAILURE(writeProtocol("Unnamed", "unnamed.pro", {{"-", SIDE_NONE}, {"-", SIDE_NONE}}));
  writePatientAndUser();
  {
    Program p(root_, {"1", "Unnamed"});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get PtToggleButtonNameVessel set"), "ok 0");
    freeze(p);
    ASSERT_NO_FATAL_FAILURE(openWith(p, "click PtLabelVaisseauDopp", "editVaisseau"));
    const struct {
      const char* button;
      const char* balloon;
    } cases[] = {{"PtButtonhead", "Transcranial"},
                 {"PtButtonBras", "Upper members"},
                 {"PtButtonBras2", "Upper members"},
                 {"PtButtonInf", "Lower members"}};
    for (const auto& c : cases) {
      EXPECT_EQ(p.driver(std::string("point ") + c.button), "ok");
      EXPECT_EQ(p.driver("get PtBalloon text_string"), std::string("ok ") + c.balloon) << c.button;
    }
    EXPECT_EQ(p.driver("point listVaisseau"), "ok");
    EXPECT_NE(p.driver("get PtBalloon realized"), "ok 1");
    EXPECT_EQ(p.driver("key Escape"), "ok");
    EXPECT_EQ(p.driver("get doppler blocked"), "ok 0");

    EXPECT_EQ(p.driver("click PtToggleButtonNameVessel"), "ok");
    EXPECT_EQ(p.driver("get PtToggleButtonNameVessel set"), "ok 1");
    EXPECT_NE(readFile("/home/config/fileInit.cfg").find("flag_name_vessel = 1"), std::string::npos)
        << readFile("/home/config/fileInit.cfg");
    // Save & Next now asks for the stored vessel's name.
    ASSERT_NO_FATAL_FAILURE(openWith(p, "click PtButtonFreezeSaveDopp", "editVaisseau"));
    EXPECT_EQ(p.driver("get PtToggleButtonNameVesselAuto set"), "ok 1");
    EXPECT_EQ(p.driver("key Escape"), "ok");
    end(p);
  }
  Program p(root_, {"1", "Unnamed"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtToggleButtonNameVessel set"), "ok 1");
  end(p);
}

TEST_F(TcddiagVesselDialogTest, NamesSidesTerritoriesPartnersFilesAndNextVesselChoice) {
  writeThreeVesselProtocol();
  writePatientAndUser();
  const std::string archive = "fdiag230101_080000";
  std::string file1, file2;
  {
    Program p(root_, {"1", "Three"});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    freeze(p);
    // The label opens the dialog; the click returns once it waits in it.
    ASSERT_NO_FATAL_FAILURE(openWith(p, "click PtLabelVaisseauDopp", "editVaisseau"));
    EXPECT_EQ(p.driver("get EditVaisseau text_string"), "ok MCA");
    EXPECT_EQ(p.driver("get PtComboBoxSide selected"), "ok 1");
    EXPECT_EQ(p.driver("get doppler blocked"), "ok 1");
    EXPECT_EQ(p.driver("screenshot " + root_ + "/vessel_dialog.png"), "ok");
    if (const char* keep = std::getenv("TCD_TEST_SHOTS"))
      std::filesystem::copy_file(root_ + "/vessel_dialog.png", std::string(keep) + "/vessel_dialog.png",
                                 std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(p.driver("click PtButtonInf"), "ok");
    EXPECT_EQ(p.driver("set EditVaisseau text_string ACA"), "ok");
    // Yes: the left MCA follows.
    EXPECT_EQ(p.driver("answer 1"), "ok");
    EXPECT_EQ(p.driver("click PtButtonEditOk"), "ok");
    EXPECT_EQ(label(p), "ok ACA ok Right");
    EXPECT_EQ(p.driver("get doppler blocked"), "ok 0");

    // Save & Next to the partner, then the basilar artery, each stored.
    EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    EXPECT_EQ(label(p), "ok ACA ok Left");
    freeze(p);
    EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    freeze(p);
    EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    EXPECT_EQ(p.driver("answer 2"), "ok");  // back to the examination
    EXPECT_EQ(p.driver("wait widget PtProgressProto gauge_value 3 30000"), "ok");

    // The examination as it stands, kept as a full archive for the review below.
    std::unique_ptr<Exam> stored = diagtest::readBack(FILE_RESTORE_EXAM);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(names(*stored), "ACA/R ACA/L BA/N");
    EXPECT_EQ(stored->head.territoire, kLowerArterial);
    std::snprintf(stored->patient->fileExam, sizeof stored->patient->fileExam, "%s", archive.c_str());
    ASSERT_EQ(saveProtoExamFile(stored.get(), "/home/ArchiveExam/" + archive, SAVE_MODE_FULL), 0);

    // The left ACA loses its side: Yes deletes the right one, the files of
    // the following vessels move down.
    file1 = readFile("/home/RestoreExam/file_vaisseau1");
    file2 = readFile("/home/RestoreExam/file_vaisseau2");
    ASSERT_FALSE(file1.empty());
    EXPECT_EQ(p.driver("key F5"), "ok");
    EXPECT_EQ(label(p), "ok ACA ok Left");
    ASSERT_NO_FATAL_FAILURE(openWith(p, "click PtLabelSideDopp", "editVaisseau"));
    EXPECT_EQ(p.driver("select PtComboBoxSide 3"), "ok");
    EXPECT_EQ(p.driver("get PtToggleSans set"), "ok 1");
    EXPECT_EQ(p.driver("answer 1"), "ok");
    EXPECT_EQ(p.driver("key Return"), "ok");
    EXPECT_EQ(p.driver("get PtLabelVaisseauDopp text_string"), "ok ACA");
    EXPECT_NE(p.driver("get PtLabelSideDopp text_string"), "ok Left");
    std::unique_ptr<Exam> renamed = diagtest::readBack(FILE_RESTORE_EXAM);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(names(*renamed), "ACA/N BA/N");
    EXPECT_STREQ(renamed->vessels[0]->v.file_name, "file_vaisseau0");
    EXPECT_EQ(readFile("/home/RestoreExam/file_vaisseau0"), file1);
    EXPECT_STREQ(renamed->vessels[1]->v.file_name, "file_vaisseau1");
    EXPECT_EQ(readFile("/home/RestoreExam/file_vaisseau1"), file2);

    // The choice for Save & Next, made from the menu key: a same vessel,
    // and ask each time; kept in the settings file.
    ASSERT_NO_FATAL_FAILURE(openWith(p, "key c", "addSameNext"));
    EXPECT_EQ(p.driver("get PtPaneSelectNextVessel title"), "ok Config next vessel");
    EXPECT_EQ(p.driver("key Tab"), "ok");
    EXPECT_EQ(p.driver("click PtToggleButtonAskNextVessel"), "ok");
    EXPECT_EQ(p.driver("key Return"), "ok");
    const std::string settings = readFile("/home/config/fileInit.cfg");
    EXPECT_NE(settings.find("mode_next_vessel = 0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("flag_ask_next_vessel = 1"), std::string::npos) << settings;

    // Save & Next now asks, and launches a same vessel as chosen.
    EXPECT_EQ(p.driver("key R"), "ok");
    freeze(p);
    ASSERT_NO_FATAL_FAILURE(openWith(p, "click PtButtonFreezeSaveDopp", "addSameNext"));
    EXPECT_EQ(p.driver("get PtPaneSelectNextVessel title"), "ok Add next vessel");
    EXPECT_EQ(p.driver("get PtToggleButtonAddSame set"), "ok 1");
    EXPECT_EQ(p.driver("key Return"), "ok");
    EXPECT_EQ(p.driver("wait widget PtProgressProto gauge_value 2 30000"), "ok");
    EXPECT_EQ(p.driver("get PtLabelVaisseauDopp text_string"), "ok ACA+");
    end(p);
  }
  {
    // The archive reviewed: renaming works in its own folder, the
    // interrupted examination's restore copy stays as it is.
    const std::string restore = readFile(FILE_RESTORE_EXAM);
    Program p(root_, {"2", archive});
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("key F6"), "ok");
    EXPECT_EQ(label(p), "ok ACA ok Left");
    ASSERT_NO_FATAL_FAILURE(openWith(p, "click PtLabelVaisseauDopp", "editVaisseau"));
    EXPECT_EQ(p.driver("get PtToggleAMInf set"), "ok 1");
    EXPECT_EQ(p.driver("select PtComboBoxSide 3"), "ok");
    EXPECT_EQ(p.driver("answer 1"), "ok");
    EXPECT_EQ(p.driver("click PtButtonEditOk"), "ok");
    EXPECT_EQ(p.driver("get PtLabelVaisseauDopp text_string"), "ok ACA");
    EXPECT_EQ(readFile(std::string(DIR_REVIEW_EXAM) + "/file_vaisseau0"), file1);
    EXPECT_EQ(readFile(std::string(DIR_REVIEW_EXAM) + "/file_vaisseau1"), file2);
    EXPECT_EQ(readFile(FILE_RESTORE_EXAM), restore);
    // Only the next vessel for an archive.
    ASSERT_NO_FATAL_FAILURE(openWith(p, "key c", "addSameNext"));
    EXPECT_EQ(p.driver("get PtToggleButtonAddSame blocked"), "ok 1");
    EXPECT_EQ(p.driver("get PtToggleButtonAddNext set"), "ok 1");
    EXPECT_EQ(p.driver("key Escape"), "ok");
    end(p);
  }
}

}  // namespace
