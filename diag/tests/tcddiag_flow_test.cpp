// The examination walked through the program's own keys and buttons, headless
// on the simulated board: three vessels acquired, frozen, stored and left
// with Save & Next, the end-of-protocol question, then a crash (SIGKILL) and
// the restart from the restore copy.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "common/records/fiche_patient.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/proto_file.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"
#include "platform/gui/testing/screen_png.h"

namespace {

using namespace std::chrono_literals;
using tcddiag_process::parseLog;
using tcddiag_process::Program;

// The buttons of the dialog on a screenshot: the first band of rows below
// its title bar that holds button fill, each button a run of that fill.
// A button whose text is cut has text pixels right at its sides; every text
// must keep a margin from them.
void expectDialogButtonsHoldTheirTexts(const std::string& png, size_t buttons) {
  guitest::Screen shot(png);
  ASSERT_TRUE(shot.ok()) << png;
  constexpr uint32_t kTitleBar = 0x304080, kButtonFill = 0xC8C8C8;
  int left = shot.width(), right = -1, barBottom = -1;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.at(x, y) == kTitleBar) {
        left = std::min(left, x);
        right = std::max(right, x);
        barBottom = std::max(barBottom, y);
      }
  ASSERT_GE(right, 0) << "no dialog on the screen";
  auto runs = [&](int y) {
    std::vector<std::pair<int, int>> r;
    for (int x = left; x <= right; ++x) {
      if (shot.at(x, y) != kButtonFill) continue;
      int end = x;
      while (end + 1 <= right && shot.at(end + 1, y) == kButtonFill) ++end;
      if (end - x >= 20) r.emplace_back(x, end);
      x = end;
    }
    return r;
  };
  int top = barBottom + 1;
  while (top < shot.height() && runs(top).empty()) ++top;
  ASSERT_LT(top, shot.height()) << "no buttons in the dialog";
  int bottom = top;
  while (bottom + 1 < shot.height() && !runs(bottom + 1).empty()) ++bottom;
  const auto found = runs(top);
  ASSERT_EQ(found.size(), buttons);
  for (const auto& [x0, x1] : found) {
    int textLeft = x1, textRight = x0, textTop = bottom, textBottom = top;
    for (int y = top; y <= bottom; ++y)
      for (int x = x0; x <= x1; ++x) {
        const uint32_t c = shot.at(x, y);
        if (((c >> 16) & 255) < 0x50 && ((c >> 8) & 255) < 0x50 && (c & 255) < 0x50) {
          textLeft = std::min(textLeft, x);
          textRight = std::max(textRight, x);
          textTop = std::min(textTop, y);
          textBottom = std::max(textBottom, y);
        }
      }
    SCOPED_TRACE("button at x " + std::to_string(x0) + ".." + std::to_string(x1));
    ASSERT_LE(textLeft, textRight) << "a button without text";
    EXPECT_GE(textLeft - x0, 4) << "text cut on the left";
    EXPECT_GE(x1 - textRight, 4) << "text cut on the right";
    EXPECT_GE(textTop - top, 1) << "text cut at the top";
    EXPECT_GE(bottom - textBottom, 1) << "text cut at the bottom";
  }
}

class TcddiagFlowTest : public ProgramRootTest {
 protected:
  // Acquires, freezes and stores the three vessels with Save & Next, and
  // returns to the last one at the end-of-protocol question.
  // `question`: a screenshot of the end-of-protocol question, when named.
  static void walkThreeVessels(Program& p, const std::string& question = "") {
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(p.driver("get PtProgressProto gauge_value"), "ok " + std::to_string(k + 1));
      EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Freeze");
      ASSERT_TRUE(waitColumns(p, columns(p), 200)) << p.output();
      // Freeze by the space key, then Save & Next by the button.
      EXPECT_EQ(p.driver("key space"), "ok");
      EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
      EXPECT_EQ(p.driver("get PtButtonRenameDopp text_string"), "ok Re-name");
      EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    }
    // Past the last vessel: the end-of-protocol question (open since the
    // click returned); back to the examination.
    if (!question.empty()) {
      EXPECT_EQ(p.driver("screenshot " + question), "ok");
    }
    EXPECT_EQ(p.driver("answer 2"), "ok");
    // The gauge reads 3 with the question still open: keys sent before it
    // has taken its answer would go to it.
    EXPECT_EQ(p.driver("wait answered"), "ok");
    EXPECT_EQ(p.driver("wait widget PtProgressProto gauge_value 3 30000"), "ok");
  }

  std::unique_ptr<Exam> readRestoreCopy() {
    FILE* in = std::fopen(dev(FILE_RESTORE_EXAM).c_str(), "rb");
    if (!in) return nullptr;
    std::unique_ptr<Exam> exam(loadProtoExam(in));
    std::fclose(in);
    return exam;
  }
};

