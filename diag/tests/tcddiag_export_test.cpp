// Export and letter in the program itself, headless on the simulated board:
// a three-vessel examination walked to the review, the export dialog opened
// from the review's button with the kind the settings file leaves, the
// envelope and beat-to-beat files written to the local medium and read
// back; the letter saved and reopened as saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>

#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::Program;

class TcddiagExportTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    writePatientAndUser();
    writeThreeVesselProtocol();
    std::filesystem::create_directories(dev("/home/ArchiveExam/export"));
    // The monitoring program left its Trend indices kind.
    writeFile("/home/config/fileDialog.cfg",
              "[FileDialog]\nrootdir = /home/ArchiveExam/export\ntypeConnection = 1\nfilter = *\ntypeExport = 2\n");
  }
  static void walkToReview(Program& p) {
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(waitColumns(p, columns(p), 200)) << p.output();
      EXPECT_EQ(p.driver("key space"), "ok");
      EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    }
    EXPECT_EQ(p.driver("answer 1"), "ok");
    ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
  }
  // One export through the dialog opened from the review's button: the
  // kind toggles (not exclusive) clicked from the stored kind's to the one wanted.
  static void exportAs(Program& p, std::initializer_list<const char*> toggles, const char* name) {
    EXPECT_EQ(p.driver("click PtButtonExportPrev"), "ok");
    ASSERT_EQ(p.driver("wait widget dialog_export realized 1 30000"), "ok") << p.output();
    for (const char* toggle : toggles) EXPECT_EQ(p.driver(std::string("click ") + toggle), "ok");
    EXPECT_EQ(p.driver(std::string("set PtTextNameExport text_string ") + name), "ok");
    EXPECT_EQ(p.driver("click PtButtonExportOk"), "ok");
    EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();
  }
  static int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }
};

TEST_F(TcddiagExportTest, ReviewExportsTextFilesAndTheLetterKeepsItsSavedState) {
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  walkToReview(p);

  // The stored Trend indices kind offers Preview over the review; Trend
  // indices itself is never offered here.
  EXPECT_EQ(p.driver("click PtButtonExportPrev"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_export realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtToggleButtonPreview set"), "ok 1");
  EXPECT_EQ(p.driver("get PtToggleButtonIndices set"), "ok 0");
  EXPECT_EQ(p.driver("get PtToggleButtonIndices blocked"), "ok 1");
  EXPECT_EQ(p.driver("click PtButtonExportCancel"), "ok");
  EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();

  exportAs(p, {"PtToggleButtonPreview", "PtToggleButtonCourbes"}, "exam1.txt");
  const std::string envelope = readFile("/home/ArchiveExam/export/exam1.txt");
  ASSERT_FALSE(envelope.empty()) << p.output();
  EXPECT_EQ(envelope.rfind("Valeurs courbes enveloppe sur 1mn :\ntime(s)\t", 0), 0u) << envelope.substr(0, 200);
  EXPECT_GT(lines(envelope), 100);
  EXPECT_NE(readFile("/home/config/fileDialog.cfg").find("typeExport = 1"), std::string::npos);

  EXPECT_EQ(p.driver("click PtButtonExportPrev"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_export realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtToggleButtonCourbes set"), "ok 1");  // the kind just exported
  EXPECT_EQ(p.driver("click PtButtonExportCancel"), "ok");
  EXPECT_NE(p.driver("get dialog_export realized"), "ok 1") << p.output();
  exportAs(p, {"PtToggleButtonCourbes", "PtToggleButtonBTB"}, "exam2.txt");
  const std::string btb = readFile("/home/ArchiveExam/export/exam2.txt");
  EXPECT_EQ(btb.rfind("Full monitoring data for indices calculation in Beat To Beat:\n\t\nFsonde\tangle\tdiametre\t", 0),
            0u)
      << btb.substr(0, 200) << p.output();

  // The letter: typed, saved (Save ghosted), closed and opened again saved.
  EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtButtonOkLetter blocked"), "ok 0");
  EXPECT_EQ(p.driver("click PtMultiTextLetter"), "ok");
  EXPECT_EQ(p.driver("type Normal flow"), "ok");
  EXPECT_EQ(p.driver("click PtButtonOkLetter"), "ok");
  EXPECT_EQ(p.driver("get PtButtonOkLetter blocked"), "ok 1");
  EXPECT_EQ(p.driver("click PtButtonCancelLetter"), "ok");
  EXPECT_NE(p.driver("get dialog_letter realized"), "ok 1") << p.output();
  EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtMultiTextLetter text_string"), "ok Normal flow");
  EXPECT_EQ(p.driver("get PtButtonOkLetter blocked"), "ok 1");
  EXPECT_EQ(p.driver("click PtButtonCancelLetter"), "ok");
  EXPECT_NE(p.driver("get dialog_letter realized"), "ok 1") << p.output();
}

}  // namespace