TEST_F(TcddiagFlowTest, ThreeVesselsStoredThenRestoredAfterACrash) {
  writeThreeVesselProtocol();
  {
    Program p(root_, {"1", "Three"});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    const std::string question = root_ + "/end_question.png";
    walkThreeVessels(p, question);
    if (HasFatalFailure()) return;
    // Its three answers ("Yes", "No, return to current exam", "Add vessel")
    // each read whole on their buttons.
    expectDialogButtonsHoldTheirTexts(question, 3);
    // The device had no probe parameter file: the settings of the probe went
    // to the one file a start reads, with its folder's name, nowhere else.
    EXPECT_NE(readFile("/home/config/paramSonde.cfg").find("[Sonde 2M]"), std::string::npos);
    EXPECT_FALSE(exists("/home/paramSonde.cfg"));
    // The last vessel is shown stored, not acquired again.
    EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
    const int before = columns(p);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(columns(p), before) << "the stored vessel was acquired again";
    EXPECT_EQ(p.driver("get presentation realized"), "error no presentation.realized");

    ASSERT_TRUE(p.signal(SIGKILL));
    EXPECT_EQ(p.waitExit(), 128 + SIGKILL);
  }

  // The restore copy holds the three stored vessels with their own files.
  auto stored = readRestoreCopy();
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->vessels.size(), 3u);
  const char* names[] = {"MCA", "MCA", "BA"};
  for (int k = 0; k < 3; ++k) {
    const Vessel& v = *stored->vessels[static_cast<size_t>(k)];
    EXPECT_STREQ(v.v.name, names[k]);
    EXPECT_EQ(v.v.acquired, 1) << k;
    EXPECT_EQ(std::string(v.v.file_name), vesselFileName(k));
    EXPECT_TRUE(exists(std::string(DIR_RESTORE_EXAM) + "/" + vesselFileName(k))) << k;
  }
  EXPECT_NE(readFile("/home/RestoreExam/file_vaisseau0"), readFile("/home/RestoreExam/file_vaisseau2"));

  // A kill in the middle of the next write would have left its temporary
  // files: the start removes them before it reads the restore copy.
  writeFile("/home/RestoreExam/restoreExam.safe.tmp", readFile(FILE_RESTORE_EXAM).substr(0, 100));
  writeFile("/home/RestoreExam/file_vaisseau1.tmp", readFile("/home/RestoreExam/file_vaisseau1").substr(0, 50));

  // Restarted on the restore copy: the first vessel comes back stored.
  Program p(root_, {"1", "saveExam"});
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  EXPECT_FALSE(exists("/home/RestoreExam/restoreExam.safe.tmp"));
  EXPECT_FALSE(exists("/home/RestoreExam/file_vaisseau1.tmp"));
  EXPECT_EQ(p.driver("get doppler window_title"), "ok Three");
  EXPECT_EQ(p.driver("get PtProgressProto gauge_value"), "ok 1");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
  // Next walks the stored vessels without acquiring.
  EXPECT_EQ(p.driver("key F6"), "ok");
  EXPECT_EQ(p.driver("get PtProgressProto gauge_value"), "ok 2");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
  EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Left");
  ASSERT_TRUE(p.signal(SIGKILL));
  EXPECT_EQ(p.waitExit(), 128 + SIGKILL);
}

// A repeated measurement inserted among stored vessels renames their files;
// a crash right after it restores every vessel with its own spectrum.
TEST_F(TcddiagFlowTest, CrashAfterAnInsertRestoresEachVesselsOwnSpectrum) {
  writeThreeVesselProtocol();
  std::string files[3];
  {
    Program p(root_, {"1", "Three"});
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    walkThreeVessels(p);
    if (HasFatalFailure()) return;
    // Back to the first vessel, shown stored.
    EXPECT_EQ(p.driver("key F5"), "ok");
    EXPECT_EQ(p.driver("key F5"), "ok");
    EXPECT_EQ(p.driver("get PtProgressProto gauge_value"), "ok 1");
    for (int k = 0; k < 3; ++k) files[k] = readFile(std::string(DIR_RESTORE_EXAM) + "/" + vesselFileName(k));
    // Insert: the same vessel again, acquired after the first one.
    EXPECT_EQ(p.driver("key 0xF063"), "ok");  // Insert
    EXPECT_EQ(p.driver("get PtProgressProto gauge_value"), "ok 2");
    EXPECT_EQ(p.driver("get PtProgressProto gauge_maximum"), "ok 4");
    EXPECT_EQ(p.driver("get PtLabelVaisseauDopp text_string"), "ok MCA+");
    ASSERT_TRUE(p.signal(SIGKILL));
    EXPECT_EQ(p.waitExit(), 128 + SIGKILL);
  }
  auto stored = readRestoreCopy();
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->vessels.size(), 4u);
  const char* names[] = {"MCA", "MCA+", "MCA", "BA"};
  const int was[] = {0, -1, 1, 2};  // the file each vessel had before the insert
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Vessel& v = *stored->vessels[static_cast<size_t>(k)];
    EXPECT_STREQ(v.v.name, names[k]);
    EXPECT_EQ(v.v.acquired, was[k] >= 0 ? 1 : 0);
    if (was[k] < 0) continue;
    EXPECT_EQ(readFile(std::string(DIR_RESTORE_EXAM) + "/" + v.v.file_name), files[was[k]]);
  }
  EXPECT_NE(files[0], files[1]);
  EXPECT_NE(files[1], files[2]);
}

}  // namespace
